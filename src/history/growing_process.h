#pragma once

#include <cstdint>
#include <string>

// A process that grew by more than the settings' share of physical memory, in the last 30 minutes or since a
// reading a minute or so ago, which the high-memory warning names.
struct GrowingProcess {
    uint32_t ProcessId = 0;
    uint64_t CreationTime = 0;
    std::string ExeName;
    std::string GrowthText;  // the growth as a readable size: "1.8 GB"
};
