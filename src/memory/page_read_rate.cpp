#include "memory/page_read_rate.h"

#include <algorithm>

// The count is the system's 32-bit running total, so differences are taken unsigned and survive its wrap. Between
// marks at least a second apart the rate is the pages read over the time between them; the sustained rate is the
// lowest of those that lie within the last 10 seconds, once the oldest mark kept reaches 10 seconds back. A long
// gap (a suspension) spreads its pages over the whole gap and reads as little.
void PageReadRate::Add(uint32_t tickMs, std::optional<uint32_t> pageReadCount) {
    if (!pageReadCount) {
        count_ = 0;
        sustained_.reset();
        return;
    }
    if (count_ > 0 && tickMs - marks_[newest_].TickMs < kStepMs)
        return;
    newest_ = count_ == 0 ? 0 : (newest_ + 1) % kMarks;
    marks_[newest_] = {tickMs, *pageReadCount};
    count_ = std::min(count_ + 1, kMarks);

    // Newest backwards, pair by pair, until a pair reaches back to the window's start.
    std::optional<double> lowest;
    for (size_t i = 0; i + 1 < count_; ++i) {
        const Mark& later = marks_[(newest_ + kMarks - i) % kMarks];
        const Mark& earlier = marks_[(newest_ + kMarks - i - 1) % kMarks];
        const double rate = static_cast<double>(later.Count - earlier.Count) * 1000.0 / (later.TickMs - earlier.TickMs);
        lowest = std::min(lowest.value_or(rate), rate);
        if (tickMs - earlier.TickMs >= kWindowMs) {
            sustained_ = lowest;
            return;
        }
    }
    sustained_.reset();
}
