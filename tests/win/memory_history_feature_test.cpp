// The memory history as the program uses it, driven directly over staged process lists: when the processes are read,
// the menu's growth marks, the grower the high-memory warning names, and the window's rows reaching the process
// dialog.
#include "history/memory_history_feature_win.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "history_reading.h"
#include "history_window_probe.h"
#include "platform/text_win.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
constexpr uint64_t kMiB = 1ull << 20;
constexpr uint32_t kMinuteMs = 60000;

struct StagedProcess {
    uint32_t Id;
    uint64_t Created;
    uint64_t PrivateBytes;
    std::wstring Name;
};

// The feature on an 8 GiB machine (history_reading.h) whose process list the test stages; a grower is named from
// 5 % of physical memory (410 MiB) on.
struct FeatureRig {
    Settings Options;
    std::vector<StagedProcess> Processes;
    int Reads = 0;
    std::vector<std::pair<ProcessIdentity, std::string>> Chosen;
    uint32_t Now = 5000;
    MemoryHistoryFeature Feature{Options, Sources()};

    FeatureRig() {
        Options.HistoryGrowthShare = 5;
        Options.ShowGrowthInMenu = true;
    }
    MemoryHistoryFeature::Sources Sources() {
        MemoryHistoryFeature::Sources s;
        s.ReadProcesses = [this](const std::function<void(const SystemProcessEntryView&)>& visit) {
            ++Reads;
            DWORD session = 0;
            ProcessIdToSessionId(GetCurrentProcessId(), &session);
            for (const StagedProcess& p : Processes)
                visit(
                    SystemProcessEntryView{p.Id, 4, 1, 8, p.PrivateBytes, p.PrivateBytes, p.Created, session, p.Name});
            return true;
        };
        s.SameUserProcess = [](uint32_t, uint64_t) { return true; };
        s.ProcessChosen = [this](ProcessIdentity identity, const std::string& exeName) {
            Chosen.emplace_back(std::move(identity), exeName);
        };
        return s;
    }
    StagedProcess& Process(uint32_t id) {
        for (StagedProcess& p : Processes)
            if (p.Id == id)
                return p;
        return Processes.emplace_back(StagedProcess{id, 7, 0, L"process" + std::to_wstring(id) + L".exe"});
    }
    void TickAfter(uint32_t ms) {
        Now += ms;
        Feature.Tick(HistoryReading(50, 40), Now);
    }
    // The grower the warning would name now; "" for none.
    std::string Grower() {
        GrowingProcess grower;
        return Feature.FindGrower(grower) ? grower.ExeName : "";
    }
};
}  // namespace

// The first tick reads the processes, then the first tick a minute or more after the last reading; the menu's
// opening reads them afresh, and the minute counts from there.
TEST(MemoryHistoryFeature, ReadsTheProcessesAtTheFirstTickOnceAMinuteAndWhenTheMenuOpens) {
    FeatureRig rig;
    rig.Process(100).PrivateBytes = 200 * kMiB;
    rig.TickAfter(0);
    EXPECT_EQ(rig.Reads, 1);
    rig.TickAfter(kMinuteMs - 1);
    EXPECT_EQ(rig.Reads, 1);
    rig.TickAfter(1);
    EXPECT_EQ(rig.Reads, 2);
    rig.Feature.PrepareMenuGrowth(rig.Now + 20000);
    EXPECT_EQ(rig.Reads, 3);
    rig.TickAfter(kMinuteMs);  // 40 s after the menu's reading
    EXPECT_EQ(rig.Reads, 3);
    rig.TickAfter(20000);
    EXPECT_EQ(rig.Reads, 4);

    rig.Options.ShowGrowthInMenu = false;
    rig.Feature.PrepareMenuGrowth(rig.Now);
    EXPECT_EQ(rig.Reads, 4);
}

// A program that leaks 64 MiB a minute for ten minutes (640 MiB) beside a steady one: its menu row is marked, the
// warning names it, and its row in the window opens the process dialog for that very process.
TEST(MemoryHistoryFeature, ASlowLeakIsMarkedInTheMenuNamedInTheWarningAndChosenInTheWindow) {
    FeatureRig rig;
    rig.Process(200).PrivateBytes = 900 * kMiB;
    for (uint32_t minute = 0; minute <= 10; ++minute) {
        rig.Process(100).PrivateBytes = (100 + 64 * minute) * kMiB;
        rig.TickAfter(kMinuteMs);
    }
    EXPECT_EQ(rig.Grower(), "process100.exe");
    rig.Feature.PrepareMenuGrowth(rig.Now);
    EXPECT_EQ(rig.Feature.MenuGrowthMark(100, 7).rfind("  ↑ +", 0), 0u) << rig.Feature.MenuGrowthMark(100, 7);
    EXPECT_EQ(rig.Feature.MenuGrowthMark(200, 7), "");
    EXPECT_EQ(rig.Feature.MenuGrowthMark(100, 8), "");  // another process that was given the same id

    rig.Feature.ShowWindow();
    HistoryWindow* window = MemoryHistoryFeatureProbe(rig.Feature).Window();
    ASSERT_TRUE(window && window->IsOpen());
    HistoryWindowProbe probe(*window);
    SendMessageW(probe.Row(0), BM_CLICK, 0, 0);
    ASSERT_EQ(rig.Chosen.size(), 1u);
    EXPECT_EQ(rig.Chosen[0].first.ProcessID, 100u);
    EXPECT_EQ(rig.Chosen[0].first.CreationFileTime, 7u);
    EXPECT_EQ(rig.Chosen[0].second, "process100.exe");
    rig.Feature.CloseWindow();
    EXPECT_FALSE(window->IsOpen());

    // Below the share, no one.
    rig.Options.HistoryGrowthShare = 10;
    EXPECT_EQ(rig.Grower(), "");
}

// The growth is read once a minute; at the crossing the processes are read afresh, so a program that took more than
// the share since a reading a minute or so ago (30 s or more before, else the one before it) is named, one started
// since counts whole, and of a fast and a slow grower the one that grew more is named.
TEST(MemoryHistoryFeature, TheWarningNamesAProgramThatGrewWithinTheLastMinute) {
    struct Case {
        const char* Name;
        uint32_t SlowMiB;       // process100.exe's growth each minute of the ten before
        uint32_t FastMiB;       // process200.exe's growth since the last minute's reading, 40 s before the crossing
        uint32_t NewcomerMiB;   // process300.exe, started since that reading
        uint32_t MenuBeforeMs;  // the menu opened (a reading) so long before the crossing, after the fast growth
        const char* Named;
    };
    const Case cases[] = {
        {"a fast grower", 0, 600, 0, 0, "process200.exe"},
        {"a fast grower below the share", 0, 300, 0, 0, ""},
        {"a program started since", 0, 0, 600, 0, "process300.exe"},
        {"the menu's reading 10 s before: the minute's", 0, 600, 0, 10000, "process200.exe"},
        {"the slow grower grew more", 64, 450, 0, 0, "process100.exe"},
        {"the fast grower grew more", 64, 800, 0, 0, "process200.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FeatureRig rig;
        rig.Process(200).PrivateBytes = 900 * kMiB;
        rig.Process(400).PrivateBytes = 2000 * kMiB;
        for (uint32_t minute = 0; minute <= 10; ++minute) {
            rig.Process(100).PrivateBytes = (100 + c.SlowMiB * minute) * kMiB;
            rig.TickAfter(kMinuteMs);
        }
        rig.Process(200).PrivateBytes += c.FastMiB * kMiB;
        if (c.NewcomerMiB)
            rig.Process(300).PrivateBytes = c.NewcomerMiB * kMiB;
        if (c.MenuBeforeMs)
            rig.Feature.PrepareMenuGrowth(rig.Now + 40000 - c.MenuBeforeMs);
        rig.TickAfter(40000);
        EXPECT_EQ(rig.Grower(), c.Named);
    }
}
