// The memory history window's composition view, through the feature that owns it: the figures it shows from staged
// readings with their meanings, how often they are read, its colours, the figures Wine does not give, pdh.dll only
// while the window is open, and its rows at 100, 150 and 200 %.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "history_window_probe.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "processes/process_snapshot_win.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
constexpr uint64_t kGiB = 1ull << 30;

struct EnglishScope {
    EnglishScope() { SetLanguage(Language::English); }
    ~EnglishScope() { SetLanguage(Language::Chinese); }
};

// A 16 GiB machine as Windows 11 reads it (15.8 GiB managed), with a Memory Compression process of 1 GiB.
struct Rig {
    Settings Options;
    CompositionReadings Staged;
    bool Stage = true;
    bool Compression = true;
    int Reads = 0;
    bool Contrast = false;
    MemoryHistoryFeature Feature{Options, Sources()};

    Rig() {
        Staged.PhysicalTotal = 15 * kGiB + 8 * kGiB / 10;
        Staged.Available = 8 * kGiB + 8 * kGiB / 10;
        Staged.Modified = kGiB;
        Staged.Standby = 7 * kGiB;
        Staged.Free = kGiB + 8 * kGiB / 10;
        Staged.CommitTotal = 9 * kGiB;
        Staged.CommitLimit = 20 * kGiB;
        Staged.CommitPeak = 12 * kGiB;
        Staged.PagedPool = kGiB / 2;
        Staged.NonPagedPool = kGiB / 4;
        Staged.SystemCache = 8 * kGiB;
        Staged.Installed = 16 * kGiB;
    }
    MemoryHistoryFeature::Sources Sources() {
        MemoryHistoryFeature::Sources s;
        s.ReadProcesses = [this](const std::function<void(const SystemProcessEntryView&)>& visit) {
            if (Compression)
                visit(SystemProcessEntryView{1234, 4, 30, 8, kGiB, 4096, 7, 0, L"Memory Compression"});
            visit(SystemProcessEntryView{2000, 4, 3, 8, 2 * kGiB, kGiB, 7, 1, L"app.exe"});
            return true;
        };
        s.HighContrast = [this] { return Contrast; };
        s.ReadComposition = [this](CompositionReadings& r) {
            ++Reads;
            if (Stage)
                r = Staged;
        };
        return s;
    }
    HistoryWindowProbe Probe() { return HistoryWindowProbe(*MemoryHistoryFeatureProbe(Feature).Window()); }
    void ShowComposition() {
        Feature.ShowWindow();
        Probe().ClickComposition();
    }
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const auto& row : Probe().CompositionRows())
            rows.push_back(row.Label + L": " + row.Value);
        return rows;
    }
};

std::wstring Find(const std::vector<std::wstring>& rows, const std::wstring& label) {
    for (const std::wstring& row : rows)
        if (row.rfind(label + L": ", 0) == 0)
            return row.substr(label.size() + 2);
    return L"(absent)";
}
}  // namespace

// One click shows the composition: every figure and its meaning; the graph's controls are hidden meanwhile and back
// with the second click. The figures are read when the view is shown, then once a second, never while the history
// is shown or the window is closed.
TEST(CompositionView, ShowsTheStagedFiguresWithTheirMeaningsAndReadsOnlyWhileShown) {
    EnglishScope english;
    Rig rig;
    rig.Feature.ShowWindow();
    rig.Feature.Tick(MemorySample{}, 1000);
    EXPECT_EQ(rig.Reads, 0);
    HistoryWindowProbe probe = rig.Probe();
    probe.ClickComposition();
    ASSERT_TRUE(probe.CompositionShown())
        << MemoryHistoryFeatureProbe(rig.Feature).Window()->IsOpen() << " " << rig.Reads << " "
        << GetDlgCtrlID(probe.CompositionButton()) << " " << probe.CompositionButton();
    EXPECT_EQ(rig.Reads, 1);
    EXPECT_FALSE(IsWindowVisible(probe.Copy()));
    EXPECT_FALSE(IsWindowVisible(probe.Span(HistorySpan::Hour)));
    const std::vector<std::wstring> expected = {
        L"In use: 6 GB",       L"Compressed: 1024 MB",    L"Modified: 1024 MB",   L"Standby: 7 GB",
        L"Free: 1.8 GB",       L"Committed: 9 GB",        L"Commit limit: 20 GB", L"Peak: 12 GB",
        L"Paged pool: 512 MB", L"Non-paged pool: 256 MB", L"System cache: 8 GB",  L"Hardware reserved: 205 MB",
        L"Installed: 16 GB"};
    EXPECT_EQ(rig.Rows(), expected);
    for (const auto& row : probe.CompositionRows()) {
        if (row.Label == L"Standby") {
            EXPECT_EQ(row.Meaning, L"Cached data that Windows gives back to programs as soon as they need it.");
        }
        if (row.Label == L"Compressed") {
            EXPECT_NE(row.Meaning.find(L"working set of the Memory Compression process"), std::wstring::npos);
        }
        EXPECT_GT(row.Meaning.size(), 20u) << row.Label;
    }

    // A switch back and forth or the timer within the second reads nothing new; the timer a second later does.
    HWND h = MemoryHistoryFeatureProbe(rig.Feature).Window()->Hwnd();
    probe.ClickComposition();
    EXPECT_TRUE(IsWindowVisible(probe.Copy()));
    probe.ClickComposition();
    SendMessageW(h, WM_TIMER, 1, 0);
    EXPECT_EQ(rig.Reads, 1);
    rig.Staged.Standby.reset();
    rig.Compression = false;
    Sleep(1000);
    SendMessageW(h, WM_TIMER, 1, 0);
    EXPECT_EQ(rig.Reads, 2);
    EXPECT_EQ(Find(rig.Rows(), L"Standby"), L"Not available");
    EXPECT_EQ(Find(rig.Rows(), L"Compressed"), L"(absent)");
    EXPECT_EQ(Find(rig.Rows(), L"Modified"), L"1024 MB");

    rig.Feature.CloseWindow();
    const int reads = rig.Reads;
    PumpFor(1100);
    EXPECT_EQ(rig.Reads, reads);
}

// The bar in the graph's colours: in use on the left in the load's colour, light or dark; in high contrast only the
// user's colours.
TEST(CompositionView, TheBarTakesTheLookAndHighContrast) {
    ScopedPersonalizeValue apps(L"AppsUseLightTheme", DWORD{1});
    Rig rig;
    rig.ShowComposition();
    HWND h = MemoryHistoryFeatureProbe(rig.Feature).Window()->Hwnd();
    const RECT bar = rig.Probe().CompositionBar();
    auto pixels = [&] {
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        WindowDc dc(h);
        std::vector<COLORREF> row;
        for (int x = bar.left; x < bar.right; ++x)
            row.push_back(GetPixel(dc.Get(), x, (bar.top + bar.bottom) / 2));
        return row;
    };
    const std::vector<COLORREF> light = pixels();
    EXPECT_EQ(light[4], GraphPalette().LoadLine);
    rig.Contrast = true;
    SendMessageW(h, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    const COLORREF allowed[] = {GetSysColor(COLOR_WINDOW),   GetSysColor(COLOR_WINDOWTEXT),
                                GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_HIGHLIGHT),
                                GetSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    const std::vector<COLORREF> high = pixels();
    EXPECT_EQ(high[4], GetSysColor(COLOR_HIGHLIGHT));
    for (COLORREF c : high)
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), c), std::end(allowed)) << std::hex << c;
    rig.Feature.CloseWindow();
}

// Wine's own answers: the performance information and the installed memory, none of the memory counters and no
// Memory Compression process. pdh.dll is loaded only while the window shows the composition and gone when it closes.
TEST(CompositionView, WinesFiguresShowWhatItGivesAndTheRestNotAvailable) {
    EnglishScope english;
    Settings options;
    SystemProcessReader reader;
    MemoryHistoryFeature::Sources sources;
    sources.ReadProcesses = [&reader](const std::function<void(const SystemProcessEntryView&)>& visit) {
        return reader.Read(visit);
    };
    MemoryHistoryFeature feature(options, sources);
    ASSERT_EQ(GetModuleHandleW(L"pdh.dll"), nullptr);
    feature.ShowWindow();
    HistoryWindowProbe probe(*MemoryHistoryFeatureProbe(feature).Window());
    probe.ClickComposition();
    ASSERT_TRUE(probe.CompositionShown()) << MemoryHistoryFeatureProbe(feature).Window()->IsOpen();
    EXPECT_NE(GetModuleHandleW(L"pdh.dll"), nullptr);
    std::vector<std::wstring> rows;
    for (const auto& row : probe.CompositionRows())
        rows.push_back(row.Label + L": " + row.Value);
    // Wine gives 0 for the commit's peak, the kernel pools and the system cache.
    for (const wchar_t* missing :
         {L"In use", L"Modified", L"Standby", L"Free", L"Peak", L"Paged pool", L"Non-paged pool", L"System cache"})
        EXPECT_EQ(Find(rows, missing), L"Not available") << missing;
    EXPECT_EQ(Find(rows, L"Compressed"), L"(absent)");
    for (const wchar_t* given : {L"Committed", L"Commit limit", L"Installed"}) {
        const std::wstring value = Find(rows, given);
        EXPECT_TRUE(value != L"Not available" && value != L"(absent)" && value.find(L"B") != std::wstring::npos)
            << Narrow(std::wstring(given) + L": " + value);
    }
    feature.CloseWindow();
    EXPECT_EQ(GetModuleHandleW(L"pdh.dll"), nullptr);
}

namespace {
constexpr char kCompositionDpiVariable[] = "LUMIVEX_COMPOSITION_DPI";
}  // namespace

// Runs in the test program started again at a dpi: every row's label and figure, in both languages, lie inside the
// window, below the bar and clear of each other, each as large as its text in the window's font.
TEST(CompositionViewAtDpi, RowsFitTheWindow) {
    const char* wanted = std::getenv(kCompositionDpiVariable);
    if (!wanted)
        GTEST_SKIP() << "run by CompositionViewScale at a chosen dpi";
    for (Language language : {Language::English, Language::Chinese}) {
        SetLanguage(language);
        Rig rig;
        rig.Staged.Standby.reset();
        rig.ShowComposition();
        HistoryWindowProbe probe = rig.Probe();
        ASSERT_EQ(probe.Dpi(), static_cast<UINT>(std::atoi(wanted)));
        HWND h = MemoryHistoryFeatureProbe(rig.Feature).Window()->Hwnd();
        RECT client{};
        GetClientRect(h, &client);
        const RECT bar = probe.CompositionBar();
        WindowDc dc(h);
        SelectGuard font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(probe.Copy(), WM_GETFONT, 0, 0)));
        const auto rows = probe.CompositionRows();
        EXPECT_EQ(rows.size(), 13u);
        LONG below = bar.bottom;
        for (const auto& row : rows) {
            for (HWND part : {row.LabelWindow, row.ValueWindow}) {
                RECT r{}, text{0, 0, 0, 0};
                GetWindowRect(part, &r);
                MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
                const std::wstring shown = part == row.LabelWindow ? row.Label : row.Value;
                DrawTextW(dc.Get(), shown.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                EXPECT_GE(r.right - r.left, text.right) << Narrow(shown);
                EXPECT_GE(r.bottom - r.top, text.bottom) << Narrow(shown);
                EXPECT_TRUE(r.left >= 0 && r.right <= client.right && r.bottom <= client.bottom) << Narrow(shown);
                EXPECT_GE(r.top, below) << Narrow(shown);
            }
            RECT label{};
            GetWindowRect(row.LabelWindow, &label);
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&label), 2);
            below = label.bottom;
        }
        rig.Feature.CloseWindow();
    }
    SetLanguage(Language::Chinese);
}

TEST(CompositionViewScale, RowsFitAt96144And192Dpi) {
    if (std::getenv(kCompositionDpiVariable))
        GTEST_SKIP() << "this run is the one started for a dpi";
    for (DWORD dpi : {96u, 144u, 192u})
        EXPECT_EQ(RunAtDpi(dpi, kCompositionDpiVariable, L"CompositionViewAtDpi.*"), 0u)
            << dpi << " dpi (the child's output above tells where)";
}
