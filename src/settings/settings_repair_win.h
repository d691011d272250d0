#pragma once

#include <string>

// What the start found beside the settings file.
struct SettingsRepair {
    std::wstring RestoredFrom;   // the whole copy of a cut-off save the file was restored from
    std::wstring DamagedKeptAs;  // where the file as it was before the restore is kept
};

// Looks at the temporary copies that saves left beside the settings file at path (see IniFileWriter): a settings file
// that does not read whole is restored from the newest whole copy no running copy of the program holds; copies
// that are not whole are never used, and are named in the log; copies nobody holds or needs are removed once
// they are older than kLeftoverAgeMinutes. Every restore and removal is written to the log.
SettingsRepair RepairSettingsFile(const std::wstring& path, unsigned long waitMs);
