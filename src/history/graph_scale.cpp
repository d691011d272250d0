#include "history/graph_scale.h"

#include <algorithm>
#include <climits>

#include "history/history_graph.h"
#include "platform/fixed_text.h"

namespace {
constexpr uint32_t kDaySeconds = 24 * 60 * 60;
constexpr uint64_t kMostMarks = 6;
// Whole clock steps, each a divisor of the day, so a step's multiples are the same times every day.
constexpr uint32_t kSteps[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 14400, 21600, 43200, kDaySeconds};
}  // namespace

std::string TwentyFourHourClock(uint32_t secondsOfDay, bool withSeconds) {
    char time[16];
    FixedText t(time, sizeof time);
    t.Decimal(secondsOfDay / 3600 % 24, 2).Add(":").Decimal(secondsOfDay / 60 % 60, 2);
    if (withSeconds)
        t.Add(":").Decimal(secondsOfDay % 60, 2);
    return std::string(time, t.Length());
}

bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

uint32_t TimeMarkStep(uint64_t spanMs) {
    for (uint32_t step : kSteps)
        if (spanMs <= kMostMarks * step * 1000)
            return step;
    return kDaySeconds;
}

std::vector<TimeMark> TimeMarks(uint64_t spanMs, uint32_t nowSecondsOfDay, int width) {
    std::vector<TimeMark> marks;
    if (width < 1)
        return marks;
    const uint32_t step = TimeMarkStep(spanMs), now = nowSecondsOfDay % kDaySeconds;
    for (uint64_t age = now % step; age * 1000 <= spanMs; age += step) {
        const auto time = static_cast<uint32_t>((now + kDaySeconds - age % kDaySeconds) % kDaySeconds);
        marks.push_back({GraphColumn(age * 1000, spanMs, width), time});
    }
    return marks;
}

std::vector<bool> KeptLabels(const std::vector<TimeMark>& marks,
                             const std::vector<int>& widths,
                             uint32_t step,
                             int plotWidth,
                             int gap) {
    const size_t count = std::min(marks.size(), widths.size());
    std::vector<bool> kept(count, false);
    if (step == 0 || kDaySeconds % step != 0)
        return kept;
    auto left = [&](size_t i) { return marks[i].Column - widths[i] / 2; };
    const uint32_t perDay = kDaySeconds / step;
    for (uint32_t k = 1; k <= perDay; ++k) {
        if (perDay % k != 0)
            continue;
        bool clear = true;
        int newerLeft = INT_MAX;  // the left edge of the label kept right of this one
        for (size_t i = 0; i < count && clear; ++i) {
            kept[i] = left(i) >= 0 && left(i) + widths[i] <= plotWidth && marks[i].SecondsOfDay / step % k == 0;
            if (!kept[i])
                continue;
            clear = left(i) + widths[i] + gap <= newerLeft;
            newerLeft = left(i);
        }
        if (clear)
            return kept;
    }
    return std::vector<bool>(count, false);
}

// The plot takes what the margins leave: the widest percentage and a gap on the left, half a line above (for the
// 100 % label on the top row), a line and a gap below.
void GraphScale::Lay(const PixelBox& area, const ScaleMetrics& metrics, uint64_t spanMs, uint32_t nowSecondsOfDay) {
    labels_.clear();
    markColumns_.clear();
    const int percents[] = {100, 0, 50};  // the middle one yields where the plot is too low for three
    std::string texts[3];
    int widths[3] = {}, widest = 0;
    for (int i = 0; i < 3; ++i) {
        texts[i] = metrics.PercentText(percents[i]);
        widths[i] = metrics.TextWidth(texts[i]);
        widest = std::max(widest, widths[i]);
    }
    const int line = metrics.TextHeight;
    plot_ = {area.Left + std::max(metrics.LeastLeft, widest + metrics.Gap),
             area.Top + std::max(metrics.LeastTop, (line + 1) / 2), area.Right,
             area.Bottom - std::max(metrics.LeastBottom, line + metrics.Gap)};
    plot_.Right = std::max(plot_.Right, plot_.Left);
    plot_.Bottom = std::max(plot_.Bottom, plot_.Top);
    const int width = plot_.Right - plot_.Left, height = plot_.Bottom - plot_.Top;
    if (width < 2 || height < 2)
        return;

    for (int i = 0; i < 3; ++i) {
        const int top = plot_.Top + GraphRow(percents[i], height) - line / 2;
        ScaleLabel label{{plot_.Left - metrics.Gap - widths[i], top, plot_.Left - metrics.Gap, top + line}, texts[i]};
        if (std::none_of(labels_.begin(), labels_.end(),
                         [&](const ScaleLabel& l) { return Overlap(l.Box, label.Box); }))
            labels_.push_back(std::move(label));
    }

    const std::vector<TimeMark> marks = TimeMarks(spanMs, nowSecondsOfDay, width);
    std::vector<std::string> times;
    std::vector<int> timeWidths;
    for (const TimeMark& mark : marks) {
        markColumns_.push_back(mark.Column);
        times.push_back(metrics.Clock(mark.SecondsOfDay, false));
        timeWidths.push_back(metrics.TextWidth(times.back()));
    }
    // Half as much again between two times, so neighbours do not read as one.
    const std::vector<bool> kept = KeptLabels(marks, timeWidths, TimeMarkStep(spanMs), width, metrics.Gap * 3 / 2);
    const int top = plot_.Bottom + metrics.Gap;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i])
            continue;
        const int left = plot_.Left + marks[i].Column - timeWidths[i] / 2;
        labels_.push_back({{left, top, left + timeWidths[i], top + line}, std::move(times[i])});
    }
}
