// A save cut off while it wrote the settings file in place is restored at the next start from the whole copy it
// left; copies that are not whole are never used; leftovers nobody holds are removed; the in-place write waits for a
// program that holds the file; a damaged file beside a long path is still kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "helpers/saver_records.h"
#include "main_form_test_util.h"
#include "platform/paths_win.h"
#include "platform/texts.h"
#include "settings/ini_file_reader_win.h"
#include "settings/ini_file_writer_win.h"
#include "settings/profile_win.h"
#include "settings/whole_copy.h"
#include "win_test_util.h"

using namespace WinTest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// No process has this id (Windows' ids are multiples of four below 2^32): a copy named for it was left by a copy of
// the program that has ended.
constexpr DWORD kEndedProcess = 4294967290u;

std::wstring CopyNamed(const std::wstring& path, DWORD processId) {
    return path + L"." + std::to_wstring(processId) + L".tmp";
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeOld(const std::wstring& path, int minutes) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= static_cast<ULONGLONG>(minutes) * 60 * 10'000'000;
    FILETIME then{t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
}

// The settings a save wrote, and the file as a save written in place leaves it when it is cut off: the new bytes up
// to the cut, then the old file's zeros where it had grown.
struct CutSave {
    std::string Whole, Damaged;
};

CutSave MakeCutSave() {
    CutSave save;
    IniDocument document(IniDocument::Encoding::Utf16Le);
    document.Set("General", "RefreshRate", "700");
    document.Set("Other", "Keep", "1");
    save.Whole = document.Serialize();
    save.Damaged = save.Whole.substr(0, save.Whole.size() / 2) + std::string(save.Whole.size() / 2 + 1, '\0');
    return save;
}

bool BalloonSays(const TestShell& shell, const std::string& text) {
    for (const TestShell::Call& call : shell.Calls)
        if (Narrow(call.Data.szInfo).find(text) != std::string::npos)
            return true;
    return false;
}
}  // namespace

// A copy that is marked whole restores the settings file at start: the log and a balloon say so, the damaged file is
// kept; a copy cut short, or one a running copy holds, is never used, and the file loads as far as it reads.
TEST(SaveRepair, OnlyAWholeCopyNobodyHoldsRestoresADamagedFileAtStart) {
    const CutSave save = MakeCutSave();
    struct Case {
        const char* Name;
        std::string Copy;
        bool Held;
        bool Restores;
    };
    const std::string marked = save.Whole + WholeCopyMark(save.Whole);
    const Case cases[] = {
        {"whole", marked, false, true},
        {"cut in its mark", marked.substr(0, marked.size() - 7), false, false},
        {"without a mark", save.Whole, false, false},
        {"held by a running copy", marked, true, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::wstring path = dir.File(L"Lumivex.Settings");
        const std::wstring copy = CopyNamed(path, kEndedProcess);
        ASSERT_TRUE(WriteBytes(path, save.Damaged));
        ASSERT_TRUE(WriteBytes(copy, c.Copy));
        UniqueFile holder;
        if (c.Held)
            holder.Reset(CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ScopedTestShell shell;
        ErrorCapture capture;
        auto form = MakeForm(dir, capture.Hooks());
        PumpFor(50);
        const std::string log = ReadText(dir.File(L"Lumivex.log"));
        if (c.Restores) {
            EXPECT_EQ(ReadBytes(path), save.Whole) << c.Name;
            EXPECT_EQ(form->CurrentSettings().RefreshRate, 700) << c.Name;
            EXPECT_FALSE(Exists(copy)) << c.Name;
            EXPECT_THAT(log, HasSubstr("restored from the whole copy " + Narrow(copy))) << c.Name;
        } else {
            EXPECT_NE(ReadBytes(path), save.Whole) << c.Name;
            EXPECT_EQ(ReadBytes(copy), c.Copy) << c.Name;
            EXPECT_THAT(log, Not(HasSubstr("restored"))) << c.Name;
            if (!c.Held) {
                EXPECT_THAT(log, HasSubstr(Narrow(copy) + " is not a whole copy")) << c.Name;
            }
        }
        // Either way the damaged file as it was is kept, and the balloon names that copy.
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((path + L".bad-*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.Name;
        FindClose(search);
        EXPECT_EQ(ReadBytes(dir.File(found.cFileName)), save.Damaged) << c.Name;
        const TextId balloon = c.Restores ? TextId::BalloonSettingsRestored : TextId::BalloonSettingsDamaged;
        EXPECT_TRUE(BalloonSays(TestShell::Get(), FormatText(balloon, {Narrow(found.cFileName)}))) << c.Name;
        form.reset();
    }
}

// A save killed between making its temporary copy and the rename left a full copy of the settings for ever.
TEST(SaveRepair, LeftoversNobodyHoldsOrNeedsAreRemovedAfterTenMinutes) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.Settings");
    ASSERT_TRUE(WriteBytes(path, "[General]\r\nRefreshRate=700\r\n"));
    struct Leftover {
        std::wstring Path;
        int Minutes;
        bool Held;
        bool Stays;
    };
    const Leftover leftovers[] = {
        {CopyNamed(path, kEndedProcess), 11, false, false},
        {CopyNamed(path, kEndedProcess - 4), 2, false, true},       // its save may still be renaming it
        {CopyNamed(path, GetCurrentProcessId()), 60, false, true},  // this program still runs
        {CopyNamed(path, kEndedProcess - 8), 60, true, true},       // open without sharing deletion
        {dir.File(L"lvx1A2B.tmp"), 30, false, false},               // the short name of a long path's save
    };
    std::vector<UniqueFile> holders;
    for (const Leftover& l : leftovers) {
        ASSERT_TRUE(WriteBytes(l.Path, "[General]\r\nRefreshRate=500\r\n"));
        MakeOld(l.Path, l.Minutes);
        if (l.Held)
            holders.emplace_back(
                CreateFileW(l.Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    ScopedTestShell shell;
    ErrorCapture capture;
    auto form = MakeForm(dir, capture.Hooks());
    EXPECT_EQ(form->CurrentSettings().RefreshRate, 700);
    for (const Leftover& l : leftovers)
        EXPECT_EQ(Exists(l.Path), l.Stays) << Narrow(l.Path);
    EXPECT_THAT(ReadText(dir.File(L"Lumivex.log")), HasSubstr(Narrow(leftovers[0].Path) + ", left by a save"));
    form.reset();
}

// A save written in place (a file with a second name, or one whose access rules would not come along to a new
// file) that fails after it changed the file keeps its whole copy, marked so, and the next start restores the file.
TEST(SaveRepair, AnInPlaceWriteThatFailsHalfWayIsRestoredAtTheNextStart) {
    for (bool hardLink : {true, false}) {
        TempDir dir;
        const std::wstring path = dir.File(L"Lumivex.Settings");
        ASSERT_TRUE(WriteBytes(path, "[Other]\r\nKeep=1\r\n"));
        if (hardLink) {
            ASSERT_TRUE(CreateHardLinkW(dir.File(L"persisted.Settings").c_str(), path.c_str(), nullptr));
        }
        IniFileWriter writer(path);
        ASSERT_TRUE(writer.WriteString("General", "RefreshRate", "700"));
        SetWriterFaultsForTesting({!hardLink, 12});
        EXPECT_FALSE(writer.Commit());
        SetWriterFaultsForTesting({});
        const std::wstring copy = CopyNamed(path, GetCurrentProcessId());
        const std::string left = ReadBytes(copy);
        ASSERT_TRUE(WholeCopyContents(left)) << hardLink << ": " << left.size() << " bytes";
        EXPECT_THAT(std::string(*WholeCopyContents(left)), HasSubstr("RefreshRate=700"));
        IniFileContents cut = ReadIniFile(path, kMaxSettingsFileBytes, 0);
        EXPECT_NE(cut.Result, IniFileContents::State::Read);

        // The program ended: its copy now has a process id nobody runs.
        ASSERT_TRUE(MoveFileW(copy.c_str(), CopyNamed(path, kEndedProcess).c_str()));
        ScopedTestShell shell;
        ErrorCapture capture;
        auto form = MakeForm(dir, capture.Hooks());
        EXPECT_EQ(form->CurrentSettings().RefreshRate, 700) << hardLink;
        EXPECT_EQ(IniFileProfile(path).ReadString("Other", "Keep", ""), "1") << hardLink;
        if (hardLink) {
            EXPECT_EQ(ReadBytes(dir.File(L"persisted.Settings")), ReadBytes(path));
        }
        form.reset();
    }
}

// The same program saving again after such a failure changes the whole file its copy holds, not what the damaged
// file still reads: no value of the cut-off save is lost.
TEST(SaveRepair, TheNextSaveOfTheSameProgramBuildsOnTheWholeCopy) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.Settings");
    ASSERT_TRUE(WriteBytes(path, "[Other]\r\nKeep=1\r\n"));
    ASSERT_TRUE(CreateHardLinkW(dir.File(L"persisted.Settings").c_str(), path.c_str(), nullptr));
    IniFileWriter cut(path);
    ASSERT_TRUE(cut.WriteString("General", "RefreshRate", "700"));
    SetWriterFaultsForTesting({false, 12});
    EXPECT_FALSE(cut.Commit());
    SetWriterFaultsForTesting({});
    IniFileWriter again(path);
    ASSERT_TRUE(again.WriteString("General", "Warn", "1"));
    ASSERT_TRUE(again.Commit()) << again.LastError();
    IniFileProfile saved(path);
    EXPECT_EQ(saved.Contents().Result, IniFileContents::State::Read);
    EXPECT_EQ(saved.ReadString("General", "RefreshRate", ""), "700");
    EXPECT_EQ(saved.ReadString("General", "Warn", ""), "1");
    EXPECT_EQ(saved.ReadString("Other", "Keep", ""), "1");
    EXPECT_FALSE(Exists(CopyNamed(path, GetCurrentProcessId())));
}

// A virus scanner or a second writer holding the settings file for a moment: the in-place write waits for it, as
// the rename does.
TEST(SaveRepair, AnInPlaceWriteWaitsForAProgramThatHoldsTheFile) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.Settings");
    ASSERT_TRUE(WriteBytes(path, "[Other]\r\nKeep=1\r\n"));
    ASSERT_TRUE(CreateHardLinkW(dir.File(L"persisted.Settings").c_str(), path.c_str(), nullptr));
    HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::thread release([holder] {
        Sleep(150);
        CloseHandle(holder);
    });
    IniFileWriter writer(path);
    const bool saved = SaveSettings(writer, SaverRecord(1));
    release.join();
    EXPECT_TRUE(saved) << writer.LastError();
    EXPECT_THAT(ReadText(dir.File(L"persisted.Settings")), HasSubstr("RefreshRate=700"));
}

// A settings path of 240 to 259 characters: "Lumivex.Settings.bad-YYYYMMDD-HHMMSS" beside it would pass MAX_PATH. The
// damaged file is kept as "Lumivex.bad-N" instead, or, when every such name is taken, in the crash dumps' folder,
// and the session saves.
TEST(SaveRepair, ADamagedFileBesideALongPathIsKeptUnderAShorterName) {
    for (bool namesTaken : {false, true}) {
        TempDir dir;
        // The per-user folder adds "Brindell\Lumivex\" and the file's name: 250 characters in all.
        std::wstring base = dir.Path();
        while (base.size() + 1 + 17 + 16 < 250)
            base += L"d";
        base += L"\\";
        const std::wstring folder = base + L"Brindell\\Lumivex\\";
        ASSERT_TRUE(ForceDirectories(folder));
        const std::wstring path = folder + L"Lumivex.Settings";
        ASSERT_GE(path.size(), 240u);
        ASSERT_LT(path.size(), static_cast<size_t>(MAX_PATH));
        const std::string damaged = MakeCutSave().Damaged;
        ASSERT_TRUE(WriteBytes(path, damaged));
        for (int n = 1; namesTaken && n <= 99; ++n) {
            ASSERT_TRUE(WriteBytes(folder + L"Lumivex.bad-" + std::to_wstring(n), "taken"));
        }
        EnvironmentOfChildren environment({{L"LOCALAPPDATA", dir.File(L"local")}});
        ScopedTestShell shell;
        ErrorCapture capture;
        SystemHooks hooks = capture.Hooks();
        hooks.UserDataFolder = base;
        auto form = MakeForm(dir, hooks);
        ASSERT_EQ(MainFormProbe(*form).SettingsPath(), path);
        EXPECT_TRUE(capture.Errors.empty()) << capture.Errors;
        if (!namesTaken) {
            EXPECT_EQ(ReadBytes(folder + L"Lumivex.bad-1"), damaged);
        } else {
            WIN32_FIND_DATAW found;
            const std::wstring dumps = dir.File(L"local\\Lumivex\\CrashDumps\\");
            HANDLE search = FindFirstFileW((dumps + L"Lumivex.Settings.bad-*").c_str(), &found);
            ASSERT_NE(search, INVALID_HANDLE_VALUE);
            FindClose(search);
            EXPECT_EQ(ReadBytes(dumps + found.cFileName), damaged);
        }
        EXPECT_TRUE(MainFormProbe(*form).SaveSettingsFile()) << capture.Errors;
        form.reset();
        TempDir::RemoveTree(base);
    }
}
