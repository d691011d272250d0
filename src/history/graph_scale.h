#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A time of day (seconds since midnight) as the user reads clock times, with its seconds or without: "14:10" or
// "2:10 PM" as the user set the clock.
using ClockFormat = std::function<std::string(uint32_t secondsOfDay, bool withSeconds)>;

// "14:05" or "14:05:09": the clock where the user's own format cannot be had.
std::string TwentyFourHourClock(uint32_t secondsOfDay, bool withSeconds);

// Pixels: columns Left..Right-1, rows Top..Bottom-1.
struct PixelBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
bool Overlap(const PixelBox& a, const PixelBox& b);

// A mark on the time axis: its column in the plot and the time of day it stands for.
struct TimeMark {
    int Column = 0;
    uint32_t SecondsOfDay = 0;
};

// The time between marks: the shortest whole clock step giving at most six marks in the span (2 minutes for 10
// minutes, 10 minutes for an hour, 4 hours for a day).
uint32_t TimeMarkStep(uint64_t spanMs);
// The marks at whole multiples of the step (14:10, 14:20...) within a plot `width` columns wide whose right edge is
// nowSecondsOfDay and left edge spanMs before, newest first.
std::vector<TimeMark> TimeMarks(uint64_t spanMs, uint32_t nowSecondsOfDay, int width);
// Which marks keep a label `widths[i]` pixels wide centred on its column: none that would cross the plot's edges
// (0..plotWidth), and of the others every k-th of the clock (k = 1, 2, 3... the least with at least `gap` pixels
// between neighbours; every second one of 4-hour marks is 0:00, 8:00, 16:00), so labels stay put as time passes.
std::vector<bool> KeptLabels(const std::vector<TimeMark>& marks,
                             const std::vector<int>& widths,
                             uint32_t step,
                             int plotWidth,
                             int gap);

// A text of the scale where it is drawn.
struct ScaleLabel {
    PixelBox Box;
    std::string Text;
};

// What the scale's layout needs of the window: its font's line height and label widths, the texts, the room
// between a label and the plot, and the least margins (the plot keeps its size whatever the font, unless the
// labels need more).
struct ScaleMetrics {
    int TextHeight = 0;
    int Gap = 0;
    int LeastLeft = 0, LeastTop = 0, LeastBottom = 0;
    std::function<int(const std::string&)> TextWidth;
    std::function<std::string(int percent)> PercentText;
    ClockFormat Clock;
};

// The graph's plot and its scale within an area: 100, 50 and 0 % left of the plot on their rows, the time marks'
// labels below it on their columns; no label overlaps the plot or another one.
class GraphScale {
  public:
    void Lay(const PixelBox& area, const ScaleMetrics& metrics, uint64_t spanMs, uint32_t nowSecondsOfDay);

    const PixelBox& Plot() const { return plot_; }
    const std::vector<ScaleLabel>& Labels() const { return labels_; }
    // Every mark's column in the plot, labelled or not: the vertical grid lines.
    const std::vector<int>& MarkColumns() const { return markColumns_; }

  private:
    PixelBox plot_;
    std::vector<ScaleLabel> labels_;
    std::vector<int> markColumns_;
};
