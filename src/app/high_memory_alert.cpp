#include "app/high_memory_alert.h"

#include "platform/texts.h"

namespace {
// Runs its action when the scope ends, also when an action in between throws.
template <typename F>
class Finally {
  public:
    explicit Finally(F f) : f_(f) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

  private:
    F f_;
};
template <typename F>
Finally(F) -> Finally<F>;
}  // namespace

void HighMemoryAlert::Check(int load,
                            uint32_t now,
                            Settings& settings,
                            IHighMemoryActions& actions,
                            int commitPercent,
                            PressureReading pressure) {
    // The quiet time ends when five minutes have passed since the warning. Elapsed time is taken as an unsigned
    // difference and the end is noted on every tick, so neither the 49.7-day wrap of the tick count nor a long
    // calm (when a signed difference would flip) can hold a later warning back.
    if (quietTime_ && now - (nextWarningTick_ - kQuietTimeMs) >= kQuietTimeMs)
        quietTime_ = false;
    Finally remember([&] {
        previousLoad_ = load;
        previousCommit_ = commitPercent;
        previousPressure_ = pressure.Level;
    });

    if (!settings.Warn && !settings.FreeOnHighMemory && !settings.WarnMsgBox)
        return;
    // With WarnOnPressure a high load alone (much of it cache) warns of nothing; memory that is short does.
    const bool physical = settings.WarnOnPressure
                              ? previousPressure_ != PressureLevel::High && pressure.Level == PressureLevel::High
                              : previousLoad_ < settings.RedPercent && settings.RedPercent <= load;
    const int commitRed = settings.CommitRedPercent;
    const bool commit = commitRed > 0 && previousCommit_ < commitRed && commitRed <= commitPercent;
    if (!physical && !commit)
        return;
    // A crossing inside the quiet time is dropped for good.
    if (quietTime_)
        return;
    quietTime_ = true;
    nextWarningTick_ = now + kQuietTimeMs;
    if (!physical)
        Warn(commitPercent, Cause::Commit, PressureReason::None, settings, actions);
    else if (settings.WarnOnPressure)
        Warn(load, Cause::Pressure, pressure.Reason, settings, actions);
    else
        Warn(load, Cause::Load, PressureReason::None, settings, actions);
}

// A full commit charge is not eased by trimming working sets (that only moves pages to the page file): its warning,
// and that of a pressure the commit charge makes, trims nothing by itself and keeps the choice. The pressure's
// warning says why memory is short before what to do.
void HighMemoryAlert::Warn(int percent,
                           Cause cause,
                           PressureReason why,
                           Settings& settings,
                           IHighMemoryActions& actions) {
    const bool commit = cause == Cause::Commit || why == PressureReason::CommitCharge;
    const bool trimmed = settings.FreeOnHighMemory && !commit;
    if (trimmed)
        actions.TrimMemory(FreeTrigger::HighMemory);
    std::string message = Text(commit    ? TextId::CommitHighContent
                               : trimmed ? TextId::HighMemoryTrimmed
                                         : TextId::HighMemoryClose);
    if (cause == Cause::Pressure && !commit)
        message = Text(TextId::PressureHighContent) + ("\n" + message);
    const std::string title = cause == Cause::Pressure ? Text(TextId::PressureHighTitle)
                                                       : FormatText(cause == Cause::Commit ? TextId::CommitHighTitle
                                                                                           : TextId::HighMemoryTitle,
                                                                    {std::to_string(percent)});
    GrowingProcess grower;
    const bool named = actions.FindGrower(grower);
    if (named)
        message += "\n" + FormatText(TextId::HighMemoryGrower, {grower.ExeName, grower.GrowthText});
    if (settings.Warn)
        actions.ShowBalloon(title, message);

    if (settings.WarnMsgBox && !warningDialogOpen_) {
        // The dialog runs its own message loop: ticks go on meanwhile, but none opens a second dialog.
        warningDialogOpen_ = true;
        Finally closed([this] { warningDialogOpen_ = false; });
        bool dontShowAgain = false;
        const WarningButtons buttons = WarningButtonsFor(trimmed, named);
        const int result = actions.ShowWarningDialog(title, message, buttons.List, dontShowAgain);
        if (result == buttons.FreeMemory)
            actions.TrimMemory(FreeTrigger::Warning);
        if (result == buttons.TaskManager)
            actions.LaunchTaskManager();
        if (result == buttons.EndProcess)
            actions.EndProcess(grower);
        if (dontShowAgain)
            settings.WarnMsgBox = false;
    }
}

// The buttons of the warning and the results that stand for each (100 + its index; -1 for none). "End it" is
// never first, so Enter never ends a process.
WarningButtons WarningButtonsFor(bool trimmed, bool namedGrower) {
    WarningButtons b;
    b.List = Text(trimmed ? TextId::HighMemoryOkButton : TextId::HighMemoryChoiceButtons);
    if (!trimmed) {
        b.FreeMemory = 100;
        b.TaskManager = 101;
    }
    if (namedGrower) {
        const std::string end = Text(TextId::HighMemoryEndButton);
        if (trimmed) {
            b.List += "\n" + end;
            b.EndProcess = 101;
        } else {
            // Before "Close", which stays last.
            const size_t close = b.List.rfind('\n');
            b.List.insert(close, "\n" + end);
            b.EndProcess = 102;
        }
    }
    return b;
}
