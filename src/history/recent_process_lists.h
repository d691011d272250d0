#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/process_growth.h"

// The last two lists of every process's private bytes (the minute's readings, and those made when the menu opened
// or the warning fired), for the growth of a list read now since a reading a minute or so ago: what a program that
// leaks fast has taken since, which the minute's robust growth cannot show yet. The lists keep their storage from
// one reading to the next.
class RecentProcessLists {
  public:
    // A list read less than this before is too near to show growth: the one before it is taken instead.
    static constexpr uint32_t kLeastAgeMs = 30000;
    // One read longer ago (the machine slept between them) measures nothing: the warning tells of 30 minutes.
    static constexpr uint32_t kMostAgeMs = 30 * 60000;

    // Empties the fresh list, which the next reading fills.
    void Begin();
    void Add(uint32_t processId, uint64_t creationTime, uint64_t privateBytes, std::string_view name);
    // The fresh list as ProcessGrowth::Update takes it; its names last until it has been kept twice more.
    const std::vector<ProcessMemoryReading>& Fresh();

    // The processes of the fresh list, read at tickMs, that grew since the newest kept list read kLeastAgeMs or
    // more before (else the one before it), appended to out with their growth; a process that list did not have
    // started since, and all its private bytes count. Nothing without a kept list, or when that list is older than
    // kMostAgeMs.
    void AddFreshGrowth(uint32_t tickMs, std::vector<ProcessGrowthEntry>& out) const;

    // The fresh list, read at tickMs, becomes the newest kept one; the older of the two kept is the next to fill.
    void Keep(uint32_t tickMs);

  private:
    struct List {
        uint32_t TickMs = 0;
        std::vector<std::string> Names;
        std::vector<ProcessMemoryReading> Readings;
        size_t Count = 0;  // names in use
    };
    const List* Baseline(uint32_t tickMs) const;

    std::array<List, 3> lists_;
    size_t fresh_ = 0;   // the list being read
    size_t newest_ = 0;  // the newest kept, when kept_ > 0; the older kept is the remaining one, when kept_ > 1
    size_t kept_ = 0;
};
