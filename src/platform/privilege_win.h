#pragma once

#include <windows.h>

#include "platform/unique_handle_win.h"

// Enables one privilege of the program's own token ("SeDebugPrivilege" ...) for as long as it lives, and then puts
// it back as it was. Unelevated it does nothing: such a token does not hold the privileges worth enabling.
class PrivilegeGuard {
  public:
    explicit PrivilegeGuard(const wchar_t* name);
    ~PrivilegeGuard();
    PrivilegeGuard(const PrivilegeGuard&) = delete;
    PrivilegeGuard& operator=(const PrivilegeGuard&) = delete;

  private:
    UniqueKernelHandle token_;
    TOKEN_PRIVILEGES previous_{};
    bool changed_ = false;
};

// Whether the program's own token holds the privilege enabled.
bool PrivilegeEnabled(const wchar_t* name);
