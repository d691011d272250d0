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
    lastTick_ = now;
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
// the lists keep their storage from one reading to the next.
bool MemoryHistoryFeature::ReadFresh(uint32_t now) {
    growthRead_ = true;
    lastGrowthTick_ = now;
    lists_.Begin();
    const bool read = sources_.ReadProcesses && sources_.ReadProcesses([this](const SystemProcessEntryView& e) {
        lists_.Add(e.ProcessId, e.CreationFileTime, e.PrivateBytes, Narrow(e.Name));
    });
    if (read)
        growth_.Update(now, lists_.Fresh());
    return read;
}

void MemoryHistoryFeature::ReadGrowth(uint32_t now) {
    if (ReadFresh(now))
        lists_.Keep(now);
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

// The growth is read once a minute, so a program that leaks gigabytes within the last minute would not show in its
// robust 30-minute growth yet: at the crossing the processes are read afresh and their growth since a reading a
// minute or so ago (at least 30 s) stands beside it. Every candidate of both kinds is gathered first, then ranked,
// and one choice is made among them.
bool MemoryHistoryFeature::FindGrower(GrowingProcess& grower) {
    if (totalPhys_ == 0)
        return false;
    const auto share = static_cast<uint64_t>(std::clamp(settings_.HistoryGrowthShare, 1, 100));
    const auto least = static_cast<int64_t>(totalPhys_ / 100 * share);
    candidates_.clear();
    if (ReadFresh(lastTick_)) {
        lists_.AddFreshGrowth(lastTick_, candidates_);
        lists_.Keep(lastTick_);
    }
    ProcessGrowthEntry slow[ProcessGrowth::kTracked];
    candidates_.insert(candidates_.end(), slow,
                       slow + growth_.RankGrowth(kWarningGrowthMinutes, slow, ProcessGrowth::kTracked));

    // The one choice among them, ranked most first: the first that grew by more than the share.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const auto& a, const auto& b) { return a.GrowthBytes > b.GrowthBytes; });
    if (candidates_.empty() || candidates_.front().GrowthBytes <= least)
        return false;
    const ProcessGrowthEntry& chosen = candidates_.front();
    grower.ProcessId = chosen.ProcessId;
    grower.CreationTime = chosen.CreationTime;
    grower.ExeName = std::string(chosen.ExeName);
    grower.GrowthText = FormatByteSize(static_cast<uint64_t>(chosen.GrowthBytes), UserNumberSeparators());
    return true;
}
