#pragma once

#include <cstdint>
#include <optional>

// Whether memory is actually short: the memory load counts the cache as used, so a high load alone says little.
enum class PressureLevel : uint8_t { Low, Moderate, High };

// Why a level was chosen; None for low.
enum class PressureReason : uint8_t { None, LowMemorySignal, CommitCharge, HardFaults };

// What the level is judged from. A missing reading (the system gave none) never presses.
struct PressureInputs {
    std::optional<bool> LowMemorySignal;       // the system's own low-memory notification is signalled
    uint32_t CommitPercent = 0;                // commit charge in percent of the commit limit, 0 without a limit
    std::optional<double> PageReadsPerSecond;  // pages read from disk per second, sustained over the last 10 s
};

struct PressureReading {
    PressureLevel Level = PressureLevel::Low;
    PressureReason Reason = PressureReason::None;
    bool operator==(const PressureReading& o) const { return Level == o.Level && Reason == o.Reason; }
};

// The thresholds, and why:
// - The system signals low memory when available memory falls below what it keeps for itself (a few percent of
//   physical memory, at least 32 MB): programs are then being trimmed and paged: high.
// - At 90 % of the commit limit the page file is about to grow or allocations to fail, whatever physical memory
//   shows: high; from 80 % on the margin is thin: moderate.
// - Pages read from disk (hard faults) every second for 10 seconds mean programs wait for the disk for code and
//   data that were pushed out. 1,000 pages (4 MB) a second all along is paging that slows everything down: high;
//   100 pages (400 KB) a second all along is more than starting a program or opening a file gives: moderate. A
//   short burst (a program starting) does not last the 10 seconds.
namespace PressureThresholds {
constexpr uint32_t kHighCommitPercent = 90;
constexpr uint32_t kModerateCommitPercent = 80;
constexpr double kHighPageReadsPerSecond = 1000;
constexpr double kModeratePageReadsPerSecond = 100;
}  // namespace PressureThresholds

// The system's raw readings of one tick; nothing for what it could not give.
struct PressureSignals {
    std::optional<bool> LowMemory;          // the low-memory resource notification's state
    std::optional<uint32_t> PageReadCount;  // pages read from disk since the system started, a running 32-bit count
};

// The level of one moment: the first row of the rule that holds, rows from high to low.
PressureReading RatePressure(const PressureInputs& inputs);
