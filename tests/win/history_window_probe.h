#pragma once

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <iterator>
#include <string>
#include <vector>

#include "history/history_window_win.h"
#include "history/memory_history_feature_win.h"

// The tests' way into the history window.
class HistoryWindowProbe {
  public:
    explicit HistoryWindowProbe(HistoryWindow& window) : w_(window) {}
    HWND Span(HistorySpan span) const { return w_.spans_[static_cast<size_t>(span)]; }
    HistorySpan Shown() const { return w_.view_.Span(); }
    HWND Row(size_t i) const { return w_.rows_[i]; }
    HWND NoGrowth() const { return w_.none_; }
    HWND Hover() const { return w_.hover_; }
    HWND Copy() const { return w_.copy_; }
    RECT Graph() const { return w_.GraphRect(); }
    RECT GraphArea() const { return w_.GraphArea(); }
    const GraphScale& Scale() const { return w_.scale_; }
    UINT Dpi() const { return w_.dpi_; }
    // The composition view: its button, and each shown row's label, figure and meaning (the tooltip's text).
    HWND CompositionButton() const { return w_.compositionButton_; }
    // The button's click as it reaches the window (BM_CLICK needs the window active, which Wine may not give it).
    void ClickComposition() const {
        SendMessageW(w_.Hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w_.compositionButton_), BN_CLICKED),
                     reinterpret_cast<LPARAM>(w_.compositionButton_));
    }
    bool CompositionShown() const { return w_.CompositionShown(); }
    RECT CompositionBar() const { return w_.composition_->bar_; }
    struct CompositionRowText {
        std::wstring Label, Value, Meaning;
        HWND LabelWindow, ValueWindow;
    };
    std::vector<CompositionRowText> CompositionRows() const {
        std::vector<CompositionRowText> rows;
        const CompositionPanel& p = *w_.composition_;
        for (size_t i = 0; i < p.labels_.size(); ++i) {
            if (!IsWindowVisible(p.labels_[i]))
                continue;
            wchar_t meaning[512] = {};
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = w_.Hwnd();
            tool.uId = reinterpret_cast<UINT_PTR>(p.values_[i]);
            tool.lpszText = meaning;
            SendMessageW(p.tooltip_.Get(), TTM_GETTEXTW, std::size(meaning), reinterpret_cast<LPARAM>(&tool));
            rows.push_back({Text(p.labels_[i]), Text(p.values_[i]), meaning, p.labels_[i], p.values_[i]});
        }
        return rows;
    }

  private:
    static std::wstring Text(HWND h) {
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        return text;
    }
    HistoryWindow& w_;
};

// The tests' way into the memory history feature.
class MemoryHistoryFeatureProbe {
  public:
    explicit MemoryHistoryFeatureProbe(MemoryHistoryFeature& feature) : f_(feature) {}
    // The window once it was first opened, or null.
    HistoryWindow* Window() const { return f_.window_.get(); }
    MemoryHistoryFeature::Sources& Sources() const { return f_.sources_; }
    const MemoryHistory& Records() const { return f_.history_; }

  private:
    MemoryHistoryFeature& f_;
};

// The program's message loop: dialog keys go to windows that hold controls.
inline void PumpWithDialogKeys(int ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            if (root && (GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsDialogMessageW(root, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
}

inline void PressKey(HWND focus, WPARAM key) {
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    PumpWithDialogKeys(50);
}

// The text on the clipboard ("" when there is none).
inline std::wstring ClipboardText() {
    if (!OpenClipboard(nullptr))
        return L"";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return text;
}
