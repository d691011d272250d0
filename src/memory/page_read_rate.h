#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The rate of pages read from disk, from the system's running count of them read at every tick: the lowest
// per-second rate of the last 10 seconds, so only reading that lasted the whole time counts. Fixed storage.
class PageReadRate {
  public:
    static constexpr uint32_t kWindowMs = 10000;
    static constexpr uint32_t kStepMs = 1000;

    // A tick's reading at tick count tickMs (GetTickCount's); nothing when the count could not be read, which
    // starts the measurement over.
    void Add(uint32_t tickMs, std::optional<uint32_t> pageReadCount);
    // Pages per second sustained over the last kWindowMs; nothing until that long has been measured.
    std::optional<double> SustainedPerSecond() const { return sustained_; }

  private:
    struct Mark {
        uint32_t TickMs = 0;
        uint32_t Count = 0;
    };
    // A mark at least kStepMs after the one before: ten steps and the one that starts the window.
    static constexpr size_t kMarks = kWindowMs / kStepMs + 2;
    std::array<Mark, kMarks> marks_{};
    size_t newest_ = 0;
    size_t count_ = 0;
    std::optional<double> sustained_;
};
