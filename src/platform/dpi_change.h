#pragma once

// The scales Windows gives a monitor: 100 % to 500 %.
constexpr unsigned kLowestDpi = 96;
constexpr unsigned kHighestDpi = 480;

// What a window knows when it is told of a new DPI (WM_DPICHANGED).
struct DpiChangeFacts {
    unsigned DpiX = 0, DpiY = 0;  // as the notice says
    bool RectReadable = false;    // the suggested rectangle lies where the system puts one
    long Left = 0, Top = 0, Right = 0, Bottom = 0;
    unsigned WindowDpi = 0;  // the window's DPI as the system answers it
};

struct DpiChangeAction {
    unsigned Dpi = 0;
    bool TakeRect = false;  // move to the suggested rectangle
};

// The DPI a window takes on such a notice, and whether it takes the suggested rectangle.
DpiChangeAction DecideDpiChange(const DpiChangeFacts& facts);
