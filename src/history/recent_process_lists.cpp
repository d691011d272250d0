#include "history/recent_process_lists.h"

#include <algorithm>

void RecentProcessLists::Begin() {
    List& fresh = lists_[fresh_];
    fresh.Readings.clear();
    fresh.Count = 0;
}

// The names keep their places (and storage) from one reading to the next; a list longer than any before adds some.
void RecentProcessLists::Add(uint32_t processId, uint64_t creationTime, uint64_t privateBytes, std::string_view name) {
    List& fresh = lists_[fresh_];
    if (fresh.Count == fresh.Names.size())
        fresh.Names.emplace_back();
    fresh.Names[fresh.Count++].assign(name);
    fresh.Readings.push_back({processId, creationTime, privateBytes, {}});
}

// The names are in place now that the list no longer grows.
const std::vector<ProcessMemoryReading>& RecentProcessLists::Fresh() {
    List& fresh = lists_[fresh_];
    for (size_t i = 0; i < fresh.Readings.size(); ++i)
        fresh.Readings[i].ExeName = fresh.Names[i];
    return fresh.Readings;
}

void RecentProcessLists::Keep(uint32_t tickMs) {
    lists_[fresh_].TickMs = tickMs;
    const size_t previous = newest_;
    newest_ = fresh_;
    kept_ = std::min<size_t>(kept_ + 1, 2);
    fresh_ = kept_ == 1 ? (newest_ + 1) % lists_.size() : lists_.size() - newest_ - previous;
}

// Ages are differences of the 32-bit tick count, right across its wrap.
const RecentProcessLists::List* RecentProcessLists::Baseline(uint32_t tickMs) const {
    if (kept_ == 0)
        return nullptr;
    const List* chosen = &lists_[newest_];
    if (kept_ > 1 && tickMs - chosen->TickMs < kLeastAgeMs)
        chosen = &lists_[lists_.size() - fresh_ - newest_];
    return tickMs - chosen->TickMs <= kMostAgeMs ? chosen : nullptr;
}

// A process is looked for first at its own place in the other list (the system lists processes in much the same
// order from one reading to the next), then through the whole list: at most some 90,000 comparisons for 300
// processes, once per warning.
void RecentProcessLists::AddFreshGrowth(uint32_t tickMs, std::vector<ProcessGrowthEntry>& out) const {
    const List* baseline = Baseline(tickMs);
    if (!baseline)
        return;
    const List& fresh = lists_[fresh_];
    const std::vector<ProcessMemoryReading>& before = baseline->Readings;
    for (size_t i = 0; i < fresh.Readings.size(); ++i) {
        const ProcessMemoryReading& p = fresh.Readings[i];
        auto same = [&p](const ProcessMemoryReading& b) {
            return b.ProcessId == p.ProcessId && b.CreationTime == p.CreationTime;
        };
        auto found = i < before.size() && same(before[i]) ? before.begin() + static_cast<std::ptrdiff_t>(i)
                                                          : std::find_if(before.begin(), before.end(), same);
        const uint64_t was = found == before.end() ? 0 : found->PrivateBytes;
        if (p.PrivateBytes > was)
            out.push_back({p.ProcessId, p.CreationTime, p.PrivateBytes, static_cast<int64_t>(p.PrivateBytes - was),
                           fresh.Names[i]});
    }
}
