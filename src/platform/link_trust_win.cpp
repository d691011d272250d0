#include "platform/link_trust_win.h"

#include <windows.h>
// after windows.h
#include <aclapi.h>
#include <sddl.h>

#include <utility>

#include "platform/error_report_win.h"
#include "platform/link_trust.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "platform/unique_handle_win.h"

// A program run as administrator that writes where the user's own folders lead would write wherever the user points
// a link: a junction or symbolic link in the settings, themes or dump folder could send its files over a system
// file, with the administrator's rights. Such a program therefore follows only links that an administrator made
// (owned by BUILTIN\Administrators, SYSTEM or TrustedInstaller: the system's own, such as "Documents and Settings").
// Every component of the path is checked, from below the drive or share down to the file, not only the last: a link
// anywhere on the way leads the rest of the path elsewhere, and a user can make one in any folder the user may
// write (the whole profile). Folders the user may not write (the drive's root, "Users") can only hold an
// administrator's links, which pass. Unelevated, the program has no more rights than the user, and links are followed.

namespace {
LinkTrustHooks gHooks;

bool TokenIsElevated() {
    UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD length = 0;
    return GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &length) &&
           elevation.TokenIsElevated != 0;
}

bool IsAdministratorSid(PSID sid) {
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid))
        return true;
    PSID trustedInstaller = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &trustedInstaller))
        return false;
    const bool same = EqualSid(sid, trustedInstaller) != FALSE;
    LocalFree(trustedInstaller);
    return same;
}

// The owner of the link itself, not of what it leads to.
bool LinkOwnedByAdministrator(const std::wstring& link) {
    UniqueFile file(CreateFileW(link.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
    if (!file)
        return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    const bool administrator = owner && IsAdministratorSid(owner);
    LocalFree(descriptor);
    return administrator;
}

// The reparse tag comes from the directory listing (FindFirstFile's dwReserved0). Wine 8 makes no reparse points
// of its own, but shows a Unix symbolic link to a folder (such as the profile's "Desktop") with the reparse-point
// attribute and tag 0: IsFollowedLink counts that as a link.
bool IsLink(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return IsFollowedLink(found.dwFileAttributes, found.dwReserved0);
}
}  // namespace

LinkTrustHooks SetLinkTrustHooks(LinkTrustHooks hooks) {
    return std::exchange(gHooks, std::move(hooks));
}

bool RunsElevated() {
    return gHooks.Elevated ? gHooks.Elevated() : TokenIsElevated();
}

std::wstring UntrustedLinkIn(const std::wstring& path) {
    if (!RunsElevated())
        return std::wstring();
    for (const std::wstring& component : PathComponents(path)) {
        if (!(gHooks.IsLink ? gHooks.IsLink(component) : IsLink(component)))
            continue;
        const bool administrator =
            gHooks.AdministratorOwns ? gHooks.AdministratorOwns(component) : LinkOwnedByAdministrator(component);
        if (!administrator)
            return component;
    }
    return std::wstring();
}

bool RefusedForUntrustedLink(const std::wstring& path) {
    const std::wstring link = UntrustedLinkIn(path);
    if (link.empty())
        return false;
    ReportError(FormatText(TextId::ErrorUntrustedLink, {Narrow(path), Narrow(link)}));
    return true;
}
