#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/growing_process.h"
#include "history/history_window_win.h"
#include "history/memory_composition_reader_win.h"
#include "history/memory_history.h"
#include "history/process_growth.h"
#include "history/recent_process_lists.h"
#include "memory/memory_sample.h"
#include "processes/process_actions_win.h"
#include "processes/process_snapshot_win.h"
#include "settings/settings.h"

// The memory history as the program uses it: every tick's reading, the private bytes of every process once a
// minute, the growth marks of the tray menu's rows, the grower the high-memory warning names, and the history window.
// It owns all of it; what it needs of the rest of the program comes through its sources.
class MemoryHistoryFeature {
  public:
    // Asked at each call, so whoever gives them may change what they reach at any time.
    struct Sources {
        // The system-wide process list (SystemProcessReader::Read); false when it could not be read.
        std::function<bool(const std::function<void(const SystemProcessEntryView&)>& visit)> ReadProcesses;
        std::function<bool()> HighContrast;  // the window's look; empty: the system's setting
        // A grower's row of the window was clicked: the process dialog of the tray menu for that process.
        std::function<void(ProcessIdentity identity, const std::string& exeName)> ProcessChosen;
        // Whether a process still runs as this program's user (ProcessQuery::OfThisUser); empty: never.
        std::function<bool(uint32_t processId, uint64_t creationFileTime)> SameUserProcess;
        // The system's figures of memory's composition but Compressed; empty: MemoryCompositionReader's.
        std::function<void(CompositionReadings&)> ReadComposition;
    };

    MemoryHistoryFeature(const Settings& settings, Sources sources);
    ~MemoryHistoryFeature();
    MemoryHistoryFeature(const MemoryHistoryFeature&) = delete;
    MemoryHistoryFeature& operator=(const MemoryHistoryFeature&) = delete;

    // A refresh tick's reading and memory pressure, taken at tick count `now`: recorded, the processes read when a
    // minute has passed since their last reading, the open window redrawn.
    void Tick(const MemorySample& sample, uint32_t now, PressureLevel pressure = PressureLevel::Low);
    // The minute's reading of every process's private bytes, at tick count `now`: into the growth ranking, and kept
    // as the newest of the two lists the warning measures the last minute's growth against.
    void ReadGrowth(uint32_t now);

    // The tray menu is about to open at `now`: with ShowGrowthInMenu the processes are read afresh and ranked once
    // for all of its rows; MenuGrowthMark is then a row's "  ↑ +1.2 GB", or "" for a process that did not grow.
    void PrepareMenuGrowth(uint32_t now);
    std::string MenuGrowthMark(uint32_t processId, uint64_t creationFileTime) const;

    // The process to name in the high-memory warning at the last tick: of those that grew by more than
    // HistoryGrowthShare percent of physical memory, in the last 30 minutes or since a reading a minute or so ago
    // (the processes are read afresh for it), the one that grew most of those of this session and user.
    bool FindGrower(GrowingProcess& grower);

    // The tray menu's process dialog for a process, as a grower's row of the window opens it.
    void ShowProcessDialog(uint32_t processId, uint64_t creationTime, const std::string& exeName);

    // "内存历史…": opens the window near the notification area, or brings it to the front; closes it.
    void ShowWindow();
    void CloseWindow();

  private:
    friend class MemoryHistoryFeatureProbe;  // the tests' way in
    // Reads every process into the fresh list and the growth, each entry also to `alsoVisit` when given; false when
    // the list could not be read.
    // The window's composition view: the system's figures, and the compressed part from the process list.
    void ReadComposition(CompositionReadings& readings);

    bool ReadFresh(uint32_t now, const std::function<void(const SystemProcessEntryView&)>& alsoVisit = nullptr);

    const Settings& settings_;
    Sources sources_;
    MemoryHistory history_;
    ProcessGrowth growth_;
    uint32_t lastTick_ = 0;
    uint64_t totalPhys_ = 0;                       // of the last tick
    PressureLevel pressure_ = PressureLevel::Low;  // of the last tick
    bool growthRead_ = false;
    uint32_t lastGrowthTick_ = 0;
    RecentProcessLists lists_;
    std::vector<ProcessGrowthEntry> candidates_;  // the warning's, its names valid until the next reading
    struct MenuGrowth {
        uint32_t ProcessId;
        uint64_t CreationTime;
        uint64_t Bytes;
    };
    std::vector<MenuGrowth> menuGrowth_;                          // ranked when the menu opens, for its rows' marks
    std::unique_ptr<HistoryWindow> window_;                       // made when first opened
    std::unique_ptr<MemoryCompositionReader> compositionReader_;  // while the window shows the composition
};
