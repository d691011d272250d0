// The grower the high-memory warning names and its "End it": only a program of this session and user is named, and
// ending it walks the road of the menu's process dialog (the system-process warning, a notice of what could not be
// done, by the notification area).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/main_form_win.h"
#include "main_form_test_util.h"
#include "memory_helper.h"
#include "platform/error_report_win.h"
#include "platform/texts.h"
#include "processes/process_dialog.h"
#include "processes/process_query_win.h"
#include "processes/process_snapshot_win.h"
#include "system/task_dialog_win.h"
#include "taskbar_stand_in.h"
#include "test_shell.h"
#include "win_test_util.h"

using namespace WinTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
constexpr uint64_t kMB = 1ull << 20;
constexpr uint64_t kGiB = 1ull << 30;
constexpr char kEndIt[] = "结束此程序";
constexpr char kHelperName[] = "lumivex_test_helper_full.exe";

DWORD OurSession() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return session;
}

uint64_t CreationOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    return (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// A process of the staged system list, whose private bytes grow by MegabytesPerMinute.
struct StagedProcess {
    uint32_t Id;
    uint64_t Created;
    std::wstring Name;
    uint32_t Session;
    uint64_t MegabytesPerMinute;
    bool OurUser;  // what the token of the process says
};

// A form on an 8 GB machine that has lived eight minutes of a staged process list. The warning answers Answer, the
// process dialog DialogAnswer; both, the users read and (unless the real one is asked for) the notices are recorded.
struct EndItRig {
    MemorySample Sample;
    uint32_t Now = 1000;
    std::vector<StagedProcess> Processes;
    std::vector<uint32_t> UsersRead;
    TaskDialogTexts Warning;
    int Answer = 2;
    std::vector<ProcessDialogTexts> Dialogs;
    int DialogAnswer = 2;
    std::vector<std::string> Notices;
    TempDir Dir;
    std::unique_ptr<MainForm> Form;

    explicit EndItRig(std::vector<StagedProcess> processes, SystemHooks o = {}, bool realNotice = false)
        : Processes(std::move(processes)) {
        SetLoad(40);
        o.Sample = [this] { return Sample; };
        o.TickCount = [this] { return Now; };
        o.TrimProcess = [](DWORD) {};
        o.WarningDialog = [this](TaskDialogTexts& d) {
            Warning = d;
            return Answer;
        };
        o.ReadProcesses = [this](const std::function<void(const SystemProcessEntryView&)>& visit) {
            for (const StagedProcess& p : Processes) {
                SystemProcessEntryView e;
                e.ProcessId = p.Id;
                e.CreationFileTime = p.Created;
                e.SessionId = p.Session;
                e.PrivateBytes = (100 + p.MegabytesPerMinute * (Now / 60000)) * kMB;
                e.Name = p.Name;
                visit(e);
            }
            return true;
        };
        o.SameUserProcess = [this](DWORD id, uint64_t created) {
            UsersRead.push_back(id);
            for (const StagedProcess& p : Processes)
                if (p.Id == id && p.Created == created)
                    return p.OurUser;
            return false;
        };
        o.ProcessChoice = [this](const ProcessDialogTexts& t) {
            Dialogs.push_back(t);
            return DialogAnswer;
        };
        if (!realNotice)
            o.ProcessNotice = [this](const std::string& text) { Notices.push_back(text); };
        WriteBytes(Dir.File(L"Lumivex.Settings"),
                   "[General]\r\nShowPercentage=0\r\nWarn=0\r\nDefragOnHighMemory=0\r\nWarnMsgBox=1\r\n"
                   "RedPercent=90\r\nHistoryGrowthShare=5\r\n");
        Form = MakeForm(Dir, o);
        for (int minute = 0; minute < 8; ++minute) {
            Now += 60000;
            Form->RefreshTick();
        }
    }
    void SetLoad(uint32_t load) {
        Sample.MemoryLoad = load;
        Sample.TotalPhys = 8 * kGiB;
        Sample.AvailPhys = 8 * kGiB / 100 * (100 - load);
        Sample.TotalPageFile = 16 * kGiB;
        Sample.AvailPageFile = 9 * kGiB;
    }
    // Memory crosses the red line once the last warning's quiet time is over: the next warning.
    void Warn() {
        SetLoad(40);
        Now += HighMemoryAlert::kQuietTimeMs;
        Form->RefreshTick();
        SetLoad(95);
        Now += 500;
        Form->RefreshTick();
    }
};

// A helper program as the staged list shows it: ours, growing 100 MB a minute.
StagedProcess Growing(const MemoryHelper& helper, const wchar_t* name) {
    return {helper.Id(), CreationOf(helper.Handle()), name, OurSession(), 100, true};
}
}  // namespace

// Wine answers every process as of this session and user, so the others are staged; the system's own answers for
// a program of ours are read as well.
TEST(GrowerEnd, OnlyAProgramOfThisSessionAndUserIsNamed) {
    MemoryHelper helper(1);
    ASSERT_TRUE(helper.Ready());
    const uint64_t created = CreationOf(helper.Handle());
    EXPECT_TRUE(ProcessQuery::OfThisUser(helper.Id(), created));
    EXPECT_FALSE(ProcessQuery::OfThisUser(helper.Id(), created + 1));  // the id given again to a later program
    bool listed = false;
    SystemProcessReader().Read([&](const SystemProcessEntryView& e) {
        if (e.ProcessId == helper.Id()) {
            listed = true;
            EXPECT_EQ(e.SessionId, OurSession());
        }
    });
    EXPECT_TRUE(listed);

    ScopedTestShell shell;
    const uint32_t ours = OurSession();
    EndItRig rig({{9001, 1, L"other-session.exe", ours + 1, 150, true},
                  {9002, 1, L"other-user.exe", ours, 120, false},
                  {9003, 1, L"mine.exe", ours, 100, true},
                  {9004, 1, L"slow.exe", ours, 10, true}});
    rig.UsersRead.clear();
    rig.Warn();
    EXPECT_THAT(rig.Warning.Content, HasSubstr("\nmine.exe 在过去 30 分钟内增长了 "));
    EXPECT_THAT(rig.Warning.ButtonList, HasSubstr(kEndIt));
    // The user is read only for this session's candidates, in order, until one is ours.
    EXPECT_THAT(rig.UsersRead, ElementsAre(9002u, 9003u));

    // Without a program of ours that grew that much, the warning names none.
    rig.Processes[2].OurUser = false;
    rig.Warn();
    EXPECT_EQ(rig.Warning.Content, Text(TextId::HighMemoryClose));
    EXPECT_EQ(rig.Warning.ButtonList, Text(TextId::HighMemoryChoiceButtons));
}

TEST(GrowerEnd, EndItOnASystemProcessGivesTheSystemProcessWarningFirst) {
    TempDir dir;
    MemoryHelper system(1, "full", dir.File(L"svchost.exe"));
    ASSERT_TRUE(system.Ready());
    ScopedTestShell shell;
    EndItRig rig({Growing(system, L"svchost.exe")});
    rig.Answer = 102;  // "End it"
    rig.Warn();
    ASSERT_THAT(rig.Warning.ButtonList, HasSubstr(kEndIt));
    ASSERT_EQ(rig.Dialogs.size(), 1u);
    EXPECT_EQ(rig.Dialogs[0].Instruction, FormatText(TextId::ProcessInstruction, {"svchost.exe"}));
    EXPECT_EQ(rig.Dialogs[0].Footer, FormatText(TextId::ProcessSystem, {"svchost.exe"}));
    PumpFor(100);
    EXPECT_FALSE(system.Ended());  // cancelled there: nothing is ended

    rig.DialogAnswer = 102;  // the dialog's "结束进程"
    rig.Warn();
    ASSERT_EQ(rig.Dialogs.size(), 2u);
    EXPECT_TRUE(WaitProcess(system.Handle(), 10000));
    EXPECT_TRUE(rig.Notices.empty());
}

// Wine opens and ends every process of its own, so the refusals of a service or an elevated program are staged.
TEST(GrowerEnd, EndItOnAProcessThatCannotBeEndedSaysWhy) {
    const struct {
        const char* Name;
        bool RefuseOpen;
        bool RefuseEnd;
    } cases[] = {{"not to be opened", true, false}, {"refusing to end", false, true}};
    const std::string reason = SystemErrorText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(reason.empty());
    for (const auto& c : cases) {
        MemoryHelper helper(1);
        ASSERT_TRUE(helper.Ready());
        ScopedTestShell shell;
        SystemHooks o;
        o.ProcessCalls.Open = [refuse = c.RefuseOpen, id = helper.Id()](DWORD rights, DWORD processId) -> HANDLE {
            if (refuse && processId == id && (rights & PROCESS_TERMINATE)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            return OpenProcess(rights, FALSE, processId);
        };
        if (c.RefuseEnd) {
            o.ProcessCalls.Terminate = [](HANDLE) {
                SetLastError(ERROR_ACCESS_DENIED);
                return FALSE;
            };
        }
        EndItRig rig({Growing(helper, L"lumivex_test_helper_full.exe")}, o);
        rig.Answer = 102;
        rig.Warn();
        ASSERT_THAT(rig.Warning.ButtonList, HasSubstr(kEndIt)) << c.Name;
        EXPECT_THAT(rig.Notices, ElementsAre(ProcessNotEndedText(kHelperName, reason))) << c.Name;
        EXPECT_TRUE(rig.Dialogs.empty()) << c.Name;
        PumpFor(100);
        EXPECT_FALSE(helper.Ended()) << c.Name;
    }
}

TEST(GrowerEnd, TheNoticesAfterEndItOpenByTheNotificationArea) {
    const struct {
        const char* Name;
        bool EndedBefore;
    } cases[] = {{"already ended", true}, {"could not be ended", false}};
    for (const auto& c : cases) {
        MemoryHelper helper(1);
        ASSERT_TRUE(helper.Ready());
        ScopedTestShell shell;
        StandInTaskbar taskbar;
        ASSERT_EQ(CurrentTaskbarEdge(), TaskbarEdge::Bottom);
        SystemHooks o;
        o.ProcessCalls.Open = [id = helper.Id()](DWORD rights, DWORD processId) -> HANDLE {
            if (processId == id && (rights & PROCESS_TERMINATE)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            return OpenProcess(rights, FALSE, processId);
        };
        if (c.EndedBefore)
            o.ProcessCalls = {};
        EndItRig rig({Growing(helper, L"lumivex_test_helper_full.exe")}, o, true);
        if (c.EndedBefore) {
            TerminateProcess(helper.Handle(), 0);
            ASSERT_TRUE(WaitProcess(helper.Handle(), 10000));
        }
        rig.Answer = 102;
        const ShownTaskDialog notice = TaskDialogShownBy([&] { rig.Warn(); });
        ASSERT_THAT(rig.Warning.ButtonList, HasSubstr(kEndIt)) << c.Name;
        ASSERT_NE(notice.Hwnd, nullptr) << c.Name;
        const POINT corner = CornerNearTaskbar(notice.Rect);
        EXPECT_EQ(notice.Rect.left, corner.x) << c.Name;
        EXPECT_EQ(notice.Rect.top, corner.y) << c.Name;
    }
}
