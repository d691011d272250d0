#include "memory/memory_pressure.h"

#include <gtest/gtest.h>

#include <optional>

#include "memory/page_read_rate.h"

namespace {
constexpr auto kLow = PressureLevel::Low;
constexpr auto kModerate = PressureLevel::Moderate;
constexpr auto kHigh = PressureLevel::High;
constexpr auto kNone = PressureReason::None;
constexpr auto kSignal = PressureReason::LowMemorySignal;
constexpr auto kCommit = PressureReason::CommitCharge;
constexpr auto kFaults = PressureReason::HardFaults;
}  // namespace

TEST(MemoryPressure, RuleTable) {
    const std::optional<bool> noSignal;
    const std::optional<double> noRate;
    const struct {
        std::optional<bool> Signal;
        uint32_t Commit;
        std::optional<double> Reads;
        PressureLevel Level;
        PressureReason Reason;
    } cases[] = {
        // Missing readings never press.
        {noSignal, 0, noRate, kLow, kNone},
        {false, 79, 99.9, kLow, kNone},
        // The system's own signal, whatever else says.
        {true, 0, 0.0, kHigh, kSignal},
        {true, 95, 5000.0, kHigh, kSignal},
        // Commit charge against its limit.
        {false, 80, 0.0, kModerate, kCommit},
        {noSignal, 89, noRate, kModerate, kCommit},
        {false, 90, 0.0, kHigh, kCommit},
        {noSignal, 100, noRate, kHigh, kCommit},
        // Hard faults sustained over 10 s.
        {false, 0, 100.0, kModerate, kFaults},
        {noSignal, 0, 999.0, kModerate, kFaults},
        {false, 0, 1000.0, kHigh, kFaults},
        // The higher level wins; at the same level the earlier row names the reason.
        {false, 85, 1500.0, kHigh, kFaults},
        {false, 92, 1500.0, kHigh, kCommit},
        {false, 85, 150.0, kModerate, kCommit},
    };
    for (const auto& c : cases) {
        PressureInputs in;
        in.LowMemorySignal = c.Signal;
        in.CommitPercent = c.Commit;
        in.PageReadsPerSecond = c.Reads;
        const PressureReading r = RatePressure(in);
        EXPECT_EQ(r.Level, c.Level) << c.Commit << " " << c.Reads.value_or(-1);
        EXPECT_EQ(r.Reason, c.Reason) << c.Commit << " " << c.Reads.value_or(-1);
    }
}

// Ticks every 500 ms from `start`, the count rising by perSecond / 2 a tick.
void Feed(PageReadRate& rate, uint32_t& tick, uint32_t& count, uint32_t seconds, uint32_t perSecond) {
    for (uint32_t i = 0; i < seconds * 2; ++i) {
        tick += 500;
        count += perSecond / 2;
        rate.Add(tick, count);
    }
}

TEST(PageReadRate, OnlyReadingThatLastsTenSecondsCounts) {
    PageReadRate rate;
    uint32_t tick = 0xFFFFF000u, count = 0xFFFFFF00u;  // both counts wrap on the way
    rate.Add(tick, count);
    Feed(rate, tick, count, 9, 2000);
    EXPECT_FALSE(rate.SustainedPerSecond()) << "under 10 s measured";
    Feed(rate, tick, count, 2, 2000);
    ASSERT_TRUE(rate.SustainedPerSecond());
    EXPECT_DOUBLE_EQ(*rate.SustainedPerSecond(), 2000.0);

    // A quiet second inside the window holds the rate down until it leaves the window.
    Feed(rate, tick, count, 1, 0);
    EXPECT_DOUBLE_EQ(*rate.SustainedPerSecond(), 0.0);
    Feed(rate, tick, count, 9, 2000);
    EXPECT_DOUBLE_EQ(*rate.SustainedPerSecond(), 0.0);
    Feed(rate, tick, count, 2, 2000);
    EXPECT_DOUBLE_EQ(*rate.SustainedPerSecond(), 2000.0);

    // A tick without a reading starts over.
    rate.Add(tick += 500, std::nullopt);
    EXPECT_FALSE(rate.SustainedPerSecond());
    rate.Add(tick += 500, count);
    Feed(rate, tick, count, 5, 2000);
    EXPECT_FALSE(rate.SustainedPerSecond());
}

TEST(PageReadRate, ABurstSpreadOverALongGapReadsAsLittle) {
    PageReadRate rate;
    uint32_t tick = 1000, count = 0;
    rate.Add(tick, count);
    rate.Add(tick += 60000, count += 6000);  // a minute asleep
    ASSERT_TRUE(rate.SustainedPerSecond());
    EXPECT_DOUBLE_EQ(*rate.SustainedPerSecond(), 100.0);
}
