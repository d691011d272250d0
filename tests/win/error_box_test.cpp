// The error box of a settings path too long for Windows: the box stays within the work area, and the path is on
// lines of its own, readable from its start.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/error_report_win.h"
#include "platform/texts.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
struct ShownBox {
    RECT Box{};
    std::wstring Text;
};

// Waits for this process's message box titled "Lumivex", reads it and presses its button.
ShownBox WatchAndClose() {
    ShownBox shown;
    for (int i = 0; i < 1000; ++i) {
        for (HWND box : WindowsOfProcess(GetCurrentProcessId(), L"#32770")) {
            if (WindowText(box) != L"Lumivex" || !IsWindowVisible(box))
                continue;
            GetWindowRect(box, &shown.Box);
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (ClassOf(child) == L"Static" && WindowText(child).size() > shown.Text.size())
                    shown.Text = WindowText(child);
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return shown;
        }
        Sleep(10);
    }
    return shown;
}
}  // namespace

TEST(ErrorBox, ASettingsPathTooLongForWindowsStaysWithinTheWorkArea) {
    std::wstring path = L"C:\\Users\\someone\\AppData\\Roaming\\";
    while (path.size() < 250)
        path += L"AVeryLongFolderNameWithoutSpaces\\";
    path += L"Lumivex.Settings";
    ASSERT_GE(path.size(), static_cast<size_t>(MAX_PATH));
    const std::string text =
        FormatText(TextId::ErrorCannotRead, {Narrow(path)}) + "\r\n\r\n" + SystemErrorText(ERROR_FILENAME_EXCED_RANGE);
    ShownBox shown;
    std::thread watcher([&] { shown = WatchAndClose(); });
    ShowErrorBox(text);
    watcher.join();
    ASSERT_FALSE(shown.Text.empty()) << "no box seen";

    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_GE(shown.Box.left, work.left);
    EXPECT_LE(shown.Box.right, work.right);
    EXPECT_GE(shown.Box.top, work.top);
    EXPECT_LE(shown.Box.bottom, work.bottom);
    // The path starts a line, and its lines read as the path.
    const size_t start = shown.Text.find(L"C:\\Users");
    ASSERT_NE(start, std::wstring::npos) << Narrow(shown.Text);
    EXPECT_EQ(shown.Text.substr(start - 2, 2), L"\r\n");
    std::wstring joined;
    for (size_t at = start; at < shown.Text.size() && joined.size() < path.size();) {
        const size_t end = std::min(shown.Text.find(L"\r\n", at), shown.Text.size());
        joined += shown.Text.substr(at, end - at);
        at = end + 2;
    }
    EXPECT_EQ(joined.substr(0, path.size()), path);
}
