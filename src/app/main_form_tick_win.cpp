// The refresh tick, the high-memory warning and memory trimming of the main form.
#include "app/main_form_win.h"

#include "app/foreground_win.h"
#include "memory/memory_status_win.h"
#include "memory/working_set_win.h"
#include "platform/error_report_win.h"
#include "processes/process_rec.h"
#include "resource.h"
#include "system/task_dialog_win.h"

namespace {
// Trimmed pages count as available once they are on the standby list, the changed ones only after they were written
// to the page file: a second gives that time and still reads as the answer to the user's click.
constexpr UINT kFreedReadingDelayMs = 1000;
}  // namespace

void MainForm::InitTick() {
    refreshTimer_.SetOnFire([this](SimpleTimer&) { RefreshTick(); });
    freeTimer_.SetOnFire([this](SimpleTimer&) { PeriodicFreeTick(); });
    freedTimer_.SetPeriodMs(kFreedReadingDelayMs);
    freedTimer_.SetStopOnFire(true);
    freedTimer_.SetOnFire([this](SimpleTimer&) { FreedMemoryMeasured(); });
    memoryFreer_.SetPeriod(2000);
}

void MainForm::RefreshTick() {
    const MemorySample sample = hooks_.Sample();
    const uint32_t now = hooks_.TickCount();
    const PressureReading pressure = ReadPressure(sample, now);
    view_.Show(*tray_, sample, settings_, pressure.Level);
    history_.Tick(sample, now, pressure.Level);
    alert_.Check(static_cast<int>(sample.MemoryLoad), now, settings_, *this, static_cast<int>(sample.CommitPercent()),
                 pressure);
}

// One reading of the system's signals a tick, the page reads' rate kept over the ticks.
PressureReading MainForm::ReadPressure(const MemorySample& sample, uint32_t now) {
    const PressureSignals signals = hooks_.ReadPressure();
    pageReads_.Add(now, signals.PageReadCount);
    PressureInputs inputs;
    inputs.LowMemorySignal = signals.LowMemory;
    inputs.CommitPercent = sample.CommitPercent();
    inputs.PageReadsPerSecond = pageReads_.SustainedPerSecond();
    return RatePressure(inputs);
}

void MainForm::ShowBalloon(const std::string& title, const std::string& text) {
    tray_->ShowBalloon(title, text, BalloonIconKind::Warning, 10);
}

int MainForm::ShowWarningDialog(const std::string& title,
                                const std::string& text,
                                const std::string& buttons,
                                bool& dontShowAgain) {
    TaskDialogTexts dialog;
    dialog.Caption = "Lumivex";
    dialog.Instruction = title;
    dialog.Content = text;
    dialog.ButtonList = buttons;
    dialog.VerifyText = Text(TextId::HighMemoryDontShowAgain);
    ForceForeground(Hwnd());
    const int result = hooks_.WarningDialog(dialog);
    dontShowAgain = dialog.VerifyChecked;
    // A session that ended while the dialog was open leaves nothing to trim or launch.
    return closed_ ? IDCANCEL : result;
}

// "End it" walks the road of the menu's process dialog: a system process gets that dialog, with its warning, and
// ends only from there; any other is ended at once. Either way an id that now names another process ends nothing,
// and what could not be done is told by the notification area.
void MainForm::EndProcess(const GrowingProcess& process) {
    if (IsSystemProcess(process.ExeName)) {
        history_.ShowProcessDialog(process.ProcessId, process.CreationTime, process.ExeName);
        return;
    }
    menu_.ActOnProcess(ChoiceEndProcess, ProcessIdentity{process.ProcessId, process.CreationTime, ""}, process.ExeName);
}

void MainForm::PeriodicFreeTick() {
    if (settings_.FreeEveryActive)
        FreeMemory(FreeTrigger::Periodic);
}

namespace {
// Disables a menu item for as long as it lives, and enables it again however the scope is left.
class DisabledMenuItem {
  public:
    DisabledMenuItem(HMENU menu, UINT id) : menu_(menu), id_(id) {
        if (menu_)
            EnableMenuItem(menu_, id_, MF_BYCOMMAND | MF_GRAYED);
    }
    ~DisabledMenuItem() {
        if (menu_)
            EnableMenuItem(menu_, id_, MF_BYCOMMAND | MF_ENABLED);
    }
    DisabledMenuItem(const DisabledMenuItem&) = delete;
    DisabledMenuItem& operator=(const DisabledMenuItem&) = delete;

  private:
    HMENU menu_;
    UINT id_;
};
}  // namespace

// Available memory is read just before the trim and a second after it, from a timer: the UI thread never waits.
// A free within that second joins the pending measurement and starts its second again.
void MainForm::FreeMemory(FreeTrigger trigger) {
    DisabledMenuItem busy(menu_.Handle(), IDM_FREE_MEMORY);
    freed_.Begin(trigger, hooks_.Sample());
    TrimAllWindowProcesses(hooks_.TrimProcess);
    // Without a timer (the system has none left) there is no reading to come; the free is not told of.
    if (!freedTimer_.StartTimer())
        freed_.Drop();
}

void MainForm::FreedMemoryMeasured() {
    if (closed_ || !freed_.Pending())
        return;
    const FreedMemoryNotice notice = freed_.Finish(hooks_.Sample(), UserNumberSeparators());
    LogError(notice.LogLine);
    if (!notice.Balloon.empty() && tray_)
        tray_->ShowBalloon("Lumivex", notice.Balloon, BalloonIconKind::Info, 10);
}
