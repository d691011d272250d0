#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

#include "history/memory_composition.h"
#include "platform/unique_handle_win.h"

// The colours of the composition's bar and swatches (0x00BBGGRR).
struct CompositionColors {
    uint32_t Window = 0, Text = 0, Frame = 0;
    std::array<uint32_t, kCompositionParts> Parts{};  // by CompositionPart; Unknown is its hatch's colour
    uint32_t Compressed = 0;                          // the hatch over the compressed part of in use
};

// The composition of physical memory in the history window: a bar of its parts and a row per figure, label on the
// left and figure on the right, each row's meaning in a tooltip. Its controls are the window's children; the bar and
// the swatches are painted by the window through Paint.
class CompositionPanel {
  public:
    // The controls are made hidden in parent; read gives the system's figures.
    CompositionPanel(HWND parent, std::function<void(CompositionReadings&)> read);
    CompositionPanel(const CompositionPanel&) = delete;
    CompositionPanel& operator=(const CompositionPanel&) = delete;

    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    // Lays the controls from top down at the window's dpi, between left and right (pixels).
    void Lay(UINT dpi, int left, int top, int right);
    // Reads the figures when none were read yet or a second or more has passed since, and shows them.
    void Refresh();
    void Paint(HDC dc, const CompositionColors& colors) const;

  private:
    friend class HistoryWindowProbe;
    void ShowRows();

    HWND parent_;
    std::function<void(CompositionReadings&)> read_;
    MemoryComposition composition_;
    CompositionReadings readings_;
    bool shown_ = false;
    bool readOnce_ = false;
    DWORD lastRead_ = 0;
    UINT dpi_ = 96;
    RECT bar_{};
    std::array<HWND, kCompositionFigures> labels_{}, values_{};  // by position: the figures shown there
    std::array<int, kCompositionFigures> figures_{};             // each position's figure; -1: none yet
    HWND hint_ = nullptr;
    UniqueWindow tooltip_;
};
