#include "memory/freed_memory.h"

#include <iterator>

#include "platform/texts.h"

namespace {
constexpr const char* kTriggerNames[] = {"menu", "hot key", "warning dialog", "high memory", "periodic"};
constexpr unsigned kUsersTriggers = (1u << static_cast<unsigned>(FreeTrigger::Menu)) |
                                    (1u << static_cast<unsigned>(FreeTrigger::HotKey)) |
                                    (1u << static_cast<unsigned>(FreeTrigger::Warning));

unsigned BitOf(FreeTrigger trigger) {
    return 1u << static_cast<unsigned>(trigger);
}

// "menu, periodic": the frees that joined, in the order of FreeTrigger.
std::string TriggerNames(unsigned triggers) {
    std::string names;
    for (unsigned i = 0; i < std::size(kTriggerNames); ++i) {
        if (triggers & (1u << i))
            names += (names.empty() ? "" : ", ") + std::string(kTriggerNames[i]);
    }
    return names;
}

// Less than 1 % of physical memory, exactly: gain * 100 < total without the product.
bool BelowOnePercent(uint64_t gain, uint64_t total) {
    return gain < total / 100 + (total % 100 != 0 ? 1 : 0);
}
}  // namespace

void FreedMemoryMeasurement::Begin(FreeTrigger trigger, const MemorySample& before) {
    if (!Pending())
        before_ = before;
    triggers_ |= BitOf(trigger);
}

FreedMemoryNotice FreedMemoryMeasurement::Finish(const MemorySample& after, const NumberSeparators& separators) {
    const unsigned triggers = triggers_;
    triggers_ = 0;
    FreedMemoryNotice notice;
    const std::string head = "Free up memory (" + TriggerNames(triggers) + "): ";
    // A reading that failed (every figure 0) measures nothing; the user hears nothing rather than a wrong figure.
    if (before_.TotalPhys == 0 || after.TotalPhys == 0) {
        notice.LogLine = head + "available memory could not be read";
        return notice;
    }
    // Available memory that fell meanwhile (another program took it) is no amount freed, never a negative one.
    const uint64_t gain = after.AvailPhys > before_.AvailPhys ? after.AvailPhys - before_.AvailPhys : 0;
    const std::string freed = FormatByteSize(gain, separators);
    const std::string available = FormatByteSize(after.AvailPhys, separators);
    notice.LogLine = head + freed + " freed, " + available + " now available (" +
                     FormatByteSize(before_.AvailPhys, separators) + " before)";
    if (triggers & kUsersTriggers) {
        notice.Balloon = BelowOnePercent(gain, after.TotalPhys) ? Text(TextId::BalloonLittleFreed)
                                                                : FormatText(TextId::BalloonFreed, {freed, available});
    }
    return notice;
}
