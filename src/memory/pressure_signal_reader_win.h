#pragma once

#include "memory/memory_pressure.h"
#include "platform/unique_handle_win.h"

// The system's memory-pressure readings, once a tick: the low-memory resource notification (made once) and the
// performance counters' count of pages read from disk. Cheap: two calls, nothing allocated.
class PressureSignalReader {
  public:
    PressureSignalReader();
    PressureSignals Read() const;

  private:
    UniqueHandle<KernelHandleTraits> lowMemory_;
};
