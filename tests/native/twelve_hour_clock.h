#pragma once

#include <cstdint>
#include <string>

// The clock of a user who reads 12 hours: "2:05 PM", "12:00 AM", "2:05:09 PM".
inline std::string TwelveHourClock(uint32_t secondsOfDay, bool withSeconds) {
    auto twoDigits = [](uint32_t v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    const uint32_t hour = secondsOfDay / 3600 % 24;
    std::string text = std::to_string(hour % 12 == 0 ? 12 : hour % 12) + ":" + twoDigits(secondsOfDay / 60 % 60);
    if (withSeconds)
        text += ":" + twoDigits(secondsOfDay % 60);
    return text + (hour < 12 ? " AM" : " PM");
}
