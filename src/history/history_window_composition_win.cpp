// The memory history window's second view: what physical memory is made of, in place of the graph and the growers.
#include "history/history_window_win.h"

#include <memory>
#include <vector>

namespace {
constexpr UINT kReadPeriodMs = 1000;
}  // namespace

// The panel is made the first time the view is shown in an opening; its figures are read at once and then once a
// second, only while it is shown.
void HistoryWindow::ToggleComposition() {
    if (!composition_) {
        composition_ = std::make_unique<CompositionPanel>(Hwnd(), [this](CompositionReadings& readings) {
            if (ReadComposition)
                ReadComposition(readings);
        });
        Layout();
    }
    const bool show = !composition_->Shown();
    std::vector<HWND> history(spans_.begin(), spans_.end());
    history.insert(history.end(), {hover_, heading_, copy_});
    history.insert(history.end(), legend_.begin(), legend_.end());
    if (show) {
        history.insert(history.end(), rows_.begin(), rows_.end());
        history.push_back(none_);
    }
    for (HWND h : history)
        ShowWindow(h, show ? SW_HIDE : SW_SHOWNA);
    composition_->SetShown(show);
    if (show) {
        SetTimer(Hwnd(), kCompositionTimer, kReadPeriodMs, nullptr);
    } else {
        KillTimer(Hwnd(), kCompositionTimer);
        Reload(view_.Span());  // the growers' rows as they are now
    }
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void HistoryWindow::PaintComposition(HDC dc) {
    composition_->Paint(dc, CompositionColorsOf());
}

// The parts in the graph's colours: in use as the load's line, modified as the commit's, standby as the load's band;
// in high contrast only the user's colours.
CompositionColors HistoryWindow::CompositionColorsOf() const {
    CompositionColors c;
    if (look_ == Look::HighContrast) {
        const uint32_t window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
        c.Window = window;
        c.Text = c.Frame = text;
        c.Parts = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_GRAYTEXT), window,
                   text};
        c.Compressed = GetSysColor(COLOR_HIGHLIGHTTEXT);
        return c;
    }
    c.Window = colors_.Window;
    c.Text = colors_.Text;
    c.Frame = palette_.Marker;
    c.Parts = {palette_.LoadLine, palette_.CommitLine, palette_.LoadBand, colors_.Window, palette_.Marker};
    c.Compressed = colors_.Window;
    return c;
}

// The window closed: its children went with it, and with the panel go the figures and, through CompositionClosed,
// whatever read them.
void HistoryWindow::CloseComposition() {
    composition_.reset();
    if (CompositionClosed)
        CompositionClosed();
}
