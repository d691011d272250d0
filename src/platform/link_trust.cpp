#include "platform/link_trust.h"

namespace {
constexpr uint32_t kReparsePointAttribute = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT
constexpr uint32_t kSymbolicLinkTag = 0xA000000C;   // IO_REPARSE_TAG_SYMLINK
constexpr uint32_t kMountPointTag = 0xA0000003;     // IO_REPARSE_TAG_MOUNT_POINT (junctions too)

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Where the first component below the root starts: after "C:\", "\\server\share\" or "\\?\C:\"; npos when path
// has no root.
size_t RootEnd(std::wstring_view path) {
    size_t start = 0;
    if (path.substr(0, 4) == L"\\\\?\\" || path.substr(0, 4) == L"\\\\.\\")
        start = 4;
    std::wstring_view rest = path.substr(start);
    if (start == 4 && (rest.substr(0, 4) == L"UNC\\" || rest.substr(0, 4) == L"unc\\"))
        rest = rest.substr(4), start += 4;
    else if (start == 0 && rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1]))
        rest = rest.substr(2), start = 2;
    else if (rest.size() >= 3 && rest[1] == L':' && IsSeparator(rest[2]))
        return start + 3;
    else
        return std::wstring_view::npos;
    // A share: server and share name are the root.
    size_t at = 0;
    for (int part = 0; part < 2; ++part) {
        while (at < rest.size() && !IsSeparator(rest[at]))
            ++at;
        if (at == 0 || at >= rest.size())
            return part == 1 && at > 0 ? start + rest.size() : std::wstring_view::npos;
        ++at;
    }
    return start + at;
}
}  // namespace

std::vector<std::wstring> PathComponents(std::wstring_view path) {
    std::vector<std::wstring> components;
    const size_t root = RootEnd(path);
    if (root == std::wstring_view::npos)
        return components;
    for (size_t at = root; at < path.size();) {
        size_t end = at;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > at)
            components.emplace_back(path.substr(0, end));
        at = end + 1;
    }
    return components;
}

// Other reparse points (cloud files, deduplicated files, app execution aliases) keep their data where they stand:
// they lead nowhere else and are written as any file.
bool IsFollowedLink(uint32_t attributes, uint32_t tag) {
    if (!(attributes & kReparsePointAttribute))
        return false;
    return tag == kSymbolicLinkTag || tag == kMountPointTag || tag == 0;
}
