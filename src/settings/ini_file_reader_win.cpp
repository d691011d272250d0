#include "settings/ini_file_reader_win.h"

#include "platform/crash_dump_writer_win.h"
#include "platform/file_io_win.h"
#include "platform/fixed_text.h"
#include "platform/paths_win.h"
#include "platform/text_win.h"
#include "platform/unique_handle_win.h"

namespace {
constexpr DWORD kLockedPauseMs = 25;
// The copy of a damaged file where its own name with ".bad-YYYYMMDD-HHMMSS" would be too long.
constexpr wchar_t kShortBadName[] = L"Lumivex.bad-";

class AnsiFromSystem : public AnsiCodePage {
  public:
    std::string ToUtf8(std::string_view bytes) const override {
        if (bytes.empty())
            return {};
        int count = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(count), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), count);
        return Narrow(wide);
    }
    std::string FromUtf8(std::string_view text) const override {
        std::wstring wide = Widen(text);
        if (wide.empty())
            return {};
        int count =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(count), '\0');
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), count, nullptr,
                            nullptr);
        return bytes;
    }
};

bool IsLocked(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Writes a new file of that name; false when the name is taken or the write failed (a partial file is removed).
bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD error = WriteAll(file.Get(), bytes);
    if (!error && !FlushFileBuffers(file.Get()))
        error = GetLastError();
    if (!error)
        return true;
    file.Reset();
    DeleteFileW(path.c_str());
    SetLastError(error);
    return false;
}
}  // namespace

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    // A save's whole copy carries its mark on top of the largest settings file.
    if (!file || ReadAll(file.Get(), kMaxSettingsFileBytes + 4096, bytes))
        return std::nullopt;
    return bytes;
}

const AnsiCodePage& SystemCodePage() {
    static const AnsiFromSystem codePage;
    return codePage;
}

// The path functions of Windows accept fewer than MAX_PATH characters without the "\\?\" prefix; a longer path is
// refused here, loudly, rather than read by one function and written by another. (Wine opens such paths with
// CreateFileW but its profile functions return the defaults for them.)
IniFileContents ReadIniFile(const std::wstring& path, LONGLONG maxBytes, DWORD waitMs) {
    IniFileContents contents;
    auto fail = [&](DWORD error) {
        contents.Result = IniFileContents::State::Failed;
        contents.Error = error ? error : ERROR_GEN_FAILURE;
        return contents;
    };
    if (path.size() >= MAX_PATH)
        return fail(ERROR_FILENAME_EXCED_RANGE);
    UniqueFile file;
    for (DWORD waited = 0;; waited += kLockedPauseMs) {
        file.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file)
            break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return contents;
        if (!IsLocked(error) || waited >= waitMs)
            return fail(error);
        Sleep(kLockedPauseMs);
    }
    if (DWORD error = ReadAll(file.Get(), maxBytes, contents.Bytes))
        return fail(error);
    file.Reset();
    IniDocument::Recovered recovered = IniDocument::Recover(contents.Bytes, SystemCodePage());
    contents.Document = std::move(recovered.Document);
    contents.Result = !contents.Document  ? IniFileContents::State::NotText
                      : recovered.Damaged ? IniFileContents::State::Damaged
                                          : IniFileContents::State::Read;
    return contents;
}

namespace {
// The first of count names (name(1), name(2), ...) that is free and takes bytes; nothing when a name is too long for
// the path functions, when the folder refuses a new file, or when every name is taken.
template <typename Name>
std::optional<std::wstring> WriteFirstFree(int count, Name name, const std::string& bytes) {
    for (int n = 1; n <= count; ++n) {
        std::wstring candidate = name(n);
        if (candidate.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return std::nullopt;
        }
        if (WriteNewFile(candidate, bytes))
            return candidate;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return std::nullopt;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return std::nullopt;
}

// A copy of the same bytes among the files pattern finds in folder.
std::optional<std::wstring> SameCopy(const std::wstring& folder,
                                     const std::wstring& pattern,
                                     const std::string& bytes) {
    WIN32_FIND_DATAW found;
    UniqueFind search(FindFirstFileW((folder + pattern).c_str(), &found));
    for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.Get(), &found)) {
        const ULONGLONG size = (ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
        if (size == bytes.size() && ReadFileBytes(folder + found.cFileName) == bytes)
            return folder + found.cFileName;
    }
    return std::nullopt;
}

std::wstring LocalTimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    FixedText(stamp, sizeof stamp)
        .Add("-")
        .Decimal(now.wYear, 4)
        .Decimal(now.wMonth, 2)
        .Decimal(now.wDay, 2)
        .Add("-")
        .Decimal(now.wHour, 2)
        .Decimal(now.wMinute, 2)
        .Decimal(now.wSecond, 2);
    return Widen(stamp);
}

// "<folder><name>.bad-YYYYMMDD-HHMMSS", then "-2", "-3"...
std::optional<std::wstring> KeepDated(const std::wstring& folder, const std::wstring& name, const std::string& bytes) {
    const std::wstring dated = folder + name + L".bad" + LocalTimeStamp();
    return WriteFirstFree(
        99, [&](int n) { return n == 1 ? dated : dated + L"-" + Widen(std::to_string(n)); }, bytes);
}
}  // namespace

// Beside the file first; a folder whose dated names would pass MAX_PATH (a settings path of 240 characters or more)
// takes the short "Lumivex.bad-N"; a folder that takes no copy at all leaves it in the crash dumps' folder, so the
// damaged file is always kept before anything is written over it.
std::optional<std::wstring> KeepBadCopy(const std::wstring& path,
                                        const std::string& bytes,
                                        bool plainNameFirst,
                                        bool* madeNow) {
    if (madeNow)
        *madeNow = false;
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    const std::wstring name = path.substr(folder.size());
    const std::wstring dumps = CrashDumpFolder();
    // A copy of the same bytes from an earlier start or save is enough.
    for (const auto& [where, pattern] :
         {std::pair{folder, name + L".bad*"}, std::pair{folder, std::wstring(kShortBadName) + L"*"},
          std::pair{dumps, name + L".bad*"}}) {
        if (!where.empty())
            if (std::optional<std::wstring> same = SameCopy(where, pattern, bytes))
                return same;
    }
    const std::wstring plain = path + L".bad";
    std::optional<std::wstring> kept;
    if (plainNameFirst && plain.size() < MAX_PATH && WriteNewFile(plain, bytes))
        kept = plain;
    if (!kept)
        kept = KeepDated(folder, name, bytes);
    if (!kept && GetLastError() == ERROR_FILENAME_EXCED_RANGE)
        kept = WriteFirstFree(
            99, [&](int n) { return folder + kShortBadName + Widen(std::to_string(n)); }, bytes);
    if (!kept && !dumps.empty() && ForceDirectories(dumps))
        kept = KeepDated(dumps, name, bytes);
    if (madeNow)
        *madeNow = kept.has_value();
    return kept;
}
