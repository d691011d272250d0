#pragma once

#include <optional>
#include <string>
#include <string_view>

// The mark that makes a save's temporary copy known to be whole: appended after the new file's bytes once they are
// all written, before the settings file itself is written in place.
std::string WholeCopyMark(std::string_view contents);
// The settings file's bytes a marked copy holds; nothing when the mark is missing or does not match them.
std::optional<std::string_view> WholeCopyContents(std::string_view copy);

// What the start does with a save's temporary copy it finds beside the settings file.
enum class LeftoverAction { Keep, Restore, Remove };
struct LeftoverCopy {
    bool Held = false;   // a running copy of the program has it open, or its process still runs
    bool Whole = false;  // WholeCopyContents answers
    bool Old = false;    // last written more than kLeftoverAgeMinutes ago
};
inline constexpr int kLeftoverAgeMinutes = 10;
LeftoverAction DecideLeftover(const LeftoverCopy& copy, bool settingsNeedRestore);
