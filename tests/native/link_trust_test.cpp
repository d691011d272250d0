#include "platform/link_trust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LinkTrust, EveryComponentBelowTheRootIsLookedAt) {
    using Paths = std::vector<std::wstring>;
    EXPECT_EQ(PathComponents(L"C:\\Users\\me\\AppData\\Lumivex.Settings"),
              (Paths{L"C:\\Users", L"C:\\Users\\me", L"C:\\Users\\me\\AppData",
                     L"C:\\Users\\me\\AppData\\Lumivex.Settings"}));
    EXPECT_EQ(PathComponents(L"C:\\a\\\\b\\"), (Paths{L"C:\\a", L"C:\\a\\\\b"}));
    EXPECT_EQ(PathComponents(L"\\\\server\\share\\a\\b"), (Paths{L"\\\\server\\share\\a", L"\\\\server\\share\\a\\b"}));
    EXPECT_EQ(PathComponents(L"\\\\?\\C:\\a"), (Paths{L"\\\\?\\C:\\a"}));
    EXPECT_EQ(PathComponents(L"\\\\?\\UNC\\server\\share\\a"), (Paths{L"\\\\?\\UNC\\server\\share\\a"}));
    EXPECT_TRUE(PathComponents(L"C:\\").empty());
    EXPECT_TRUE(PathComponents(L"relative\\path").empty());
    EXPECT_TRUE(PathComponents(L"\\\\server").empty());
}

TEST(LinkTrust, SymbolicLinksAndJunctionsAreLinksOtherReparsePointsAreNot) {
    constexpr uint32_t kReparse = 0x400;
    EXPECT_TRUE(IsFollowedLink(kReparse | 0x10, 0xA000000C));   // symbolic link to a folder
    EXPECT_TRUE(IsFollowedLink(kReparse | 0x10, 0xA0000003));   // junction or mount point
    EXPECT_TRUE(IsFollowedLink(kReparse | 0x10, 0));            // the kind is not told (Wine)
    EXPECT_FALSE(IsFollowedLink(kReparse | 0x10, 0x9000601A));  // a cloud file's folder
    EXPECT_FALSE(IsFollowedLink(kReparse, 0x80000013));         // a deduplicated file
    EXPECT_FALSE(IsFollowedLink(0x10, 0xA000000C));             // no reparse point at all
}
