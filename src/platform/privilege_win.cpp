#include "platform/privilege_win.h"

#include "platform/link_trust_win.h"

// A privilege such as SeDebugPrivilege lets the program open any process, whatever its access rules say. It is
// enabled only around the one call that needs it, so that nothing else the program does (a plug-in of the shell,
// a library, a fault) ever runs with it.
PrivilegeGuard::PrivilegeGuard(const wchar_t* name) {
    if (!RunsElevated())
        return;
    LUID luid;
    if (!LookupPrivilegeValueW(nullptr, name, &luid) ||
        !OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token_.Put()))
        return;
    TOKEN_PRIVILEGES state{};
    state.PrivilegeCount = 1;
    state.Privileges[0].Luid = luid;
    state.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD length = 0;
    // ERROR_NOT_ALL_ASSIGNED: the token does not hold it, and nothing changed.
    changed_ = AdjustTokenPrivileges(token_.Get(), FALSE, &state, sizeof previous_, &previous_, &length) &&
               GetLastError() == ERROR_SUCCESS;
}

// `previous_` lists what the call changed, as it was: nothing when the privilege was enabled already.
PrivilegeGuard::~PrivilegeGuard() {
    if (changed_ && previous_.PrivilegeCount > 0)
        AdjustTokenPrivileges(token_.Get(), FALSE, &previous_, 0, nullptr, nullptr);
}

bool PrivilegeEnabled(const wchar_t* name) {
    UniqueKernelHandle token;
    LUID luid;
    if (!LookupPrivilegeValueW(nullptr, name, &luid) ||
        !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        return false;
    PRIVILEGE_SET set{};
    set.PrivilegeCount = 1;
    set.Privilege[0].Luid = luid;
    BOOL held = FALSE;
    return PrivilegeCheck(token.Get(), &set, &held) && held;
}
