#include "history/memory_composition_reader_win.h"

// after windows.h
#include <pdh.h>
#include <pdhmsg.h>
#include <psapi.h>

namespace {
// The standby list's three priorities, the modified list, and the free and zeroed pages, in that order.
constexpr const wchar_t* kCounterPaths[] = {
    L"\\Memory\\Standby Cache Core Bytes",    L"\\Memory\\Standby Cache Normal Priority Bytes",
    L"\\Memory\\Standby Cache Reserve Bytes", L"\\Memory\\Modified Page List Bytes",
    L"\\Memory\\Free & Zero Page List Bytes",
};
constexpr size_t kStandbyCounters = 3, kModifiedCounter = 3, kFreeCounter = 4;

using OpenQueryFn = PDH_STATUS(WINAPI*)(LPCWSTR, DWORD_PTR, PDH_HQUERY*);
using AddEnglishCounterFn = PDH_STATUS(WINAPI*)(PDH_HQUERY, LPCWSTR, DWORD_PTR, PDH_HCOUNTER*);
using CollectFn = PDH_STATUS(WINAPI*)(PDH_HQUERY);
using FormattedValueFn = PDH_STATUS(WINAPI*)(PDH_HCOUNTER, DWORD, LPDWORD, PPDH_FMT_COUNTERVALUE);
using CloseQueryFn = PDH_STATUS(WINAPI*)(PDH_HQUERY);
using PerformanceInfoFn = BOOL(WINAPI*)(PPERFORMANCE_INFORMATION, DWORD);
using InstalledMemoryFn = BOOL(WINAPI*)(PULONGLONG);

// kernel32's, where this Windows has it.
template <typename F>
F KernelProc(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}
}  // namespace

// A counter that this Windows does not have (Wine's pdh has none of the memory counters) stays unadded, and its figure
// is not available.
MemoryCompositionReader::MemoryCompositionReader() : pdh_(L"pdh.dll") {
    auto open = pdh_.Proc<OpenQueryFn>("PdhOpenQueryW");
    auto add = pdh_.Proc<AddEnglishCounterFn>("PdhAddEnglishCounterW");
    PDH_HQUERY query = nullptr;
    if (!open || !add || open(nullptr, 0, &query) != ERROR_SUCCESS)
        return;
    query_ = query;
    for (size_t i = 0; i < kCounters; ++i) {
        PDH_HCOUNTER counter = nullptr;
        if (add(query, kCounterPaths[i], 0, &counter) == ERROR_SUCCESS)
            counters_[i] = counter;
    }
}

MemoryCompositionReader::~MemoryCompositionReader() {
    if (auto close = pdh_.Proc<CloseQueryFn>("PdhCloseQuery"); close && query_)
        close(query_);  // its counters with it
}

std::optional<uint64_t> MemoryCompositionReader::CounterBytes(Handle counter) const {
    auto value = pdh_.Proc<FormattedValueFn>("PdhGetFormattedCounterValue");
    PDH_FMT_COUNTERVALUE v{};
    if (!counter || !value || value(counter, PDH_FMT_LARGE | PDH_FMT_NOSCALE, nullptr, &v) != ERROR_SUCCESS ||
        (v.CStatus != PDH_CSTATUS_VALID_DATA && v.CStatus != PDH_CSTATUS_NEW_DATA) || v.largeValue < 0)
        return std::nullopt;
    return static_cast<uint64_t>(v.largeValue);
}

void MemoryCompositionReader::Read(CompositionReadings& r) {
    PERFORMANCE_INFORMATION info{};
    info.cb = sizeof info;
    auto performance = KernelProc<PerformanceInfoFn>("K32GetPerformanceInfo");
    if (performance && performance(&info, sizeof info)) {
        const uint64_t page = info.PageSize;
        r.PhysicalTotal = info.PhysicalTotal * page;
        r.Available = info.PhysicalAvailable * page;
        r.CommitTotal = info.CommitTotal * page;
        r.CommitLimit = info.CommitLimit * page;
        r.CommitPeak = info.CommitPeak * page;
        r.PagedPool = info.KernelPaged * page;
        r.NonPagedPool = info.KernelNonpaged * page;
        r.SystemCache = info.SystemCache * page;
    }
    ULONGLONG kilobytes = 0;
    auto installed = KernelProc<InstalledMemoryFn>("GetPhysicallyInstalledSystemMemory");
    if (installed && installed(&kilobytes) && kilobytes > 0)
        r.Installed = kilobytes * 1024;

    // The memory counters are raw counts: one collection gives their values.
    auto collect = pdh_.Proc<CollectFn>("PdhCollectQueryData");
    if (!query_ || !collect || collect(query_) != ERROR_SUCCESS)
        return;
    uint64_t standby = 0;
    bool standbyKnown = true;
    for (size_t i = 0; i < kStandbyCounters; ++i) {
        const std::optional<uint64_t> bytes = CounterBytes(counters_[i]);
        standbyKnown = standbyKnown && bytes.has_value();
        standby += bytes.value_or(0);
    }
    if (standbyKnown)
        r.Standby = standby;
    r.Modified = CounterBytes(counters_[kModifiedCounter]);
    r.Free = CounterBytes(counters_[kFreeCounter]);
}
