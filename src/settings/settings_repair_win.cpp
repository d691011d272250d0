#include "settings/settings_repair_win.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/error_report_win.h"
#include "platform/paths_win.h"
#include "platform/text_win.h"
#include "platform/unique_handle_win.h"
#include "settings/ini_file_reader_win.h"
#include "settings/ini_file_writer_win.h"
#include "settings/whole_copy.h"

namespace {
struct Leftover {
    std::wstring Path;
    DWORD ProcessId = 0;  // from "<settings file>.<pid>.tmp"; 0 for the short names of long paths
    ULONGLONG Written = 0;
};

constexpr ULONGLONG kTicksPerMinute = 60ull * 10'000'000ull;

ULONGLONG Ticks(const FILETIME& time) {
    return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

std::wstring FileNameOf(const std::wstring& path) {
    return path.substr(path.find_last_of(L"\\/") + 1);
}

bool AllOf(std::string_view text, const char* characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

// The save copies a writer names (TempPathFor in the writer): "<name>.<pid>.tmp" beside the file, and
// "lvx<hex>.tmp" (GetTempFileName's) where that name would be too long.
std::vector<Leftover> FindLeftovers(const std::wstring& path) {
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    const std::string prefix = Narrow(FileNameOf(path)) + ".";
    std::vector<Leftover> found;
    for (bool ownName : {true, false}) {
        const std::wstring pattern = ownName ? path + L".*.tmp" : folder + L"lvx*.tmp";
        if (pattern.size() >= MAX_PATH)
            continue;
        WIN32_FIND_DATAW data;
        UniqueFind search(FindFirstFileW(pattern.c_str(), &data));
        for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.Get(), &data)) {
            const std::string file = Narrow(data.cFileName);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || file.size() < 8 ||
                !SameTextIgnoringAsciiCase(file.substr(file.size() - 4), ".tmp"))
                continue;
            Leftover leftover{folder + data.cFileName, 0, Ticks(data.ftLastWriteTime)};
            if (ownName) {
                if (file.size() <= prefix.size() + 4 ||
                    !SameTextIgnoringAsciiCase(file.substr(0, prefix.size()), prefix))
                    continue;
                const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 4);
                if (digits.size() > 10 || !AllOf(digits, "0123456789"))
                    continue;
                leftover.ProcessId = static_cast<DWORD>(std::stoull(digits));
            } else if (file.size() > 11 || !AllOf(file.substr(3, file.size() - 7), "0123456789ABCDEFabcdef")) {
                continue;
            }
            found.push_back(leftover);
        }
    }
    // The newest first: it restores, when one must.
    std::sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) { return a.Written > b.Written; });
    return found;
}

// A copy of this program runs as processId: its save may still be using the copy. Process ids are used again, so
// a process of another program does not count.
bool ProgramRunsAs(DWORD processId) {
    if (processId == 0)
        return false;
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId));
    if (!process || WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT)
        return false;
    wchar_t image[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process.Get(), 0, image, &length))
        return true;  // running, and unknown: left alone
    return SameTextIgnoringAsciiCase(Narrow(FileNameOf(std::wstring(image, length))),
                                     Narrow(FileNameOf(ExecutablePath())));
}

// Held: a running copy of the program may still write or rename it. A writer that writes the settings file in
// place keeps its copy open without sharing deletion, so the copy cannot be opened for deletion meanwhile (Windows
// answers ERROR_SHARING_VIOLATION); between its writes and the rename a save holds its copy by its process id only.
bool Held(const Leftover& leftover) {
    if (ProgramRunsAs(leftover.ProcessId))
        return true;
    UniqueFile probe(CreateFileW(leftover.Path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The file as it was is kept first (nothing is lost), then the copy's settings become the file.
bool Restore(const std::wstring& path,
             const IniFileContents& damaged,
             const std::wstring& from,
             std::string_view contents,
             SettingsRepair& repair) {
    std::optional<std::wstring> kept =
        KeepBadCopy(path, damaged.Bytes, damaged.Result == IniFileContents::State::NotText);
    if (!kept) {
        LogError(Narrow(path) + " was not restored from " + Narrow(from) + ": the damaged file could not be kept (" +
                 SystemErrorText(GetLastError()) + ")");
        return false;
    }
    if (unsigned long error = WriteFileWhole(path, std::string(contents))) {
        LogError(Narrow(path) + " could not be restored from " + Narrow(from) + " (" + SystemErrorText(error) + ")");
        return false;
    }
    LogError(Narrow(path) + " was cut off while it was saved; it is restored from the whole copy " + Narrow(from) +
             ", and the damaged file is kept as " + Narrow(*kept));
    DeleteFileW(from.c_str());
    repair.RestoredFrom = from;
    repair.DamagedKeptAs = *kept;
    return true;
}
}  // namespace

SettingsRepair RepairSettingsFile(const std::wstring& path, unsigned long waitMs) {
    SettingsRepair repair;
    if (path.size() >= MAX_PATH)
        return repair;
    std::vector<Leftover> leftovers = FindLeftovers(path);
    if (leftovers.empty())
        return repair;  // the usual start: the settings file is read once, by the caller
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    std::optional<IniFileContents> settings;
    for (const Leftover& leftover : leftovers) {
        LeftoverCopy facts;
        facts.Held = Held(leftover);
        facts.Old = Ticks(now) > leftover.Written + kLeftoverAgeMinutes * kTicksPerMinute;
        bool needRestore = false;
        std::string bytes;
        if (!facts.Held && repair.RestoredFrom.empty()) {
            if (!settings)
                settings = ReadIniFile(path, kMaxSettingsFileBytes, waitMs);
            needRestore = settings->Result == IniFileContents::State::Damaged ||
                          settings->Result == IniFileContents::State::NotText;
            if (needRestore) {
                bytes = ReadFileBytes(leftover.Path).value_or(std::string());
                facts.Whole = WholeCopyContents(bytes).has_value();
                if (!facts.Whole)
                    LogError(Narrow(leftover.Path) + " is not a whole copy of the settings; it is not used");
            }
        }
        switch (DecideLeftover(facts, needRestore)) {
            case LeftoverAction::Restore:
                if (Restore(path, *settings, leftover.Path, *WholeCopyContents(bytes), repair))
                    settings.reset();
                break;
            case LeftoverAction::Remove:
                if (DeleteFileW(leftover.Path.c_str()))
                    LogError(Narrow(leftover.Path) + ", left by a save that did not finish, is removed");
                break;
            case LeftoverAction::Keep:
                break;
        }
    }
    return repair;
}
