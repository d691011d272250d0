#include "platform/dpi_change.h"

namespace {
// Window coordinates are 16-bit quantities to much of the system.
constexpr long kCoordinateLimit = 32767;

bool Within(long value) {
    return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}
}  // namespace

// Any program may send or post the notice, with any numbers. The system's own carries one DPI for both axes within
// the scales it offers, and a readable rectangle of some size on the screen; a notice that falls short of any of
// that is at most a hint that the DPI may have changed, and the window takes the DPI the system answers for it.
DpiChangeAction DecideDpiChange(const DpiChangeFacts& f) {
    const bool dpiPlausible = f.DpiX == f.DpiY && f.DpiX >= kLowestDpi && f.DpiX <= kHighestDpi;
    const bool rectPlausible = f.RectReadable && Within(f.Left) && Within(f.Top) && Within(f.Right) &&
                               Within(f.Bottom) && f.Right > f.Left && f.Bottom > f.Top;
    if (dpiPlausible && rectPlausible)
        return {f.DpiX, true};
    return {f.WindowDpi, false};
}
