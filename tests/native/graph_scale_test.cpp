#include "history/graph_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twelve_hour_clock.h"

namespace {
constexpr uint64_t kMinuteMs = 60000;
constexpr uint64_t kTenMinutesMs = 10 * kMinuteMs, kHourMs = 60 * kMinuteMs, kDayMs = 24 * kHourMs;

constexpr uint32_t Clock(uint32_t hour, uint32_t minute, uint32_t second = 0) {
    return hour * 3600 + minute * 60 + second;
}

struct Mark {
    int Column;
    const char* At24;
    const char* At12;
};

// Each span's marks at whole clock times, newest first, on a plot of a column per 1, 10 and 300 seconds; the day
// crosses midnight. Both clocks name the same times.
TEST(GraphScale, MarksSitOnWholeClockTimesOfEachSpan) {
    struct Case {
        uint64_t SpanMs;
        uint32_t Now;
        int Width;
        uint32_t Step;
        std::vector<Mark> Marks;
    };
    const Case cases[] = {
        {kTenMinutesMs,
         Clock(14, 13, 20),
         601,
         120,
         {{520, "14:12", "2:12 PM"},
          {400, "14:10", "2:10 PM"},
          {280, "14:08", "2:08 PM"},
          {160, "14:06", "2:06 PM"},
          {40, "14:04", "2:04 PM"}}},
        // On a mark: both edges are marks.
        {kTenMinutesMs,
         Clock(9, 10),
         601,
         120,
         {{600, "09:10", "9:10 AM"},
          {480, "09:08", "9:08 AM"},
          {360, "09:06", "9:06 AM"},
          {240, "09:04", "9:04 AM"},
          {120, "09:02", "9:02 AM"},
          {0, "09:00", "9:00 AM"}}},
        {kHourMs,
         Clock(14, 13, 20),
         361,
         600,
         {{340, "14:10", "2:10 PM"},
          {280, "14:00", "2:00 PM"},
          {220, "13:50", "1:50 PM"},
          {160, "13:40", "1:40 PM"},
          {100, "13:30", "1:30 PM"},
          {40, "13:20", "1:20 PM"}}},
        {kDayMs,
         Clock(1, 30),
         289,
         4 * 3600,
         {{270, "00:00", "12:00 AM"},
          {222, "20:00", "8:00 PM"},
          {174, "16:00", "4:00 PM"},
          {126, "12:00", "12:00 PM"},
          {78, "08:00", "8:00 AM"},
          {30, "04:00", "4:00 AM"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeMarkStep(c.SpanMs), c.Step) << c.SpanMs;
        const std::vector<TimeMark> marks = TimeMarks(c.SpanMs, c.Now, c.Width);
        ASSERT_EQ(marks.size(), c.Marks.size()) << c.SpanMs;
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].Column, c.Marks[i].Column) << c.SpanMs << " " << i;
            EXPECT_EQ(TwentyFourHourClock(marks[i].SecondsOfDay, false), c.Marks[i].At24) << c.SpanMs << " " << i;
            EXPECT_EQ(TwelveHourClock(marks[i].SecondsOfDay, false), c.Marks[i].At12) << c.SpanMs << " " << i;
        }
    }
}

// Six 4-hour marks 48 columns apart on a plot 289 wide (the day above, 4 hours later: 4:00 on the right to 8:00 on
// the left): which labels of a width stay. A label that would cross an edge goes alone; too close neighbours leave
// every second (third...) time of the clock: 0:00, 8:00 and 16:00, not whichever comes first from the right.
TEST(GraphScale, CollidingLabelsLeaveEveryKthTimeOfTheClock) {
    const std::vector<TimeMark> marks = TimeMarks(kDayMs, Clock(5, 30), 289);
    struct Case {
        std::vector<int> Widths;
        std::vector<bool> Kept;
    };
    const Case cases[] = {
        {{30, 30, 30, 30, 30, 30}, {true, true, true, true, true, true}},
        {{38, 40, 40, 40, 40, 40}, {true, true, true, true, true, true}},  // just the gap apart
        {{38, 41, 41, 41, 41, 41}, {false, true, false, true, false, true}},
        {{38, 90, 90, 90, 90, 90}, {false, true, false, false, true, false}},         // 0:00 and 12:00
        {{30, 30, 30, 30, 30, 62}, {true, true, true, true, true, false}},            // 8:00 would cross the left edge
        {{40, 30, 30, 30, 30, 30}, {false, true, true, true, true, true}},            // 4:00 the right one
        {{200, 200, 200, 200, 200, 200}, {false, false, false, true, false, false}},  // only 20:00 and 16:00 fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptLabels(marks, c.Widths, 4 * 3600, 289, 8), c.Kept) << c.Widths[0] << " " << c.Widths[5];
}

// The window's layout at 100, 150 and 200 %: in either clock, for every span, no label overlaps another or the plot,
// every label lies in the area, the three percentages sit on their rows left of the plot and each time is centred
// below its mark. The wider 12-hour times leave every second label of the day.
TEST(GraphScale, LabelsKeepClearOfThePlotAndEachOtherAtEveryScale) {
    struct Clocked {
        const char* Name;
        ClockFormat Clock;
    };
    const Clocked clocks[] = {{"24", TwentyFourHourClock}, {"12", TwelveHourClock}};
    for (int scale : {2, 3, 4}) {  // halves
        auto s = [&](int v) { return v * scale / 2; };
        for (const Clocked& clock : clocks) {
            ScaleMetrics m;
            m.TextHeight = s(15);
            m.Gap = s(4);
            m.LeastLeft = s(34);
            m.LeastTop = s(8);
            m.LeastBottom = s(20);
            m.TextWidth = [&](const std::string& text) { return s(7) * static_cast<int>(text.size()); };
            m.PercentText = [](int percent) { return std::to_string(percent) + "%"; };
            m.Clock = clock.Clock;
            const PixelBox area{s(12), s(76), s(348), s(224)};
            for (uint64_t span : {kTenMinutesMs, kHourMs, kDayMs}) {
                const std::string where =
                    std::string(clock.Name) + " " + std::to_string(scale) + " " + std::to_string(span);
                GraphScale g;
                g.Lay(area, m, span, Clock(14, 13, 20));
                const PixelBox& plot = g.Plot();
                EXPECT_EQ(plot.Right, area.Right) << where;
                EXPECT_GT(plot.Bottom - plot.Top, s(110)) << where;
                const std::vector<ScaleLabel>& labels = g.Labels();
                ASSERT_GE(labels.size(), 5u) << where;
                for (size_t i = 0; i < labels.size(); ++i) {
                    const PixelBox& b = labels[i].Box;
                    EXPECT_FALSE(Overlap(b, plot)) << where << " " << labels[i].Text;
                    EXPECT_TRUE(b.Left >= area.Left && b.Top >= area.Top && b.Right <= area.Right &&
                                b.Bottom <= area.Bottom)
                        << where << " " << labels[i].Text;
                    for (size_t k = 0; k < i; ++k)
                        EXPECT_FALSE(Overlap(b, labels[k].Box)) << where << " " << labels[i].Text << labels[k].Text;
                }
                const int height = plot.Bottom - plot.Top;
                const std::pair<const char*, int> rows[] = {{"100%", 0}, {"0%", height - 1}, {"50%", height / 2}};
                for (size_t i = 0; i < 3; ++i) {
                    EXPECT_EQ(labels[i].Text, rows[i].first) << where;
                    EXPECT_EQ(labels[i].Box.Right, plot.Left - m.Gap) << where;
                    EXPECT_NEAR((labels[i].Box.Top + labels[i].Box.Bottom) / 2, plot.Top + rows[i].second, 1) << where;
                }
                const std::vector<TimeMark> marks = TimeMarks(span, Clock(14, 13, 20), plot.Right - plot.Left);
                EXPECT_EQ(g.MarkColumns().size(), marks.size()) << where;
                size_t next = 0;
                for (size_t i = 3; i < labels.size(); ++i) {
                    while (next < marks.size() && m.Clock(marks[next].SecondsOfDay, false) != labels[i].Text)
                        ++next;
                    ASSERT_LT(next, marks.size()) << where << " " << labels[i].Text;
                    EXPECT_NEAR((labels[i].Box.Left + labels[i].Box.Right) / 2, plot.Left + marks[next].Column, 1)
                        << where;
                    EXPECT_EQ(labels[i].Box.Top, plot.Bottom + m.Gap) << where;
                }
                if (span == kDayMs) {
                    std::vector<std::string> times;
                    for (size_t i = 3; i < labels.size(); ++i)
                        times.push_back(labels[i].Text);
                    const std::vector<std::string> expected =
                        clock.Name[0] == '2'
                            ? std::vector<std::string>{"12:00", "08:00", "04:00", "00:00", "20:00", "16:00"}
                            : std::vector<std::string>{"8:00 AM", "12:00 AM"};
                    EXPECT_EQ(times, expected) << where;
                }
            }
        }
    }
}
}  // namespace
