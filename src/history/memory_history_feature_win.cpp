// The memory history of the running program: every tick's reading, the processes' private bytes once a minute, the
// growth shown in the tray menu and named in the high-memory warning, and the window that shows it all.
#include "history/memory_history_feature_win.h"

#include <algorithm>

#include "memory/memory_format.h"
#include "memory/memory_status_win.h"
#include "platform/system_look_win.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "platform/unique_handle_win.h"
#include "processes/process_query_win.h"

namespace {
constexpr uint32_t kGrowthPeriodMs = 60000;
constexpr uint32_t kMenuGrowthMinutes = 60;
constexpr uint32_t kWarningGrowthMinutes = 30;
}  // namespace

MemoryHistoryFeature::MemoryHistoryFeature(const Settings& settings, Sources sources)
    : settings_(settings), sources_(std::move(sources)) {}

MemoryHistoryFeature::~MemoryHistoryFeature() = default;

void MemoryHistoryFeature::Tick(const MemorySample& sample, uint32_t now) {
    totalPhys_ = sample.TotalPhys;
    history_.Add(now, sample);
    if (!growthRead_ || now - lastGrowthTick_ >= kGrowthPeriodMs)
        ReadGrowth(now);
    if (window_)
        window_->Refresh();
}

// The window and its buffers are made the first time it opens: a program that is never asked for its history does
// not carry them.
void MemoryHistoryFeature::ShowWindow() {
    if (!window_) {
        window_ = std::make_unique<HistoryWindow>(history_, growth_, settings_);
        window_->OnProcessChosen = [this](const ProcessGrowthEntry& entry) { ChooseProcess(entry); };
        window_->ReadHighContrast = [this] {
            return sources_.HighContrast ? sources_.HighContrast() : HighContrastOn();
        };
    }
    window_->Show();
}

void MemoryHistoryFeature::CloseWindow() {
    if (window_)
        window_->Close();
}

// The dialog's version details come from the program's file, whose path the process itself gives while it is still
// the process the row was made for.
void MemoryHistoryFeature::ChooseProcess(const ProcessGrowthEntry& entry) {
    if (!sources_.ProcessChosen)
        return;
    ProcessIdentity identity{entry.ProcessId, entry.CreationTime, ""};
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.ProcessId));
    uint64_t created = 0;
    if (process && ProcessQuery::CreationFileTime(process.Get(), created) && created == entry.CreationTime)
        identity.FullPath = ProcessQuery::ImagePath(process.Get());
    sources_.ProcessChosen(std::move(identity), std::string(entry.ExeName));
}

// One system-wide list of the processes, the same call the menu's rows come from, without opening any process;
// the buffer, the names and the readings keep their storage from one minute to the next.
void MemoryHistoryFeature::ReadGrowth(uint32_t now) {
    growthRead_ = true;
    lastGrowthTick_ = now;
    growthReadings_.clear();
    size_t count = 0;
    const bool read = sources_.ReadProcesses && sources_.ReadProcesses([&](const SystemProcessEntryView& e) {
        if (count == growthNames_.size())
            growthNames_.emplace_back();
        growthNames_[count++] = Narrow(e.Name);
        growthReadings_.push_back({e.ProcessId, e.CreationFileTime, e.PrivateBytes, {}});
    });
    if (!read)
        return;
    // The names are in place now that the list no longer grows.
    for (size_t i = 0; i < count; ++i)
        growthReadings_[i].ExeName = growthNames_[i];
    growth_.Update(now, growthReadings_);
}

void MemoryHistoryFeature::PrepareMenuGrowth(uint32_t now) {
    menuGrowth_.clear();
    if (!settings_.ShowGrowthInMenu)
        return;
    ReadGrowth(now);
    ProcessGrowthEntry entries[ProcessGrowth::kTracked];
    const size_t count = growth_.RankGrowth(kMenuGrowthMinutes, entries, ProcessGrowth::kTracked);
    for (size_t i = 0; i < count; ++i)
        menuGrowth_.push_back(
            {entries[i].ProcessId, entries[i].CreationTime, static_cast<uint64_t>(entries[i].GrowthBytes)});
}

std::string MemoryHistoryFeature::MenuGrowthMark(uint32_t processId, uint64_t creationFileTime) const {
    for (const MenuGrowth& g : menuGrowth_) {
        if (g.ProcessId == processId && g.CreationTime == creationFileTime)
            return "  " + FormatText(TextId::MenuGrowthMark, {FormatByteSize(g.Bytes, UserNumberSeparators())});
    }
    return {};
}

bool MemoryHistoryFeature::FindGrower(GrowingProcess& grower) {
    const uint64_t total = totalPhys_;
    const auto share = static_cast<uint64_t>(std::clamp(settings_.HistoryGrowthShare, 1, 100));
    ProcessGrowthEntry entry;
    if (total == 0 || !growth_.GrewMoreThan(total / 100 * share, kWarningGrowthMinutes, entry))
        return false;
    grower.ProcessId = entry.ProcessId;
    grower.CreationTime = entry.CreationTime;
    grower.ExeName = std::string(entry.ExeName);
    grower.GrowthText = FormatByteSize(static_cast<uint64_t>(entry.GrowthBytes), UserNumberSeparators());
    return true;
}
