#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The paths of the components of path below its root, from the top down: "C:\a\b" gives "C:\a" and "C:\a\b";
// "\\server\share\a" gives "\\server\share\a"; a "\\?\" prefix is kept on each. Empty for a relative path.
std::vector<std::wstring> PathComponents(std::wstring_view path);

// Whether a file with these attributes (FILE_ATTRIBUTE_*) and reparse tag is a link the system would follow: a
// symbolic link, or a junction or mount point. Tag 0 with the reparse-point attribute: the kind is unknown.
bool IsFollowedLink(uint32_t attributes, uint32_t tag);
