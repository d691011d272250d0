#pragma once

#include <windows.h>

#include <array>

#include "history/memory_composition.h"
#include "platform/system_library_win.h"

// The system's figures of memory's composition, all readable without administrator rights: the performance
// information (commit, kernel pools, system cache, physical total and available), the installed memory, and the page
// lists from the memory performance counters, added by their English names so a Chinese Windows finds them too.
// pdh.dll is loaded from System32 when the reader is made and freed with it. Compressed is not read here.
class MemoryCompositionReader {
  public:
    MemoryCompositionReader();
    ~MemoryCompositionReader();
    MemoryCompositionReader(const MemoryCompositionReader&) = delete;
    MemoryCompositionReader& operator=(const MemoryCompositionReader&) = delete;

    // Every figure the system gives now; the others are left empty.
    void Read(CompositionReadings& readings);

  private:
    static constexpr size_t kCounters = 5;
    using Handle = void*;  // PDH_HQUERY, PDH_HCOUNTER
    // The counter's bytes at the query's last collection, empty where it has none.
    std::optional<uint64_t> CounterBytes(Handle counter) const;

    SystemLibrary pdh_;
    Handle query_ = nullptr;
    std::array<Handle, kCounters> counters_{};
};
