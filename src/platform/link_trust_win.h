#pragma once

#include <functional>
#include <string>

// What the link rule asks the system; tests answer in its place. An empty member asks the system.
struct LinkTrustHooks {
    std::function<bool()> Elevated;                                   // the program's token is elevated
    std::function<bool(const std::wstring& path)> IsLink;             // a symbolic link, junction or mount point
    std::function<bool(const std::wstring& link)> AdministratorOwns;  // the link's owner is an administrator
};
// Replaces the hooks; returns those it replaces.
LinkTrustHooks SetLinkTrustHooks(LinkTrustHooks hooks);

bool RunsElevated();

// Where a program run as administrator must not write through path: the first symbolic link, junction or mount point
// in it that no administrator owns. Empty when path may be written, and always when the program is not elevated.
std::wstring UntrustedLinkIn(const std::wstring& path);

// The one check before a write: true, with an error that names path and the link, when the write must not happen.
bool RefusedForUntrustedLink(const std::wstring& path);
