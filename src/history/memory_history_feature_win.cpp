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
#include "processes/grower_choice.h"
#include "processes/process_query_win.h"

namespace {
constexpr uint32_t kGrowthPeriodMs = 60000;
constexpr uint32_t kMenuGrowthMinutes = 60;
constexpr uint32_t kWarningGrowthMinutes = 30;
}  // namespace

MemoryHistoryFeature::MemoryHistoryFeature(const Settings& settings, Sources sources)
    : settings_(settings), sources_(std::move(sources)) {}

MemoryHistoryFeature::~MemoryHistoryFeature() = default;

void MemoryHistoryFeature::Tick(const MemorySample& sample, uint32_t now, PressureLevel pressure) {
    lastTick_ = now;
    totalPhys_ = sample.TotalPhys;
    pressure_ = pressure;
    history_.Add(now, sample, pressure);
    if (!growthRead_ || now - lastGrowthTick_ >= kGrowthPeriodMs)
        ReadGrowth(now);
    if (window_) {
        window_->ShowPressure(pressure);
        window_->Refresh();
    }
}

// The window and its buffers are made the first time it opens: a program that is never asked for its history does
// not carry them.
void MemoryHistoryFeature::ShowWindow() {
    if (!window_) {
        window_ = std::make_unique<HistoryWindow>(history_, growth_, settings_);
        window_->OnProcessChosen = [this](const ProcessGrowthEntry& entry) {
            ShowProcessDialog(entry.ProcessId, entry.CreationTime, std::string(entry.ExeName));
        };
        window_->ReadHighContrast = [this] {
            return sources_.HighContrast ? sources_.HighContrast() : HighContrastOn();
        };
        window_->ReadComposition = [this](CompositionReadings& readings) { ReadComposition(readings); };
        window_->CompositionClosed = [this] { compositionReader_.reset(); };
    }
    window_->ShowPressure(pressure_);
    window_->Show();
}

// pdh.dll is loaded at the first reading after the window opened and freed when it closes. Compressed memory is the
// working set of the system's Memory Compression process (Windows 10 and later), from the same process list as the
// growth: there is no other figure for it that a user without administrator rights may read.
void MemoryHistoryFeature::ReadComposition(CompositionReadings& readings) {
    if (sources_.ReadComposition) {
        sources_.ReadComposition(readings);
    } else {
        if (!compositionReader_)
            compositionReader_ = std::make_unique<MemoryCompositionReader>();
        compositionReader_->Read(readings);
    }
    if (sources_.ReadProcesses) {
        sources_.ReadProcesses([&readings](const SystemProcessEntryView& e) {
            if (e.Name == L"Memory Compression")
                readings.Compressed = e.WorkingSet;
        });
    }
}

void MemoryHistoryFeature::CloseWindow() {
    if (window_)
        window_->Close();
}

// The dialog's version details come from the program's file, whose path the process itself gives while it is still
// the process the row was made for.
void MemoryHistoryFeature::ShowProcessDialog(uint32_t processId, uint64_t creationTime, const std::string& exeName) {
    if (!sources_.ProcessChosen)
        return;
    ProcessIdentity identity{processId, creationTime, ""};
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    uint64_t created = 0;
    if (process && ProcessQuery::CreationFileTime(process.Get(), created) && created == creationTime)
        identity.FullPath = ProcessQuery::ImagePath(process.Get());
    sources_.ProcessChosen(std::move(identity), exeName);
}

// One system-wide list of the processes, the same call the menu's rows come from, without opening any process;
// the lists keep their storage from one reading to the next.
bool MemoryHistoryFeature::ReadFresh(uint32_t now,
                                     const std::function<void(const SystemProcessEntryView&)>& alsoVisit) {
    growthRead_ = true;
    lastGrowthTick_ = now;
    lists_.Begin();
    const bool read = sources_.ReadProcesses && sources_.ReadProcesses([&](const SystemProcessEntryView& e) {
        lists_.Add(e.ProcessId, e.CreationFileTime, e.PrivateBytes, Narrow(e.Name));
        if (alsoVisit)
            alsoVisit(e);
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
// and one choice is made among them. Only a program of this session that runs as this user is named: on a shared
// computer another user's program is none of this user's business, and this user could not end it. The sessions
// come from the same fresh read; a user is read only for the candidates that pass the rest.
bool MemoryHistoryFeature::FindGrower(GrowingProcess& grower) {
    DWORD session = 0;
    if (totalPhys_ == 0 || !ProcessIdToSessionId(GetCurrentProcessId(), &session))
        return false;
    const auto share = static_cast<uint64_t>(std::clamp(settings_.HistoryGrowthShare, 1, 100));
    struct Listed {
        uint32_t ProcessId;
        uint64_t CreationTime;
        uint32_t SessionId;
    };
    std::vector<Listed> listed;
    candidates_.clear();
    if (ReadFresh(lastTick_, [&](const SystemProcessEntryView& e) {
            listed.push_back({e.ProcessId, e.CreationFileTime, e.SessionId});
        })) {
        lists_.AddFreshGrowth(lastTick_, candidates_);
        lists_.Keep(lastTick_);
    }
    ProcessGrowthEntry slow[ProcessGrowth::kTracked];
    candidates_.insert(candidates_.end(), slow,
                       slow + growth_.RankGrowth(kWarningGrowthMinutes, slow, ProcessGrowth::kTracked));

    // The one choice among them, ranked most first: the first of ours that grew by more than the share.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const auto& a, const auto& b) { return a.GrowthBytes > b.GrowthBytes; });
    std::vector<GrowerCandidate> ranked;
    ranked.reserve(candidates_.size());
    for (const ProcessGrowthEntry& c : candidates_)
        ranked.push_back({c.ProcessId, c.CreationTime, c.GrowthBytes, std::nullopt});
    for (const Listed& l : listed)
        NoteSession(ranked, l.ProcessId, l.CreationTime, l.SessionId);
    const std::optional<size_t> chosen =
        ChooseGrower(ranked, totalPhys_ / 100 * share, session, [this](const GrowerCandidate& c) {
            return sources_.SameUserProcess && sources_.SameUserProcess(c.ProcessId, c.CreationTime);
        });
    if (!chosen)
        return false;
    const ProcessGrowthEntry& entry = candidates_[*chosen];
    grower.ProcessId = entry.ProcessId;
    grower.CreationTime = entry.CreationTime;
    grower.ExeName = std::string(entry.ExeName);
    grower.GrowthText = FormatByteSize(static_cast<uint64_t>(entry.GrowthBytes), UserNumberSeparators());
    return true;
}
