// The rule a window follows on a notice of a new DPI: the system's notice is taken as it stands; anything else only
// makes the window take the DPI the system answers for it, where it is.
#include "platform/dpi_change.h"

#include <gtest/gtest.h>

TEST(DpiChange, OnlyAPlausibleNoticeWithAReadableRectangleIsTakenAsItStands) {
    const unsigned own = 120;  // what the system answers for the window
    struct Case {
        const char* What;
        unsigned X, Y;
        bool Readable;
        long Left, Top, Right, Bottom;
        unsigned Dpi;
        bool TakeRect;
    } cases[] = {
        {"the system's, 150 %", 144, 144, true, 10, 20, 550, 620, 144, true},
        {"the lowest scale", 96, 96, true, -1920, 0, -1000, 700, 96, true},
        {"the highest scale", 480, 480, true, 0, 0, 2400, 3000, 480, true},
        {"posted: no rectangle to read", 144, 144, false, 0, 0, 0, 0, own, false},
        {"no DPI at all", 0, 0, true, 10, 20, 550, 620, own, false},
        {"below 100 %", 95, 95, true, 10, 20, 550, 620, own, false},
        {"above 500 %", 481, 481, true, 10, 20, 550, 620, own, false},
        {"the largest number", 65535, 65535, true, 10, 20, 550, 620, own, false},
        {"two DPIs", 144, 96, true, 10, 20, 550, 620, own, false},
        {"an empty rectangle", 144, 144, true, 10, 20, 10, 20, own, false},
        {"a turned rectangle", 144, 144, true, 550, 620, 10, 20, own, false},
        {"off every screen", 144, 144, true, 10, 20, 40000, 620, own, false},
        {"far to the left", 144, 144, true, -40000, 20, 550, 620, own, false},
    };
    for (const Case& c : cases) {
        DpiChangeFacts facts;
        facts.DpiX = c.X;
        facts.DpiY = c.Y;
        facts.RectReadable = c.Readable;
        facts.Left = c.Left;
        facts.Top = c.Top;
        facts.Right = c.Right;
        facts.Bottom = c.Bottom;
        facts.WindowDpi = own;
        const DpiChangeAction action = DecideDpiChange(facts);
        EXPECT_EQ(action.Dpi, c.Dpi) << c.What;
        EXPECT_EQ(action.TakeRect, c.TakeRect) << c.What;
    }
}
