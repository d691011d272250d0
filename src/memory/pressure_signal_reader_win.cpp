#include "memory/pressure_signal_reader_win.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "platform/nt_system_information_win.h"

namespace {
// The start of the kernel's SYSTEM_PERFORMANCE_INFORMATION up to the count of pages read (hard faults served from
// disk, what Performance Monitor calls Pages Input); the same layout for either bitness.
struct PerformanceInformationStart {
    LARGE_INTEGER IdleProcessTime;
    LARGE_INTEGER IoReadTransferCount;
    LARGE_INTEGER IoWriteTransferCount;
    LARGE_INTEGER IoOtherTransferCount;
    ULONG IoReadOperationCount;
    ULONG IoWriteOperationCount;
    ULONG IoOtherOperationCount;
    ULONG AvailablePages;
    ULONG CommittedPages;
    ULONG CommitLimit;
    ULONG PeakCommitment;
    ULONG PageFaultCount;
    ULONG CopyOnWriteCount;
    ULONG TransitionCount;
    ULONG CacheTransitionCount;
    ULONG DemandZeroCount;
    ULONG PageReadCount;
};
static_assert(offsetof(PerformanceInformationStart, PageReadCount) == 80, "SYSTEM_PERFORMANCE_INFORMATION");

// The whole record has grown with Windows versions (312 bytes at first, some 350 now) and the system refuses a
// buffer smaller than its own; this leaves room for more.
constexpr size_t kPerformanceInformationBytes = 1024;
}  // namespace

// Where the system gives no notification or no performance information (Wine may give either without the figures
// moving), the reading is missing or steady, and reads as not pressing.
PressureSignalReader::PressureSignalReader()
    : lowMemory_(CreateMemoryResourceNotification(LowMemoryResourceNotification)) {}

PressureSignals PressureSignalReader::Read() const {
    PressureSignals signals;
    BOOL low = FALSE;
    if (lowMemory_ && QueryMemoryResourceNotification(lowMemory_.Get(), &low))
        signals.LowMemory = low != FALSE;
    // NtQuerySystemInformation(SystemPerformanceInformation): the system's performance counters in one call.
    if (const QuerySystemInformationFn query = QuerySystemInformation()) {
        alignas(8) unsigned char buffer[kPerformanceInformationBytes];
        ULONG written = 0;
        if (query(kSystemPerformanceInformation, buffer, sizeof buffer, &written) >= 0 &&
            written >= sizeof(PerformanceInformationStart)) {
            PerformanceInformationStart start;
            memcpy(&start, buffer, sizeof start);
            signals.PageReadCount = start.PageReadCount;
        }
    }
    return signals;
}
