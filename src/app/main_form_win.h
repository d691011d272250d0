#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/about_controller_win.h"
#include "app/high_memory_alert.h"
#include "app/system_hooks_win.h"
#include "app/tray_icon_view_win.h"
#include "app/tray_menu_win.h"
#include "history/memory_history_feature_win.h"
#include "memory/page_read_rate.h"
#include "memory/pressure_signal_reader_win.h"
#include "memory/ram_optimization_win.h"
#include "options/options_dialog_win.h"
#include "platform/simple_timer_win.h"
#include "platform/unique_handle_win.h"
#include "platform/window_win.h"
#include "processes/process_snapshot_win.h"
#include "settings/settings.h"
#include "system/hot_key_manager_win.h"
#include "system/monitor_off_win.h"
#include "tray/tray_icon_win.h"

// The program's one form: hidden, without a taskbar button, owner of every long-lived object; it is only ever
// seen as the About box. It starts the program and ends it (also when the session ends, from any modal state) and
// hands each message to the part it belongs to: the tray menu, the About box, the tray icon's view.
class MainForm : public Window, private ITrayMenuOwner, private IHighMemoryActions {
  public:
    explicit MainForm(SystemHooks hooks = {});
    ~MainForm() override;

    // Creates the hidden window and runs the start-up sequence.
    bool Create();
    // "退出": asks whether the form may close (saving the settings), releases everything and ends the loop.
    void Quit();
    // Quit, or the session ended: the form is gone and the program's message loop ends.
    bool Closed() const { return closed_; }

    // The refresh tick: picture, hint and the high-memory warning (main_form_tick_win.cpp).
    void RefreshTick();
    // What the benchmarks set up and measure.
    Settings& CurrentSettings() { return settings_; }
    TrayIcon& Tray() { return *tray_; }
    TrayMenu& Menu() { return menu_; }
    SimpleTimer& RefreshTimer() { return refreshTimer_; }
    MemoryFreer& Freer() { return memoryFreer_; }
    MemoryHistoryFeature& History() { return history_; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    friend class MainFormProbe;  // the tests' way in
    void FormCreate();
    void StartupStep(const char* step) const;
    bool FormCloseQuery();
    void FormClose();
    // Log-off, shut-down and the uninstaller (WM_QUERYENDSESSION, WM_ENDSESSION), from any modal state.
    bool QueryEndSession();
    void EndSession();
    void SessionEndCancelled();
    void OnCommand(UINT id);

    void LoadOptions();
    // Writes the whole record; a key that cannot be written is reported as "Unable to write to <path>".
    bool SaveSettingsFile();
    void InitSettings();
    // The language of the settings for every text from now on: the tray menu and the About box at once, the hint
    // with the next tick.
    void ApplyLanguage();
    void ApplyFontColor();
    void InitDefaultMenu() { menu_.ShowDefaultItem(); }

    // Tray notices (main_form_tray_win.cpp).
    void CreateTray();
    void SecondInstanceNotice();
    void StartupNotice(WPARAM firstRun);

    // The tick's side (main_form_tick_win.cpp).
    void InitTick();
    void PeriodicFreeTick();
    // "内存清理": trims every program with a top-level window; the menu item is disabled meanwhile. A second later
    // FreedMemoryMeasured tells what it freed.
    void FreeMemory(FreeTrigger trigger);
    // The reading a second after the last free: the log's line, and for the user's frees a balloon.
    void FreedMemoryMeasured();
    // What the high-memory warning does.
    void TrimMemory(FreeTrigger trigger) override { FreeMemory(trigger); }
    void ShowBalloon(const std::string& title, const std::string& text) override;
    int ShowWarningDialog(const std::string& title,
                          const std::string& text,
                          const std::string& buttons,
                          bool& dontShowAgain) override;
    void LaunchTaskManager() override { OpenTaskManager(); }
    bool FindGrower(GrowingProcess& grower) override { return history_.FindGrower(grower); }
    void EndProcess(const GrowingProcess& process) override;

    // The memory history's way to the processes, the look and the process dialog (main_form_win.cpp).
    MemoryHistoryFeature::Sources HistorySources();

    // What the tray menu asks.
    bool FormClosed() const override { return closed_; }
    void TextColorChosen() override { ApplyFontColor(); }

    // System actions (main_form_actions_win.cpp).
    void InitSystemActions();
    void OpenTaskManager();
    void TrayDblClick();
    // WM_WTSSESSION_CHANGE: the display goes off on lock when "SwitchOffMonitorOnLock" is set.
    void SessionChange(WPARAM code);

    // Options dialog, themes and the global hot key (main_form_options_win.cpp).
    void ShowSettings(bool themePage);
    void OnSettingsStored();
    void OnSettingsApplied();
    void ApplyHotKey();
    void HotKeyPressed(HotKeyValue hotKey, WORD index);
    std::wstring ThemesFolder() const;

    // Display changes (main_form_display_win.cpp).
    void DisplayChanged();
    void SettingChange(LPARAM lParam);
    bool FollowTaskbarMode();
    bool LoadFirstRunTheme(int index);
    void ApplyDefaultTheme();

    // The memory pressure of a tick from the system's readings (main_form_tick_win.cpp).
    PressureReading ReadPressure(const MemorySample& sample, uint32_t now);

    PressureSignalReader pressureReader_;  // before the hooks, whose default reaches it
    PageReadRate pageReads_;
    SystemHooks hooks_;
    std::function<void(const std::string&)> previousErrorReporter_;
    std::wstring programFolder_;
    std::wstring settingsPath_;
    bool portableMode_ = false;
    bool firstRun_ = false;
    Settings fileSettings_;             // the record as the settings file held it when last read or saved
    bool fileHasEveryKey_ = false;      // the file held every key a save writes when last read or saved
    std::wstring damagedSettingsCopy_;  // where a settings file read only in part was kept at start
    bool settingsRestored_ = false;     // a cut-off save was restored at start from its whole copy
    bool settingsReadable_ = true;      // false: the file existed but could not be read at start
    bool closed_ = false;
    bool savedForSessionEnd_ = false;  // the question before the end of the session saved the settings
    Settings settings_;
    HighMemoryAlert alert_;  // PreviousLoad, NextWarningTick, WarningDialogOpen
    bool sessionRegistered_ = false;

    UniqueIcon programIcon_;
    std::unique_ptr<TrayIcon> tray_;
    TrayMenu menu_{*this, settings_, hooks_};
    TrayIconView view_{hooks_};
    AboutController about_{settings_, hooks_.Launchers};
    SimpleTimer refreshTimer_;
    SimpleTimer freeTimer_;
    SimpleTimer freedTimer_;  // one shot, a second after the last free: its measurement
    FreedMemoryMeasurement freed_;
    MonitorOffSequence monitorOff_;
    HotKeyManager hotKeyManager_;
    OptionsDialog* optionsDialog_ = nullptr;  // the open options dialog, or null
    MemoryFreer memoryFreer_;

    MemoryHistoryFeature history_{settings_, HistorySources()};
};

// Runs the program's message loop until WM_QUIT or the form's end; the exit code.
int RunMessageLoop(const MainForm& form);
