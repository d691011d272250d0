#include "memory/freed_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/texts.h"

namespace {
constexpr uint64_t kMiB = 1ull << 20, kGiB = 1ull << 30;
const NumberSeparators kEnglish;
const NumberSeparators kGerman{".", ","};

MemorySample Reading(uint64_t total, uint64_t available) {
    MemorySample s;
    s.TotalPhys = total;
    s.AvailPhys = available;
    s.MemoryLoad = total ? static_cast<uint32_t>((total - available) * 100 / total) : 0;
    return s;
}

struct LanguageScope {
    explicit LanguageScope(Language language) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(Language::Chinese); }
};

struct Free {
    FreeTrigger Trigger;
    uint64_t Before;  // available memory just before it
};

// Each free of the list in turn, then the reading a second after the last one.
FreedMemoryNotice Measure(const std::vector<Free>& frees,
                          uint64_t total,
                          uint64_t after,
                          const NumberSeparators& separators = kEnglish) {
    FreedMemoryMeasurement measurement;
    for (const Free& f : frees)
        measurement.Begin(f.Trigger, Reading(total, f.Before));
    EXPECT_TRUE(measurement.Pending());
    FreedMemoryNotice notice = measurement.Finish(Reading(total, after), separators);
    EXPECT_FALSE(measurement.Pending());
    return notice;
}

// 4.9 GB available before, 6.1 GB after: 1.2 GB freed.
constexpr uint64_t kBefore = 4 * kGiB + 922 * kMiB, kAfter = 6 * kGiB + 102 * kMiB;
constexpr uint64_t kHundredOfThem = 10000 * kMiB;  // physical memory of which 1 % is 100 MB
const char* const kLittle = "Little memory was freed. Most memory in use belongs to programs that are using it.";

TEST(FreedMemory, WhatEachFreeSaysAndLogs) {
    LanguageScope english(Language::English);
    const struct {
        const char* What;
        std::vector<Free> Frees;
        uint64_t Total;
        uint64_t After;
        const char* Balloon;
        const char* Log;
    } cases[] = {
        {"the menu's free",
         {{FreeTrigger::Menu, kBefore}},
         16 * kGiB,
         kAfter,
         "Freed 1.2 GB. 6.1 GB is now available.",
         "Free up memory (menu): 1.2 GB freed, 6.1 GB now available (4.9 GB before)"},
        {"the hot key, exactly 1 % freed",
         {{FreeTrigger::HotKey, 5000 * kMiB}},
         kHundredOfThem,
         5100 * kMiB,
         "Freed 100 MB. 4.98 GB is now available.",
         "Free up memory (hot key): 100 MB freed, 4.98 GB now available (4.88 GB before)"},
        {"the hot key, a byte short of 1 %",
         {{FreeTrigger::HotKey, 5000 * kMiB}},
         kHundredOfThem,
         5100 * kMiB - 1,
         kLittle,
         "Free up memory (hot key): 100 MB freed, 4.98 GB now available (4.88 GB before)"},
        {"the warning dialog's button, nothing freed",
         {{FreeTrigger::Warning, kBefore}},
         16 * kGiB,
         kBefore,
         kLittle,
         "Free up memory (warning dialog): 0 bytes freed, 4.9 GB now available (4.9 GB before)"},
        {"less available afterwards: no negative amount",
         {{FreeTrigger::Menu, kAfter}},
         16 * kGiB,
         kBefore,
         kLittle,
         "Free up memory (menu): 0 bytes freed, 4.9 GB now available (6.1 GB before)"},
        {"the periodic free: the log alone",
         {{FreeTrigger::Periodic, kBefore}},
         16 * kGiB,
         kAfter,
         "",
         "Free up memory (periodic): 1.2 GB freed, 6.1 GB now available (4.9 GB before)"},
        {"the automatic free at high memory: the log alone",
         {{FreeTrigger::HighMemory, kBefore}},
         16 * kGiB,
         kBefore,
         "",
         "Free up memory (high memory): 0 bytes freed, 4.9 GB now available (4.9 GB before)"},
        {"a second free within the second: one balloon, counted from before the first",
         {{FreeTrigger::Periodic, kBefore}, {FreeTrigger::Menu, 5 * kGiB + 512 * kMiB}},
         16 * kGiB,
         kAfter,
         "Freed 1.2 GB. 6.1 GB is now available.",
         "Free up memory (menu, periodic): 1.2 GB freed, 6.1 GB now available (4.9 GB before)"},
        {"a reading that failed: no balloon, no figure",
         {{FreeTrigger::Menu, kBefore}},
         0,
         0,
         "",
         "Free up memory (menu): available memory could not be read"},
    };
    for (const auto& c : cases) {
        const FreedMemoryNotice notice = Measure(c.Frees, c.Total, c.After);
        EXPECT_EQ(notice.Balloon, c.Balloon) << c.What;
        EXPECT_EQ(notice.LogLine, c.Log) << c.What;
    }
}

TEST(FreedMemory, FiguresInTheUsersSeparatorsAndChinese) {
    {
        LanguageScope english(Language::English);
        EXPECT_EQ(Measure({{FreeTrigger::Menu, kBefore}}, 16 * kGiB, kAfter, kGerman).Balloon,
                  "Freed 1,2 GB. 6,1 GB is now available.");
    }
    EXPECT_EQ(Measure({{FreeTrigger::Menu, kBefore}}, 16 * kGiB, kAfter).Balloon,
              "已释放 1.2 GB 内存，现在有 6.1 GB 可用。");
    EXPECT_EQ(Measure({{FreeTrigger::HotKey, kBefore}}, 16 * kGiB, kBefore + kMiB).Balloon,
              "只释放了少量内存。使用中的内存大多属于正在使用它的程序。");
}

TEST(FreedMemory, AFreeAfterAMeasurementEndedIsMeasuredFromItsOwnReading) {
    LanguageScope english(Language::English);
    FreedMemoryMeasurement measurement;
    measurement.Begin(FreeTrigger::Periodic, Reading(16 * kGiB, kBefore));
    measurement.Finish(Reading(16 * kGiB, kAfter), kEnglish);
    measurement.Begin(FreeTrigger::Menu, Reading(16 * kGiB, kAfter));
    const FreedMemoryNotice notice = measurement.Finish(Reading(16 * kGiB, kAfter + 2 * kGiB), kEnglish);
    EXPECT_EQ(notice.Balloon, "Freed 2 GB. 8.1 GB is now available.");
    EXPECT_EQ(notice.LogLine, "Free up memory (menu): 2 GB freed, 8.1 GB now available (6.1 GB before)");
}
}  // namespace
