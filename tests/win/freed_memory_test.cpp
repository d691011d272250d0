// Freeing memory tells what it did: a second after the trim, a balloon for the frees the user asked for, and a line
// in the log for every free.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_form_win.h"
#include "main_form_test_util.h"
#include "memory/memory_status_win.h"
#include "platform/texts.h"
#include "resource.h"
#include "test_shell.h"
#include "win_test_util.h"

using namespace WinTest;
using ::testing::HasSubstr;

namespace {
constexpr uint64_t kMiB = 1ull << 20, kGiB = 1ull << 30;
// 4.9 GB available before, 6.1 GB after: 1.2 GB freed.
constexpr uint64_t kBefore = 4 * kGiB + 922 * kMiB, kAfter = 6 * kGiB + 102 * kMiB;

// "4.9" in the user's decimal separator, as the program writes figures.
std::string Decimal(const char* figure) {
    std::string text = figure;
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, UserNumberSeparators().Decimal);
    return text;
}

// An English form on 16 GB whose available memory the test stages; a trim makes it AfterTrim. The high-memory
// warning asks with its dialog only, which answers "Free up memory".
struct FreeRig {
    uint64_t Available = kBefore;
    uint64_t AfterTrim = kAfter;
    uint32_t Load = 40;
    TempDir Dir;
    std::unique_ptr<MainForm> Form;

    FreeRig() {
        WriteBytes(Dir.File(L"Lumivex.Settings"),
                   "[General]\r\nShowPercentage=0\r\nLanguage=en\r\nWarn=0\r\nWarnMsgBox=1\r\nDefragOnHighMemory="
                   "0\r\nRedPercent=90\r\n"
                   "DefragEveryActive=0\r\n");
        SystemHooks o;
        o.Sample = [this] {
            MemorySample s;
            s.MemoryLoad = Load;
            s.TotalPhys = 16 * kGiB;
            s.AvailPhys = Available;
            s.TotalPageFile = 32 * kGiB;
            s.AvailPageFile = 16 * kGiB;
            return s;
        };
        o.TrimProcess = [this](DWORD) { Available = AfterTrim; };
        o.WarningDialog = [](TaskDialogTexts&) { return 100; };
        Form = MakeForm(Dir, o);
    }
    ~FreeRig() {
        Form.reset();
        SetLanguage(Language::Chinese);
    }
    // The balloons shown so far, as "title|text|icon".
    static std::vector<std::string> Balloons() {
        std::vector<std::string> out;
        for (const TestShell::Call& c : TestShell::Get().Calls) {
            if ((c.Data.uFlags & NIF_INFO) && c.Data.szInfo[0])
                out.push_back(Narrow(c.Data.szInfoTitle) + "|" + Narrow(c.Data.szInfo) + "|" +
                              std::to_string(c.Data.dwInfoFlags));
        }
        return out;
    }
    std::string Log() const { return ReadText(Dir.File(L"Lumivex.log")); }
};

const std::string kLittle =
    "Lumivex|Little memory was freed. Most memory in use belongs to programs that are using it.|" +
    std::to_string(NIIF_INFO);
}  // namespace

TEST(FreedMemoryNotice, EachFreeTheUserAsksForTellsWhatItFreedASecondLater) {
    const struct {
        const char* What;
        uint64_t AfterTrim;
        std::string Balloon;
        std::string Log;
    } cases[] = {
        {"menu", kAfter, "Lumivex|Freed " + Decimal("1.2") + " GB. " + Decimal("6.1") + " GB is now available.|1",
         "Free up memory (menu): " + Decimal("1.2") + " GB freed, " + Decimal("6.1") + " GB now available (" +
             Decimal("4.9") + " GB before)"},
        {"hot key", kBefore + 100 * kMiB, kLittle, "Free up memory (hot key): 100 MB freed"},
        {"warning dialog", kBefore - kGiB, kLittle,
         "Free up memory (warning dialog): 0 bytes freed, " + Decimal("3.9") + " GB now available"},
    };
    for (const auto& c : cases) {
        ScopedTestShell shell;
        FreeRig rig;
        rig.AfterTrim = c.AfterTrim;
        const std::string what = c.What;
        if (what == "menu") {
            SendMessageW(rig.Form->Hwnd(), WM_COMMAND, IDM_FREE_MEMORY, 0);
        } else if (what == "hot key") {
            // Alt+A's WM_HOTKEY, as Windows posts it.
            rig.Form->CurrentSettings().FreeMemoryHotKey = 32833;
            MainFormProbe(*rig.Form).ApplyHotKey();
            const ATOM id = GlobalFindAtomW(L"HotKeyManagerHotKey32833");
            ASSERT_NE(id, 0);
            SendMessageW(MainFormProbe(*rig.Form).HotKeys().Handle(), WM_HOTKEY, id, MAKELPARAM(MOD_ALT, 'A'));
        } else {
            rig.Load = 95;
            rig.Form->RefreshTick();
        }
        ASSERT_EQ(rig.Available, c.AfterTrim) << what << " trimmed nothing";
        // Nothing is said at once: the figure comes a second after the trim.
        PumpFor(300);
        EXPECT_TRUE(FreeRig::Balloons().empty()) << what;
        EXPECT_TRUE(PumpUntil([] { return !FreeRig::Balloons().empty(); }, 5000)) << what;
        EXPECT_THAT(FreeRig::Balloons(), ::testing::ElementsAre(c.Balloon)) << what;
        EXPECT_THAT(rig.Log(), HasSubstr(c.Log)) << what;
    }
}

TEST(FreedMemoryNotice, ThePeriodicAndTheAutomaticFreeWriteTheLogAndShowNoBalloon) {
    ScopedTestShell shell;
    FreeRig rig;
    rig.Form->CurrentSettings().FreeEveryActive = true;
    MainFormProbe(*rig.Form).PeriodicFreeTick();
    const std::string periodic = "Free up memory (periodic): " + Decimal("1.2") + " GB freed";
    EXPECT_TRUE(PumpUntil([&] { return rig.Log().find(periodic) != std::string::npos; }, 5000));

    // The free at the crossing of the red threshold: the warning's own balloon says it freed memory.
    rig.Form->CurrentSettings().FreeOnHighMemory = true;
    rig.Form->CurrentSettings().WarnMsgBox = false;
    rig.Available = kBefore;
    rig.Load = 95;
    rig.Form->RefreshTick();
    EXPECT_TRUE(PumpUntil([&] { return rig.Log().find("Free up memory (high memory): ") != std::string::npos; }, 5000));
    PumpFor(200);
    EXPECT_TRUE(FreeRig::Balloons().empty());
}

// Freeing twice in a row: one balloon, for what both freed, counted from before the first.
TEST(FreedMemoryNotice, ASecondFreeWithinTheSecondJoinsTheFirstsMeasurement) {
    ScopedTestShell shell;
    FreeRig rig;
    rig.AfterTrim = 5 * kGiB + 512 * kMiB;
    SendMessageW(rig.Form->Hwnd(), WM_COMMAND, IDM_FREE_MEMORY, 0);
    PumpFor(300);
    rig.AfterTrim = kAfter;
    SendMessageW(rig.Form->Hwnd(), WM_COMMAND, IDM_FREE_MEMORY, 0);
    EXPECT_TRUE(PumpUntil([] { return !FreeRig::Balloons().empty(); }, 5000));
    PumpFor(1500);
    EXPECT_THAT(FreeRig::Balloons(), ::testing::ElementsAre("Lumivex|Freed " + Decimal("1.2") + " GB. " +
                                                            Decimal("6.1") + " GB is now available.|1"));
    EXPECT_EQ(CountOf(rig.Log(), "Free up memory ("), 1u);
}
