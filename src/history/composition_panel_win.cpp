#include "history/composition_panel_win.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "memory/memory_status_win.h"
#include "platform/common_controls_win.h"
#include "platform/dpi_win.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "platform/window_win.h"

namespace {
// The layout at 96 dpi, from the panel's top: the bar, the rows, and the hint under them.
constexpr int kBarTop = 4, kBarHeight = 24, kRowsTop = 40, kRowStep = 24, kRowHeight = 20, kSwatch = 10;
constexpr int kLabelWidth = 200, kHintGap = 6, kHintHeight = 40, kTipWidth = 300;
constexpr DWORD kReadPeriodMs = 1000;

HWND Static(HWND parent, DWORD style) {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX | style, 0, 0, 0, 0, parent, nullptr,
                           ProgramInstance(), nullptr);
}

void Fill(HDC dc, const RECT& r, uint32_t color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Hatch(HDC dc, const RECT& r, uint32_t lines, uint32_t background) {
    UniqueBrush hatch(CreateHatchBrush(HS_BDIAGONAL, lines));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, background);
    FillRect(dc, &r, hatch.Get());
}
}  // namespace

// The controls are made now, hidden and empty, and take their texts at the first reading; the tooltip tells each
// row's meaning over its label and its figure.
CompositionPanel::CompositionPanel(HWND parent, std::function<void(CompositionReadings&)> read)
    : parent_(parent), read_(std::move(read)) {
    figures_.fill(-1);
    CommonControls();
    tooltip_.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                                   0, 0, 0, parent, nullptr, ProgramInstance(), nullptr));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    for (size_t i = 0; i < kCompositionFigures; ++i) {
        labels_[i] = Static(parent, SS_NOTIFY | SS_LEFT);
        values_[i] = Static(parent, SS_NOTIFY | SS_RIGHT);
        for (HWND h : {labels_[i], values_[i]}) {
            if (font)
                SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = parent;
            tool.uId = reinterpret_cast<UINT_PTR>(h);
            tool.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(tooltip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    hint_ = Static(parent, SS_LEFT);
    SetWindowTextW(hint_, Widen(Text(TextId::CompositionHint)).c_str());
}

void CompositionPanel::SetShown(bool shown) {
    shown_ = shown;
    if (shown)
        Refresh();
    for (size_t i = 0; i < kCompositionFigures; ++i) {
        const int show = shown && i < composition_.RowCount() ? SW_SHOWNA : SW_HIDE;
        ShowWindow(labels_[i], show);
        ShowWindow(values_[i], show);
    }
    ShowWindow(hint_, shown ? SW_SHOWNA : SW_HIDE);
}

void CompositionPanel::Lay(UINT dpi, int left, int top, int right) {
    dpi_ = dpi;
    auto s = [dpi](int v) { return ScaleForDpi(v, dpi); };
    bar_ = {left, top + s(kBarTop), right, top + s(kBarTop + kBarHeight)};
    const int labelLeft = left + s(kSwatch + 6), valueLeft = left + s(kLabelWidth);
    for (size_t i = 0; i < kCompositionFigures; ++i) {
        const int y = top + s(kRowsTop + static_cast<int>(i) * kRowStep);
        MoveWindow(labels_[i], labelLeft, y, valueLeft - labelLeft, s(kRowHeight), FALSE);
        MoveWindow(values_[i], valueLeft, y, right - valueLeft, s(kRowHeight), FALSE);
    }
    const int hintTop = top + s(kRowsTop + static_cast<int>(kCompositionFigures) * kRowStep + kHintGap);
    MoveWindow(hint_, left, hintTop, right - left, s(kHintHeight), FALSE);
    SendMessageW(tooltip_.Get(), TTM_SETMAXTIPWIDTH, 0, s(kTipWidth));
}

// The figures are read at most once a second: the window's timer and a switch to this view both come here.
void CompositionPanel::Refresh() {
    const DWORD now = GetTickCount();
    if (readOnce_ && now - lastRead_ < kReadPeriodMs)
        return;
    readOnce_ = true;
    lastRead_ = now;
    readings_ = CompositionReadings{};
    if (read_)
        read_(readings_);
    composition_.Update(readings_);
    ShowRows();
    InvalidateRect(parent_, &bar_, FALSE);
}

// A position's label and meaning change only when another figure comes to it (the compressed row comes or goes).
void CompositionPanel::ShowRows() {
    const NumberSeparators separators = UserNumberSeparators();
    for (size_t i = 0; i < kCompositionFigures; ++i) {
        const bool present = i < composition_.RowCount();
        if (present) {
            const CompositionRow& row = composition_.Row(i);
            if (figures_[i] != static_cast<int>(row.Figure)) {
                figures_[i] = static_cast<int>(row.Figure);
                SetWindowTextW(labels_[i], Widen(Text(MemoryComposition::Label(row.Figure))).c_str());
                std::wstring meaning = Widen(Text(MemoryComposition::Meaning(row.Figure)));
                for (HWND h : {labels_[i], values_[i]}) {
                    TOOLINFOW tool{};
                    tool.cbSize = sizeof tool;
                    tool.hwnd = parent_;
                    tool.uId = reinterpret_cast<UINT_PTR>(h);
                    tool.lpszText = meaning.data();
                    SendMessageW(tooltip_.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
                }
            }
            SetWindowTextW(values_[i], Widen(MemoryComposition::ValueText(row, separators)).c_str());
        }
        const int show = shown_ && present ? SW_SHOWNA : SW_HIDE;
        ShowWindow(labels_[i], show);
        ShowWindow(values_[i], show);
    }
}

// The bar's parts left to right at their shares, the compressed part hatched at the right end of in use, the part
// not known hatched in the text's colour; then a swatch beside each row that stands for a part.
void CompositionPanel::Paint(HDC dc, const CompositionColors& colors) const {
    if (!shown_)
        return;
    Fill(dc, bar_, colors.Window);
    const int width = bar_.right - bar_.left;
    double start = 0;
    for (size_t i = 0; i < composition_.SegmentCount(); ++i) {
        const CompositionSegment& segment = composition_.Segment(i);
        const bool last = i + 1 == composition_.SegmentCount();
        RECT r{bar_.left + static_cast<int>(std::lround(start * width)), bar_.top,
               last ? bar_.right : bar_.left + static_cast<int>(std::lround((start + segment.Share) * width)),
               bar_.bottom};
        const uint32_t color = colors.Parts[static_cast<size_t>(segment.Part)];
        if (segment.Part == CompositionPart::Unknown) {
            Hatch(dc, r, color, colors.Window);
        } else {
            Fill(dc, r, color);
        }
        if (segment.Part == CompositionPart::InUse && composition_.CompressedShare() > 0) {
            RECT compressed = r;
            compressed.left =
                std::max(r.left, r.right - static_cast<int>(std::lround(composition_.CompressedShare() * width)));
            Hatch(dc, compressed, colors.Compressed, color);
        }
        start += segment.Share;
    }
    SetDCBrushColor(dc, colors.Frame);
    FrameRect(dc, &bar_, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    const int size = ScaleForDpi(kSwatch, dpi_);
    for (size_t i = 0; i < composition_.RowCount(); ++i) {
        const CompositionFigure figure = composition_.Row(i).Figure;
        RECT label{};
        GetWindowRect(labels_[i], &label);
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&label), 2);
        const int top = label.top + (label.bottom - label.top - size) / 2;
        const RECT swatch{bar_.left, top, bar_.left + size, top + size};
        if (figure == CompositionFigure::Compressed) {
            Hatch(dc, swatch, colors.Compressed, colors.Parts[static_cast<size_t>(CompositionPart::InUse)]);
        } else if (const std::optional<CompositionPart> part = MemoryComposition::PartOf(figure)) {
            Fill(dc, swatch, colors.Parts[static_cast<size_t>(*part)]);
        } else {
            continue;
        }
        SetDCBrushColor(dc, colors.Frame);
        FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
}
