#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "memory/memory_format.h"
#include "platform/texts.h"

// The system's figures of what physical memory is made of, in bytes; each one empty where the system did not give
// it (an older Windows, a missing counter, Wine). Compressed is empty where there is no Memory Compression process.
struct CompositionReadings {
    std::optional<uint64_t> PhysicalTotal, Available;  // physical memory Windows manages; standby and free together
    std::optional<uint64_t> Modified, Standby, Free;   // the page lists (free and zeroed pages for Free)
    std::optional<uint64_t> Compressed;                // the Memory Compression process's working set
    std::optional<uint64_t> CommitTotal, CommitLimit, CommitPeak;
    std::optional<uint64_t> PagedPool, NonPagedPool, SystemCache;
    std::optional<uint64_t> Installed;  // the memory modules' size, as the firmware reports it
};

// The parts of the bar, left to right; Unknown is the rest of physical memory where a part is not known.
enum class CompositionPart { InUse, Modified, Standby, Free, Unknown };
inline constexpr size_t kCompositionParts = 5;

enum class CompositionFigure {
    InUse,
    Compressed,
    Modified,
    Standby,
    Free,
    Committed,
    CommitLimit,
    CommitPeak,
    PagedPool,
    NonPagedPool,
    SystemCache,
    HardwareReserved,
    Installed,
};
inline constexpr size_t kCompositionFigures = 13;

struct CompositionSegment {
    CompositionPart Part = CompositionPart::Unknown;
    double Share = 0;  // of the whole bar, 0 to 1
};

struct CompositionRow {
    CompositionFigure Figure = CompositionFigure::InUse;
    std::optional<uint64_t> Bytes;  // empty: not available
};

// What the window shows of memory's composition: the bar's parts and a row per figure. In use is what neither the
// page lists nor available memory hold: physical memory less available less modified, so it is known only where all
// three are. The bar shows the known parts at their share of physical memory and the rest as Unknown (none of it
// when every part is known); without the physical total there is no bar. The compressed part lies inside in use.
// A figure the system did not give is "not available", never 0 (nor a kernel pool, system cache or peak of 0, which
// only a system that does not keep them reports); the compressed row is absent without the process.
class MemoryComposition {
  public:
    void Update(const CompositionReadings& readings);

    size_t SegmentCount() const { return segmentCount_; }
    const CompositionSegment& Segment(size_t i) const { return segments_[i]; }
    // The compressed part's share of the whole bar, drawn at the right end of in use; 0 when not known.
    double CompressedShare() const { return compressedShare_; }

    size_t RowCount() const { return rowCount_; }
    const CompositionRow& Row(size_t i) const { return rows_[i]; }

    static TextId Label(CompositionFigure figure);
    static TextId Meaning(CompositionFigure figure);
    // The row's figure, "12.3 GB", or "not available".
    static std::string ValueText(const CompositionRow& row, const NumberSeparators& separators);
    // The bar part a row stands for (its swatch), if any.
    static std::optional<CompositionPart> PartOf(CompositionFigure figure);

  private:
    std::array<CompositionSegment, kCompositionParts> segments_{};
    size_t segmentCount_ = 0;
    double compressedShare_ = 0;
    std::array<CompositionRow, kCompositionFigures> rows_{};
    size_t rowCount_ = 0;
};
