#include "settings/whole_copy.h"

#include <cstdint>

namespace {
// The mark is a comment line of fixed length at the copy's end, in the file's own encoding, so a copy opened by hand
// reads as the settings with one more comment:
//     "; Lumivex whole copy: <length, 16 hex digits> bytes, check <FNV-1a 64 of those bytes, 16 hex digits>"
// It starts with a line break of its own, so it never joins the file's last line. The mark is never part of the
// settings file: a restore writes only the bytes before it, and a save that renames its copy into place writes none.
constexpr std::string_view kPrefix = "\r\n; Lumivex whole copy: ";
constexpr std::string_view kMiddle = " bytes, check ";
constexpr std::string_view kEnd = "\r\n";
constexpr size_t kHexDigits = 16;
constexpr size_t kMarkChars = kPrefix.size() + kHexDigits + kMiddle.size() + kHexDigits + kEnd.size();

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    std::string text(kHexDigits, '0');
    for (size_t i = kHexDigits; i-- > 0; value >>= 4)
        text[i] = "0123456789abcdef"[value & 0xF];
    return text;
}

std::string MarkText(std::string_view contents) {
    std::string text(kPrefix);
    text += Hex(contents.size());
    text += kMiddle;
    text += Hex(Fnv1a(contents));
    text += kEnd;
    return text;
}

// How the file holds ASCII: UTF-16 files start with their byte-order mark; every other encoding the program writes
// holds ASCII as single bytes.
struct Layout {
    size_t Width;
    bool HighFirst;
};

Layout LayoutOf(std::string_view contents) {
    if (contents.size() >= 2 && contents[0] == '\xFF' && contents[1] == '\xFE')
        return {2, false};
    if (contents.size() >= 2 && contents[0] == '\xFE' && contents[1] == '\xFF')
        return {2, true};
    return {1, false};
}

std::string Encode(const std::string& ascii, Layout layout) {
    if (layout.Width == 1)
        return ascii;
    std::string bytes;
    for (char c : ascii) {
        bytes += layout.HighFirst ? '\0' : c;
        bytes += layout.HighFirst ? c : '\0';
    }
    return bytes;
}
}  // namespace

std::string WholeCopyMark(std::string_view contents) {
    return Encode(MarkText(contents), LayoutOf(contents));
}

std::optional<std::string_view> WholeCopyContents(std::string_view copy) {
    const size_t markBytes = kMarkChars * LayoutOf(copy).Width;
    if (copy.size() < markBytes)
        return std::nullopt;
    std::string_view contents = copy.substr(0, copy.size() - markBytes);
    if (copy.substr(contents.size()) != WholeCopyMark(contents))
        return std::nullopt;
    return contents;
}

// A copy a running program holds is its save in progress: never touched. A whole copy restores a settings file
// that does not read whole (a save written in place was cut off); any other copy is kept for a while, as a save may
// still be renaming it, and then removed.
LeftoverAction DecideLeftover(const LeftoverCopy& copy, bool settingsNeedRestore) {
    if (copy.Held)
        return LeftoverAction::Keep;
    if (copy.Whole && settingsNeedRestore)
        return LeftoverAction::Restore;
    return copy.Old ? LeftoverAction::Remove : LeftoverAction::Keep;
}
