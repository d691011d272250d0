// Run as administrator, the program writes through no link that an administrator does not own, and it holds
// SeDebugPrivilege only around the one open that needs it. Wine's token is elevated; the tests say so through the
// hooks either way. Wine 8 makes no symbolic links or junctions (CreateSymbolicLinkW does nothing, and
// FSCTL_SET_REPARSE_POINT answers ERROR_NOT_SUPPORTED), but shows the profile's "Desktop", a Unix symbolic link, as a
// reparse point without a tag; its owner reads as the user.
#include <windows.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_form_test_util.h"
#include "platform/link_trust_win.h"
#include "platform/privilege_win.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "win_test_util.h"

using namespace WinTest;
using testing::HasSubstr;

namespace {
struct ScopedLinkTrust {
    LinkTrustHooks Previous;
    explicit ScopedLinkTrust(LinkTrustHooks hooks) : Previous(SetLinkTrustHooks(std::move(hooks))) {}
    ~ScopedLinkTrust() { SetLinkTrustHooks(std::move(Previous)); }
};

LinkTrustHooks Elevated(bool elevated) {
    LinkTrustHooks hooks;
    hooks.Elevated = [elevated] { return elevated; };
    return hooks;
}

void SetPrivilege(const wchar_t* name, bool enabled) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES state{};
    state.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, name, &state.Privileges[0].Luid));
    state.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
    AdjustTokenPrivileges(token, FALSE, &state, 0, nullptr, nullptr);
    CloseHandle(token);
}
}  // namespace

// Every component of the path is looked at: the link is the folder above the file, and only its owner, an elevated
// token and the link itself decide.
TEST(LinkTrust, AnElevatedProgramFollowsOnlyAnAdministratorsLinks) {
    wchar_t desktop[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
    if (!(GetFileAttributesW(desktop) & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "the desktop folder is no link here";
    const std::wstring below = std::wstring(desktop) + L"\\Brindell\\Lumivex\\Lumivex.Settings";
    {
        ScopedLinkTrust trust(Elevated(true));  // the owner as the system reads it: the user under Wine
        EXPECT_EQ(UntrustedLinkIn(below), desktop);
    }
    LinkTrustHooks administrator = Elevated(true);
    administrator.AdministratorOwns = [](const std::wstring&) { return true; };
    {
        ScopedLinkTrust trust(administrator);
        EXPECT_EQ(UntrustedLinkIn(below), L"");
    }
    ScopedLinkTrust trust(Elevated(false));
    EXPECT_EQ(UntrustedLinkIn(below), L"");
}

// The settings folder is a link the user made: an elevated save is refused with a message that names the file and
// the link, and writes nothing; unelevated, the same save goes through the link.
TEST(LinkTrust, AnElevatedSaveThroughAUsersLinkWritesNothing) {
    TempDir dir;
    ErrorCapture capture;
    auto form = MakePortableForm(dir, capture.Hooks());
    const std::wstring path = dir.File(L"Lumivex.Settings");
    std::wstring link = dir.Path();
    while (!link.empty() && link.back() == L'\\')
        link.pop_back();
    LinkTrustHooks hooks = Elevated(true);
    hooks.IsLink = [link](const std::wstring& p) { return p == link; };
    hooks.AdministratorOwns = [](const std::wstring&) { return false; };
    {
        ScopedLinkTrust trust(hooks);
        EXPECT_FALSE(MainFormProbe(*form).SaveSettingsFile());
    }
    EXPECT_EQ(ReadBytes(path), "[General]\r\n");
    EXPECT_THAT(capture.Errors, HasSubstr(FormatText(TextId::ErrorUntrustedLink, {Narrow(path), Narrow(link)})));

    hooks.Elevated = [] { return false; };
    ScopedLinkTrust trust(hooks);
    EXPECT_TRUE(MainFormProbe(*form).SaveSettingsFile());
    EXPECT_THAT(ReadText(path), HasSubstr("RefreshRate="));
}

TEST(LinkTrust, SeDebugPrivilegeIsEnabledOnlyInsideTheGuardAndNotAtStart) {
    ScopedLinkTrust trust(Elevated(true));
    SetPrivilege(SE_DEBUG_NAME, false);
    {
        TempDir dir;
        auto form = MakePortableForm(dir);
        EXPECT_FALSE(PrivilegeEnabled(SE_DEBUG_NAME)) << "enabled at start";
    }
    {
        PrivilegeGuard debug(SE_DEBUG_NAME);
        EXPECT_TRUE(PrivilegeEnabled(SE_DEBUG_NAME));
    }
    EXPECT_FALSE(PrivilegeEnabled(SE_DEBUG_NAME)) << "the guard leaves it enabled";
    // Enabled before, enabled after.
    SetPrivilege(SE_DEBUG_NAME, true);
    { PrivilegeGuard debug(SE_DEBUG_NAME); }
    EXPECT_TRUE(PrivilegeEnabled(SE_DEBUG_NAME));
    SetPrivilege(SE_DEBUG_NAME, false);
    // Unelevated, nothing is enabled.
    ScopedLinkTrust unelevated(Elevated(false));
    PrivilegeGuard debug(SE_DEBUG_NAME);
    EXPECT_FALSE(PrivilegeEnabled(SE_DEBUG_NAME));
}
