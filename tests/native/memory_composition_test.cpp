// What the history window shows of physical memory's composition, from a table of staged readings: the bar's parts
// and their shares, the rows and their texts, where the system gave every figure and where it gave only some.
#include "history/memory_composition.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
constexpr uint64_t kGiB = 1ull << 30;

struct English {
    English() { SetLanguage(Language::English); }
    ~English() { SetLanguage(Language::Chinese); }
};

// A 16 GiB machine as Windows 11 reads it: 15.8 GiB managed, 6 in use (1 compressed), 1 modified, 7 standby, 1.8 free.
CompositionReadings Full() {
    CompositionReadings r;
    r.PhysicalTotal = 15 * kGiB + 8 * kGiB / 10;
    r.Available = 8 * kGiB + 8 * kGiB / 10;
    r.Modified = 1 * kGiB;
    r.Standby = 7 * kGiB;
    r.Free = 1 * kGiB + 8 * kGiB / 10;
    r.Compressed = 1 * kGiB;
    r.CommitTotal = 9 * kGiB;
    r.CommitLimit = 20 * kGiB;
    r.CommitPeak = 12 * kGiB;
    r.PagedPool = kGiB / 2;
    r.NonPagedPool = kGiB / 4;
    r.SystemCache = 8 * kGiB;
    r.Installed = 16 * kGiB;
    return r;
}

std::vector<std::pair<CompositionPart, double>> Bar(const MemoryComposition& c) {
    std::vector<std::pair<CompositionPart, double>> bar;
    for (size_t i = 0; i < c.SegmentCount(); ++i)
        bar.emplace_back(c.Segment(i).Part, c.Segment(i).Share);
    return bar;
}

// "Label: value" per row, in English.
std::vector<std::string> Rows(const MemoryComposition& c) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < c.RowCount(); ++i)
        rows.push_back(std::string(Text(MemoryComposition::Label(c.Row(i).Figure))) + ": " +
                       MemoryComposition::ValueText(c.Row(i), NumberSeparators{}));
    return rows;
}
}  // namespace

TEST(MemoryComposition, ShowsWhatIsKnownAndNeverAMissingFigureAsZero) {
    English english;
    using P = CompositionPart;
    const double total = 15.8;
    const std::string na = ": Not available";
    struct Case {
        const char* Name;
        void (*Stage)(CompositionReadings&);
        std::vector<std::pair<CompositionPart, double>> Bar;  // in GiB of the total
        double CompressedGiB;
        std::vector<std::string> Changed;  // the rows that differ from every figure's; "-Label": the row is absent
    };
    const std::vector<std::string> fullRows = {
        "In use: 6 GB",       "Compressed: 1024 MB",    "Modified: 1024 MB",   "Standby: 7 GB",
        "Free: 1.8 GB",       "Committed: 9 GB",        "Commit limit: 20 GB", "Peak: 12 GB",
        "Paged pool: 512 MB", "Non-paged pool: 256 MB", "System cache: 8 GB",  "Hardware reserved: 205 MB",
        "Installed: 16 GB"};
    const std::vector<std::pair<CompositionPart, double>> fullBar = {
        {P::InUse, 6}, {P::Modified, 1}, {P::Standby, 7}, {P::Free, 1.8}};
    const Case cases[] = {
        {"every figure", [](CompositionReadings&) {}, fullBar, 1, {}},
        {"no Memory Compression process",
         [](CompositionReadings& r) { r.Compressed.reset(); },
         fullBar,
         0,
         {"-Compressed"}},
        {"no page list counters (Wine)",
         [](CompositionReadings& r) { r.Modified.reset(), r.Standby.reset(), r.Free.reset(), r.Compressed.reset(); },
         {{P::Unknown, total}},
         0,
         {"In use" + na, "-Compressed", "Modified" + na, "Standby" + na, "Free" + na}},
        {"standby counter missing",
         [](CompositionReadings& r) { r.Standby.reset(); },
         {{P::InUse, 6}, {P::Modified, 1}, {P::Free, 1.8}, {P::Unknown, 7}},
         1,
         {"Standby" + na}},
        {"no installed memory (older Windows)",
         [](CompositionReadings& r) { r.Installed.reset(); },
         fullBar,
         1,
         {"Hardware reserved" + na, "Installed" + na}},
        {"installed below the total",
         [](CompositionReadings& r) { r.Installed = 15 * kGiB; },
         fullBar,
         1,
         {"Hardware reserved" + na, "Installed: 15 GB"}},
        {"Wine's zeros: peak, pools, system cache",
         [](CompositionReadings& r) { r.CommitPeak = r.PagedPool = r.NonPagedPool = r.SystemCache = 0; },
         fullBar,
         1,
         {"Peak" + na, "Paged pool" + na, "Non-paged pool" + na, "System cache" + na}},
        {"no performance information",
         [](CompositionReadings& r) {
             r.PhysicalTotal.reset(), r.Available.reset(), r.CommitTotal.reset(), r.CommitLimit.reset();
             r.CommitPeak.reset(), r.PagedPool.reset(), r.NonPagedPool.reset(), r.SystemCache.reset();
         },
         {},
         0,
         {"In use" + na, "Committed" + na, "Commit limit" + na, "Peak" + na, "Paged pool" + na, "Non-paged pool" + na,
          "System cache" + na, "Hardware reserved" + na}},
        // The lists read a moment after the total come to more than it: the known parts share the bar.
        {"lists larger than the rest",
         [](CompositionReadings& r) { r.Standby = 8 * kGiB + 8 * kGiB / 10; },
         {{P::InUse, 6 * total / 17.6},
          {P::Modified, total / 17.6},
          {P::Standby, 8.8 * total / 17.6},
          {P::Free, 1.8 * total / 17.6}},
         total / 17.6,
         {"Standby: 8.8 GB"}},
    };
    for (const Case& c : cases) {
        CompositionReadings readings = Full();
        c.Stage(readings);
        MemoryComposition composition;
        composition.Update(readings);
        const auto bar = Bar(composition);
        ASSERT_EQ(bar.size(), c.Bar.size()) << c.Name;
        double sum = 0;
        for (size_t i = 0; i < bar.size(); ++i) {
            EXPECT_EQ(bar[i].first, c.Bar[i].first) << c.Name << " part " << i;
            EXPECT_NEAR(bar[i].second, c.Bar[i].second / total, 1e-9) << c.Name << " part " << i;
            sum += bar[i].second;
        }
        if (!bar.empty()) {
            EXPECT_NEAR(sum, 1, 1e-9) << c.Name;
        }
        EXPECT_NEAR(composition.CompressedShare(), c.CompressedGiB / total, 1e-9) << c.Name;

        std::vector<std::string> expected;
        for (const std::string& row : fullRows) {
            const std::string label = row.substr(0, row.find(':'));
            std::string shown = row;
            for (const std::string& changed : c.Changed) {
                if (changed == "-" + label)
                    shown.clear();
                else if (changed.substr(0, changed.find(':')) == label)
                    shown = changed;
            }
            if (!shown.empty())
                expected.push_back(shown);
        }
        EXPECT_EQ(Rows(composition), expected) << c.Name;
    }
}

// In Chinese a missing figure reads as Task Manager says it, and every figure has its meaning in both languages.
TEST(MemoryComposition, EveryFigureHasAMeaningAndAMissingOneReadsNotAvailable) {
    MemoryComposition composition;
    composition.Update(CompositionReadings{});
    ASSERT_EQ(composition.RowCount(), kCompositionFigures - 1);  // no compressed row
    EXPECT_EQ(MemoryComposition::ValueText(composition.Row(0), NumberSeparators{}), "不可用");
    for (size_t i = 0; i < kCompositionFigures; ++i) {
        const auto figure = static_cast<CompositionFigure>(i);
        for (Language language : {Language::Chinese, Language::English}) {
            EXPECT_FALSE(std::string(Text(MemoryComposition::Label(figure), language)).empty()) << i;
            EXPECT_GT(std::string(Text(MemoryComposition::Meaning(figure), language)).size(), 20u) << i;
        }
    }
}
