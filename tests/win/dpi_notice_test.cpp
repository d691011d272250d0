// WM_DPICHANGED from anyone: every window of the program takes the system's notice of a new scale and shrugs off
// what another program posts or sends it (a number for the rectangle, a DPI no monitor has).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/main_form_win.h"
#include "history/history_window_win.h"
#include "main_form_test_util.h"
#include "options_dialog_test_util.h"
#include "platform/dpi_win.h"
#include "system/task_dialog_win.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
// Where a window is, how big, and the font of its first child that has one.
struct Shape {
    RECT Frame{};
    LONG Font = 0;
    bool operator==(const Shape& o) const { return EqualRect(&Frame, &o.Frame) && Font == o.Font; }
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.Frame.left << "," << s.Frame.top << " " << s.Frame.right - s.Frame.left << "x"
               << s.Frame.bottom - s.Frame.top << " font " << s.Font;
}

Shape ShapeOf(HWND window) {
    Shape s;
    GetWindowRect(window, &s.Frame);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0))) {
            LOGFONTW lf{};
            GetObjectW(font, sizeof lf, &lf);
            s.Font = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
            break;
        }
    }
    return s;
}

// Runs check while the window is open.
using Opener = std::function<void(const std::function<void(HWND)>& check)>;

void OpenHistory(const std::function<void(HWND)>& check) {
    auto history = std::make_unique<MemoryHistory>();
    auto growth = std::make_unique<ProcessGrowth>();
    Settings settings;
    HistoryWindow window(*history, *growth, settings);
    window.Show();
    PumpFor(50);
    check(window.Hwnd());
    window.Close();
}

void OpenMainForm(const std::function<void(HWND)>& check, bool withAboutBox) {
    TempDir dir;
    std::unique_ptr<MainForm> form = MakeForm(dir);
    if (withAboutBox)
        MainFormProbe(*form).About().Box();  // its controls on the form
    check(form->Hwnd());
}

void OpenOptions(const std::function<void(HWND)>& check) {
    OptionsFixture f;
    OptionsDialog dialog(f.Host(), f.Prompts());
    RunOptions(dialog, false, [&](OptionsDialog& d) { check(d.Hwnd()); });
}

void OpenTaskDialog(const std::function<void(HWND)>& check) {
    SetTaskDialogObserver([&](HWND dialog, bool) {
        check(dialog);
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    TaskDialogTexts texts;
    texts.Content = "Memory is high";
    texts.ButtonList = "&Free up memory\n&Close";
    TaskDialogParams params;
    params.ForceEmulation = true;
    params.Flags = kTdfAllowDialogCancellation;
    ShowTaskDialog(texts, params);
    SetTaskDialogObserver(nullptr);
}

struct Case {
    const char* Name;
    Opener Open;
    bool TakesTheRectangle;  // the main form itself is hidden and keeps its place
};

class DpiNotice : public ::testing::TestWithParam<Case> {};

const Case kWindows[] = {
    {"HistoryWindow", OpenHistory, true},
    {"MainForm", [](const auto& check) { OpenMainForm(check, false); }, false},
    {"AboutBox", [](const auto& check) { OpenMainForm(check, true); }, true},
    {"OptionsDialog", OpenOptions, true},
    {"EmulatedTaskDialog", OpenTaskDialog, true},
};
INSTANTIATE_TEST_SUITE_P(EveryWindow, DpiNotice, ::testing::ValuesIn(kWindows), [](const auto& info) {
    return std::string(info.param.Name);
});
}  // namespace

// A number posted for the rectangle was read as one (an access violation that ended the program), a DPI of 65535
// made the fonts and the graph thousands of times the size (an exception, and megabytes kept for the run), and a DPI
// of 0 shrank the history window to a dot. The window's own DPI has not changed, so none of them changes the window;
// the system's notice, with the rectangle it suggests, still moves and scales it.
TEST_P(DpiNotice, ForgedNoticesLeaveTheWindowAsItIsAndTheSystemsOneStillScalesIt) {
    GetParam().Open([&](HWND window) {
        ASSERT_TRUE(IsWindow(window));
        const UINT dpi = WindowDpi(window);
        const Shape before = ShapeOf(window);

        PostMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi * 3 / 2, dpi * 3 / 2), 0x10);
        PumpFor(20);
        EXPECT_EQ(ShapeOf(window), before) << "posted, a number for the rectangle";

        RECT readable = before.Frame;
        struct Forged {
            UINT X, Y;
        } forged[] = {{65535, 65535}, {0, 0}, {1, 1}, {95, 95}, {481, 481}, {dpi * 2, dpi}};
        for (const Forged& f : forged) {
            SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(f.X, f.Y), reinterpret_cast<LPARAM>(&readable));
            EXPECT_EQ(ShapeOf(window), before) << f.X << " x " << f.Y << " dpi";
        }
        RECT empty{before.Frame.left, before.Frame.top, before.Frame.left, before.Frame.top};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi * 3 / 2, dpi * 3 / 2), reinterpret_cast<LPARAM>(&empty));
        EXPECT_EQ(ShapeOf(window), before) << "an empty rectangle";

        if (!GetParam().TakesTheRectangle)
            return;
        const LONG width = before.Frame.right - before.Frame.left, height = before.Frame.bottom - before.Frame.top;
        RECT suggested{before.Frame.left + 8, before.Frame.top + 8, before.Frame.left + 8 + width * 3 / 2,
                       before.Frame.top + 8 + height * 3 / 2};
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi * 3 / 2, dpi * 3 / 2), reinterpret_cast<LPARAM>(&suggested));
        const Shape moved = ShapeOf(window);
        EXPECT_EQ(moved.Frame.left, suggested.left);
        EXPECT_EQ(moved.Frame.top, suggested.top);
        EXPECT_NEAR(moved.Font, before.Font * 3 / 2, 1);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&readable));
        EXPECT_EQ(ShapeOf(window), before) << "back at the first scale";
    });
}
