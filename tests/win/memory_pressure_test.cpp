// The memory pressure of the refresh tick: read through the form's hook, recorded in the history, named in the
// English tip, and the high-memory warning's cause with WarnOnPressure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_form_win.h"
#include "main_form_test_util.h"
#include "platform/texts.h"
#include "system/task_dialog_win.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
constexpr uint64_t kGiB = 1ull << 30;

// A form whose tick reads a staged sample, clock and pressure signals, its warning dialogs recorded.
struct PressureRig {
    MemorySample Sample;
    uint32_t Now = 1000;
    PressureSignals Signals;
    std::vector<std::string> Dialogs;
    TempDir Dir;
    std::unique_ptr<MainForm> Form;

    explicit PressureRig(const char* extraSettings) {
        SetLoad(40);
        SystemHooks o;
        o.Sample = [this] { return Sample; };
        o.TickCount = [this] { return Now; };
        o.ReadPressure = [this] { return Signals; };
        o.TrimProcess = [](DWORD) {};
        o.WarningDialog = [this](TaskDialogTexts& d) {
            Dialogs.push_back(d.Instruction + " | " + d.Content);
            return 102;
        };
        WriteBytes(Dir.File(L"Lumivex.Settings"),
                   std::string("[General]\r\nWarn=0\r\nWarnMsgBox=1\r\nDefragOnHighMemory=0\r\nRedPercent=90\r\n") +
                       extraSettings);
        Form = MakeForm(Dir, o);
    }
    void SetLoad(uint32_t load) {
        Sample.MemoryLoad = load;
        Sample.TotalPhys = 8 * kGiB;
        Sample.AvailPhys = 8 * kGiB - load * 8 * kGiB / 100;
        Sample.TotalPageFile = 16 * kGiB;
        Sample.AvailPageFile = 9 * kGiB;
    }
    void Tick() {
        Now += 500;
        Form->RefreshTick();
    }
};
}  // namespace

TEST(MemoryPressure, WarnOnPressureRoundTripsThroughTheSettingsFile) {
    PressureRig rig("WarnOnPressure=1\r\n");
    EXPECT_TRUE(rig.Form->CurrentSettings().WarnOnPressure);
    rig.Form->CurrentSettings().WarnOnPressure = false;
    ASSERT_TRUE(MainFormProbe(*rig.Form).SaveSettingsFile());
    EXPECT_THAT(ReadBytes(rig.Dir.File(L"Lumivex.Settings")), testing::HasSubstr("WarnOnPressure=0\r\n"));
    rig.Form->CurrentSettings().WarnOnPressure = true;
    ASSERT_TRUE(MainFormProbe(*rig.Form).SaveSettingsFile());
    EXPECT_THAT(ReadBytes(rig.Dir.File(L"Lumivex.Settings")), testing::HasSubstr("WarnOnPressure=1\r\n"));
}

// With WarnOnPressure a load over RedPercent alone warns of nothing; the system's low-memory signal does, saying why.
TEST(MemoryPressure, TheWarningFiresOnHighPressureNotOnLoadAlone) {
    PressureRig rig("WarnOnPressure=1\r\n");
    rig.Signals.LowMemory = false;
    rig.Tick();
    rig.SetLoad(97);
    rig.Tick();
    rig.Tick();
    EXPECT_TRUE(rig.Dialogs.empty());

    rig.Signals.LowMemory = true;
    rig.Tick();
    ASSERT_EQ(rig.Dialogs.size(), 1u);
    EXPECT_EQ(rig.Dialogs[0], std::string(Text(TextId::PressureHighTitle)) + " | " + Text(TextId::PressureHighContent) +
                                  "\n" + Text(TextId::HighMemoryClose));
    // The same quiet time as the load's warning.
    rig.Signals.LowMemory = false;
    rig.Tick();
    rig.Signals.LowMemory = true;
    rig.Tick();
    EXPECT_EQ(rig.Dialogs.size(), 1u);
}

// Without the setting the warning keeps to the load, whatever the pressure.
TEST(MemoryPressure, WithoutTheSettingTheWarningKeepsToTheLoad) {
    PressureRig rig("");
    rig.Tick();
    rig.Signals.LowMemory = true;
    rig.Tick();
    EXPECT_TRUE(rig.Dialogs.empty());
    rig.SetLoad(95);
    rig.Tick();
    EXPECT_EQ(rig.Dialogs.size(), 1u);
}

// Every tick's pressure goes into the history, and the English tip names it; hard-fault reads count once they have
// lasted 10 seconds.
TEST(MemoryPressure, ThePressureIsRecordedInTheHistoryAndNamedInTheTip) {
    PressureRig rig("Language=en\r\n");
    rig.Signals.PageReadCount = 0;
    for (int i = 0; i < 22; ++i) {  // 11 seconds of 200 pages a second
        rig.Tick();
        *rig.Signals.PageReadCount += 100;
    }
    const MemoryHistory& history = MemoryHistoryFeatureProbe(rig.Form->History()).Records();
    std::vector<HistoryPoint> points(MemoryHistory::kTickPoints);
    points.resize(history.CopyTicks(1, points.data(), points.size()));
    ASSERT_GE(points.size(), 22u);  // and the start-up tick's
    EXPECT_EQ(points.front().Figures.PressureLevelOf(), PressureLevel::Low);
    EXPECT_EQ(points.back().Figures.PressureLevelOf(), PressureLevel::Moderate);
    EXPECT_THAT(rig.Form->Tray().Hint(), testing::StartsWith("3.2 GB in use, pressure moderate\r\n"));

    rig.Signals.LowMemory = true;
    rig.Tick();
    points.resize(MemoryHistory::kTickPoints);
    points.resize(history.CopyTicks(1, points.data(), points.size()));
    EXPECT_EQ(points.back().Figures.PressureLevelOf(), PressureLevel::High);
    EXPECT_THAT(rig.Form->Tray().Hint(), testing::StartsWith("3.2 GB in use, pressure high\r\n"));
}
