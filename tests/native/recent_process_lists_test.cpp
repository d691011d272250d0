#include "history/recent_process_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr uint64_t kMiB = 1ull << 20;

// Reads a list in which process `id` (created at 7, named "p<id>.exe") holds mebibytes[id] MiB; 0 leaves it out.
void Read(RecentProcessLists& lists, const std::vector<uint64_t>& mebibytes) {
    lists.Begin();
    for (uint32_t id = 0; id < mebibytes.size(); ++id)
        if (mebibytes[id] > 0)
            lists.Add(id, 7, mebibytes[id] * kMiB, "p" + std::to_string(id) + ".exe");
    lists.Fresh();
}

// "p1.exe +300" for every process that grew, in the fresh list's order.
std::string Growth(const RecentProcessLists& lists, uint32_t tickMs) {
    std::vector<ProcessGrowthEntry> out;
    lists.AddFreshGrowth(tickMs, out);
    std::string text;
    for (const ProcessGrowthEntry& e : out)
        text += (text.empty() ? "" : " ") + std::string(e.ExeName) + " +" +
                std::to_string(static_cast<uint64_t>(e.GrowthBytes) / kMiB);
    return text;
}
}  // namespace

// The fresh list is measured against the newest kept list read 30 s or more before, else the one before that: a
// reading moments ago (the menu was opened) would hide what a program took over the last minute. A list read more
// than 30 minutes before (the machine slept since) measures nothing.
TEST(RecentProcessLists, GrowthIsSinceTheNewestListAtLeastHalfAMinuteOld) {
    struct Case {
        const char* Name;
        uint32_t OlderMs, NewerMs, NowMs;
        const char* Growth;
    };
    // p1 holds 100 MiB at the older list, 400 at the newer and 500 now; p2 holds 50 throughout.
    const Case cases[] = {
        {"newer list 40 s old", 0, 20000, 60000, "p1.exe +100"},
        {"newer list 30 s old", 0, 30000, 60000, "p1.exe +100"},
        {"newer list 10 s old: the older", 0, 50000, 60000, "p1.exe +400"},
        {"both younger than 30 s: the older", 0, 10000, 20000, "p1.exe +400"},
        {"across the tick count's wrap", 4294937296u, 4294957296u, 10000, "p1.exe +400"},
        {"the older 30 minutes old", 0, 1790000, 1800000, "p1.exe +400"},
        {"the older read before a sleep", 0, 1790000, 1800001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecentProcessLists lists;
        Read(lists, {0, 100, 50});
        lists.Keep(c.OlderMs);
        Read(lists, {0, 400, 50});
        lists.Keep(c.NewerMs);
        Read(lists, {0, 500, 50});
        EXPECT_EQ(Growth(lists, c.NowMs), c.Growth);
    }
}

// A process the list measured against did not have started since: all its private bytes are its growth. One that
// shrank or ended adds nothing; with no list kept, nothing is measured.
TEST(RecentProcessLists, ANewProcessCountsWholeAndOnlyGrowthCounts) {
    RecentProcessLists lists;
    Read(lists, {0, 100, 300, 80});
    EXPECT_EQ(Growth(lists, 0), "");
    lists.Keep(0);
    Read(lists, {0, 160, 0, 60, 0, 700});
    EXPECT_EQ(Growth(lists, 60000), "p1.exe +60 p5.exe +700");
    for (uint32_t minute = 2; minute < 6; ++minute) {
        lists.Keep((minute - 1) * 60000);
        Read(lists, {0, 150 + 10 * minute, 0, 60, 0, 700});
        EXPECT_EQ(Growth(lists, minute * 60000), "p1.exe +10");
    }
    // A list read and not kept (its reading failed) is never measured against; after many rounds the one before the
    // newest is still the list read before it.
    Read(lists, {0, 900});
    EXPECT_EQ(Growth(lists, 360000), "p1.exe +710");
    lists.Keep(350000);
    Read(lists, {0, 1000});
    EXPECT_EQ(Growth(lists, 360000), "p1.exe +810");
}
