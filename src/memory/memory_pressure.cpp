#include "memory/memory_pressure.h"

namespace {
using namespace PressureThresholds;

struct PressureRule {
    PressureLevel Level;
    PressureReason Reason;
    bool (*Holds)(const PressureInputs& in);
};

constexpr PressureRule kRules[] = {
    {PressureLevel::High, PressureReason::LowMemorySignal,
     [](const PressureInputs& in) { return in.LowMemorySignal.value_or(false); }},
    {PressureLevel::High, PressureReason::CommitCharge,
     [](const PressureInputs& in) { return in.CommitPercent >= kHighCommitPercent; }},
    {PressureLevel::High, PressureReason::HardFaults,
     [](const PressureInputs& in) { return in.PageReadsPerSecond.value_or(0) >= kHighPageReadsPerSecond; }},
    {PressureLevel::Moderate, PressureReason::CommitCharge,
     [](const PressureInputs& in) { return in.CommitPercent >= kModerateCommitPercent; }},
    {PressureLevel::Moderate, PressureReason::HardFaults,
     [](const PressureInputs& in) { return in.PageReadsPerSecond.value_or(0) >= kModeratePageReadsPerSecond; }},
};
}  // namespace

PressureReading RatePressure(const PressureInputs& inputs) {
    for (const PressureRule& rule : kRules) {
        if (rule.Holds(inputs))
            return {rule.Level, rule.Reason};
    }
    return {};
}
