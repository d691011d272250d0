#pragma once

#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <functional>
#include <optional>

#include "platform/place_near_taskbar_win.h"
#include "system/task_dialog_win.h"

namespace WinTest {

// A window of the taskbar's class ("Shell_TrayWnd") standing in for the taskbar while it lives; by default along
// the bottom edge of the screen.
class StandInTaskbar {
  public:
    explicit StandInTaskbar(std::optional<RECT> place = std::nullopt) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Shell_TrayWnd";
        RegisterClassW(&wc);  // once per test program; later calls fail harmlessly
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        const RECT r = place.value_or(RECT{0, sh - 40, sw, sh});
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }
    ~StandInTaskbar() { DestroyWindow(window_); }
    StandInTaskbar(const StandInTaskbar&) = delete;
    StandInTaskbar& operator=(const StandInTaskbar&) = delete;
    HWND Hwnd() const { return window_; }

  private:
    HWND window_ = nullptr;
};

// Where the top-left corner of a window of this size goes by the taskbar (PlaceNearTaskbar's place); far off the
// screen when the taskbar's edge is unknown.
inline POINT CornerNearTaskbar(const RECT& window) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::optional<ScreenPoint> place =
        PositionNearTaskbar(CurrentTaskbarEdge(), {work.left, work.top, work.right, work.bottom},
                            window.right - window.left, window.bottom - window.top);
    return place ? POINT{place->X, place->Y} : POINT{INT_MIN, INT_MIN};
}

// The task dialog `show` opens: where it stands a moment after it came up (once the system is done placing it);
// it is then closed with OK. An empty rectangle when no dialog came up.
struct ShownTaskDialog {
    HWND Hwnd = nullptr;
    bool Native = false;
    RECT Rect{};
};
inline ShownTaskDialog& LastTaskDialog() {
    static ShownTaskDialog shown;
    return shown;
}
inline void CALLBACK NoteTaskDialogAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    ShownTaskDialog& d = LastTaskDialog();
    GetWindowRect(d.Hwnd, &d.Rect);
    if (d.Native)
        PostMessageW(d.Hwnd, TDM_CLICK_BUTTON, IDOK, 0);
    else
        PostMessageW(GetDlgItem(d.Hwnd, IDOK), BM_CLICK, 0, 0);
}
inline ShownTaskDialog TaskDialogShownBy(const std::function<void()>& show) {
    LastTaskDialog() = {};
    SetTaskDialogObserver([](HWND dialog, bool native) {
        LastTaskDialog().Hwnd = dialog;
        LastTaskDialog().Native = native;
        SetTimer(nullptr, 0, 200, NoteTaskDialogAndClose);
    });
    show();
    SetTaskDialogObserver(nullptr);
    return LastTaskDialog();
}

}  // namespace WinTest
