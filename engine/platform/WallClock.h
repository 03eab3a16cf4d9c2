#pragma once
// The device's local date and time, for saved timestamps (offline earnings), and the one text form
// they are stored in: ISO 8601 "YYYY-MM-DDTHH:MM:SS" in local time, whole seconds, independent of
// the locale. Text in that form reads back to the same second, except inside the hour repeated when
// daylight saving ends, which local time alone cannot tell apart.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Replaces the source until reset with nullptr.
    static void SetSourceForTests(std::function<TimePoint()> source);

    // Drops the fraction of a second. Empty only for a time the calendar functions cannot express.
    static std::string FormatDateTime(TimePoint time);
    // Exactly the form above, or nullopt: other text, impossible dates, or a local time that does
    // not exist (skipped when daylight saving starts). Never throws.
    static std::optional<TimePoint> ParseDateTime(std::string_view text);
};

}  // namespace engine
