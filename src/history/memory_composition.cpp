#include "history/memory_composition.h"

#include <algorithm>

namespace {
struct FigureInfo {
    CompositionFigure Figure;
    TextId Label, Meaning;
};
constexpr FigureInfo kFigures[kCompositionFigures] = {
    {CompositionFigure::InUse, TextId::CompositionInUse, TextId::CompositionInUseMeaning},
    {CompositionFigure::Compressed, TextId::CompositionCompressed, TextId::CompositionCompressedMeaning},
    {CompositionFigure::Modified, TextId::CompositionModified, TextId::CompositionModifiedMeaning},
    {CompositionFigure::Standby, TextId::CompositionStandby, TextId::CompositionStandbyMeaning},
    {CompositionFigure::Free, TextId::CompositionFree, TextId::CompositionFreeMeaning},
    {CompositionFigure::Committed, TextId::CompositionCommitted, TextId::CompositionCommittedMeaning},
    {CompositionFigure::CommitLimit, TextId::CompositionCommitLimit, TextId::CompositionCommitLimitMeaning},
    {CompositionFigure::CommitPeak, TextId::CompositionCommitPeak, TextId::CompositionCommitPeakMeaning},
    {CompositionFigure::PagedPool, TextId::CompositionPagedPool, TextId::CompositionPagedPoolMeaning},
    {CompositionFigure::NonPagedPool, TextId::CompositionNonPagedPool, TextId::CompositionNonPagedPoolMeaning},
    {CompositionFigure::SystemCache, TextId::CompositionSystemCache, TextId::CompositionSystemCacheMeaning},
    {CompositionFigure::HardwareReserved, TextId::CompositionHardwareReserved,
     TextId::CompositionHardwareReservedMeaning},
    {CompositionFigure::Installed, TextId::CompositionInstalled, TextId::CompositionInstalledMeaning},
};

const FigureInfo& InfoOf(CompositionFigure figure) {
    return kFigures[static_cast<size_t>(figure)];
}

// A figure that is never 0 on a running Windows: Wine's performance information gives 0 for the kernel pools and the
// system cache, which it does not keep.
std::optional<uint64_t> NonZero(std::optional<uint64_t> bytes) {
    return bytes && *bytes == 0 ? std::nullopt : bytes;
}

// a − b where both are known and b is not larger.
std::optional<uint64_t> Less(std::optional<uint64_t> a, std::optional<uint64_t> b) {
    if (!a || !b || *b > *a)
        return std::nullopt;
    return *a - *b;
}
}  // namespace

void MemoryComposition::Update(const CompositionReadings& r) {
    const std::optional<uint64_t> inUse = Less(Less(r.PhysicalTotal, r.Available), r.Modified);
    // A peak below the commit now is none: Wine's performance information gives 0 for it.
    const std::optional<uint64_t> peak =
        r.CommitPeak && r.CommitTotal && *r.CommitPeak < *r.CommitTotal ? std::nullopt : r.CommitPeak;
    // Installed below the total (a virtual machine's odd firmware) gives no reserve to tell.
    const std::optional<uint64_t> reserved = Less(r.Installed, r.PhysicalTotal);

    rowCount_ = 0;
    const std::pair<CompositionFigure, std::optional<uint64_t>> figures[kCompositionFigures] = {
        {CompositionFigure::InUse, inUse},
        {CompositionFigure::Compressed, r.Compressed},
        {CompositionFigure::Modified, r.Modified},
        {CompositionFigure::Standby, r.Standby},
        {CompositionFigure::Free, r.Free},
        {CompositionFigure::Committed, r.CommitTotal},
        {CompositionFigure::CommitLimit, r.CommitLimit},
        {CompositionFigure::CommitPeak, peak},
        {CompositionFigure::PagedPool, NonZero(r.PagedPool)},
        {CompositionFigure::NonPagedPool, NonZero(r.NonPagedPool)},
        {CompositionFigure::SystemCache, NonZero(r.SystemCache)},
        {CompositionFigure::HardwareReserved, reserved},
        {CompositionFigure::Installed, r.Installed},
    };
    for (const auto& [figure, bytes] : figures) {
        if (figure == CompositionFigure::Compressed && !bytes)
            continue;
        rows_[rowCount_++] = {figure, bytes};
    }

    // The page lists are read a moment apart from the total: where the known parts come to more than it, they share
    // the bar among themselves.
    segmentCount_ = 0;
    compressedShare_ = 0;
    if (!r.PhysicalTotal || *r.PhysicalTotal == 0)
        return;
    const std::pair<CompositionPart, std::optional<uint64_t>> parts[] = {
        {CompositionPart::InUse, inUse},
        {CompositionPart::Modified, r.Modified},
        {CompositionPart::Standby, r.Standby},
        {CompositionPart::Free, r.Free},
    };
    uint64_t known = 0;
    bool all = true;
    for (const auto& [part, bytes] : parts) {
        known += bytes.value_or(0);
        all = all && bytes.has_value();
    }
    const double whole = static_cast<double>(std::max(known, *r.PhysicalTotal));
    double sum = 0;
    for (const auto& [part, bytes] : parts) {
        if (!bytes || *bytes == 0)
            continue;
        const double share = static_cast<double>(*bytes) / whole;
        segments_[segmentCount_++] = {part, share};
        sum += share;
    }
    if (!all && sum < 1)
        segments_[segmentCount_++] = {CompositionPart::Unknown, 1 - sum};
    if (inUse && r.Compressed)
        compressedShare_ = static_cast<double>(std::min(*r.Compressed, *inUse)) / whole;
}

TextId MemoryComposition::Label(CompositionFigure figure) {
    return InfoOf(figure).Label;
}

TextId MemoryComposition::Meaning(CompositionFigure figure) {
    return InfoOf(figure).Meaning;
}

std::string MemoryComposition::ValueText(const CompositionRow& row, const NumberSeparators& separators) {
    return row.Bytes ? FormatByteSize(*row.Bytes, separators) : Text(TextId::CompositionNotAvailable);
}

std::optional<CompositionPart> MemoryComposition::PartOf(CompositionFigure figure) {
    switch (figure) {
        case CompositionFigure::InUse:
            return CompositionPart::InUse;
        case CompositionFigure::Modified:
            return CompositionPart::Modified;
        case CompositionFigure::Standby:
            return CompositionPart::Standby;
        case CompositionFigure::Free:
            return CompositionPart::Free;
        default:
            return std::nullopt;
    }
}
