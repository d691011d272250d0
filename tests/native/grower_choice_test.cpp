#include "processes/grower_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

using ::testing::ElementsAreArray;

namespace {
constexpr uint32_t kOurSession = 1;
constexpr int64_t kMB = 1 << 20;
}  // namespace

// Ranked candidates, most growth first; the rule names the first of our session and user above the threshold.
TEST(GrowerChoice, NamesOnlyAProcessOfThisSessionAndUser) {
    struct Case {
        const char* Name;
        std::vector<GrowerCandidate> Ranked;
        std::set<uint32_t> OursByUser;  // the ids whose token names our user
        std::optional<size_t> Chosen;
        std::vector<uint32_t> Asked;  // whose user is read, in order
    } cases[] = {
        {"ours grew most", {{10, 1, 900 * kMB, kOurSession}, {11, 1, 800 * kMB, kOurSession}}, {10, 11}, 0, {10}},
        {"another session's program grew more",
         {{10, 1, 900 * kMB, 0}, {11, 1, 800 * kMB, 2}, {12, 1, 700 * kMB, kOurSession}},
         {10, 11, 12},
         2,
         {12}},
        {"another user's program in our session grew more",
         {{10, 1, 900 * kMB, kOurSession}, {12, 1, 700 * kMB, kOurSession}},
         {12},
         1,
         {10, 12}},
        {"ours grew too little", {{10, 1, 900 * kMB, 2}, {12, 1, 400 * kMB, kOurSession}}, {10, 12}, std::nullopt, {}},
        {"a process gone from the list has no session",
         {{10, 1, 900 * kMB, std::nullopt}, {12, 1, 700 * kMB, kOurSession}},
         {10, 12},
         1,
         {12}},
        {"only others'", {{10, 1, 900 * kMB, kOurSession}, {11, 1, 800 * kMB, 3}}, {}, std::nullopt, {10}},
        {"nothing grew", {}, {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> asked;
        const std::optional<size_t> chosen =
            ChooseGrower(c.Ranked, 500 * kMB, kOurSession, [&](const GrowerCandidate& candidate) {
                asked.push_back(candidate.ProcessId);
                return c.OursByUser.count(candidate.ProcessId) != 0;
            });
        EXPECT_EQ(chosen, c.Chosen) << c.Name;
        EXPECT_THAT(asked, ElementsAreArray(c.Asked)) << c.Name;
    }
}

TEST(GrowerChoice, SessionsComeFromTheListByIdAndCreationTime) {
    std::vector<GrowerCandidate> ranked = {{10, 100, 900 * kMB, std::nullopt}, {11, 200, 800 * kMB, std::nullopt}};
    NoteSession(ranked, 10, 101, kOurSession);  // the id given again to a later process
    NoteSession(ranked, 11, 200, kOurSession);
    EXPECT_FALSE(ranked[0].SessionId.has_value());
    EXPECT_EQ(ranked[1].SessionId, kOurSession);
    EXPECT_EQ(ChooseGrower(ranked, 0, kOurSession, [](const GrowerCandidate&) { return true; }), 1u);
}
