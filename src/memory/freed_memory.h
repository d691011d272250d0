#pragma once

#include <cstdint>
#include <string>

#include "memory/memory_format.h"
#include "memory/memory_sample.h"

// Who asked for memory to be freed.
enum class FreeTrigger : uint8_t {
    Menu,        // the tray menu's "内存清理" (also the double-click that sends it)
    HotKey,      // the global hot key
    Warning,     // the high-memory warning dialog's "Free up memory" button
    HighMemory,  // the automatic free when memory crosses the red threshold
    Periodic,    // the free every few minutes
};

// What a measured free says: the log's line, and the balloon's text (empty: no balloon). Only the frees the user
// asked for (menu, hot key, warning dialog) show a balloon; the automatic ones write the log alone.
struct FreedMemoryNotice {
    std::string Balloon;
    std::string LogLine;
};

// Measures freeing memory: the available physical memory just before a free, against a reading one second after
// it, when the system has moved the trimmed pages to the standby list. Frees that follow while a measurement is
// pending join it: the user who frees twice in a row sees one balloon, for what both freed together, counted from
// before the first; the caller restarts its one-second timer with each free, so the reading comes after the last.
class FreedMemoryMeasurement {
  public:
    // A free is about to trim; `before` is the reading just before it (used only when nothing is pending).
    void Begin(FreeTrigger trigger, const MemorySample& before);
    bool Pending() const { return triggers_ != 0; }
    // Forgets a pending measurement without a word.
    void Drop() { triggers_ = 0; }
    // The reading a second after the last free: what to say about every free that joined. Nothing stays pending.
    FreedMemoryNotice Finish(const MemorySample& after, const NumberSeparators& separators);

  private:
    unsigned triggers_ = 0;  // one bit per FreeTrigger that joined
    MemorySample before_;
};
