#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "engine/scene/time.h"

namespace game {

/// A length of time. The parts of a negative one are negative.
struct TimeSpan {
    static TimeSpan FromSeconds(double seconds);

    double TotalSeconds() const { return static_cast<double>(ticks) / engine::kTicksPerSecond; }
    int Days() const;
    /// What is left over after the larger units.
    int Hours() const;
    int Minutes() const;
    int Seconds() const;

    auto operator<=>(const TimeSpan&) const = default;

    engine::Ticks ticks = 0;
};

/// A date and a time of day, in whichever zone its maker says.
struct DateTime {
    /// Fills in `yyyy`, `MM`, `dd`, `HH` (0 to 23), `hh` (1 to 12), `mm` and `ss`; anything else stands as it is.
    std::string ToString(std::string_view format) const;

    DateTime operator+(TimeSpan span) const { return {ticks + span.ticks}; }
    TimeSpan operator-(DateTime earlier) const { return {ticks - earlier.ticks}; }
    auto operator<=>(const DateTime&) const = default;

    engine::Ticks ticks = 0;
};

/// The wall clock, and the server's timestamps: seconds since 1970 in UTC.
class TimeHelper {
public:
    struct TimeData {
        /// The day part, when there is one, and then `timeFormat` with the hour, the minute and the second.
        std::string ToString(std::string_view dayFormat, std::string_view timeFormat) const;

        int day = 0;
        int hour = 0;
        int min = 0;
        int sec = 0;
    };

    /// Local time.
    static DateTime Now();
    static DateTime UTCNow();
    /// How far local time is ahead of UTC.
    static double UTCSeconds();
    static double UTCHours();

    /// To local time.
    static DateTime ConvertFromUnixTimestamp(double timestamp);
    /// Whole seconds, with no shift of zone.
    static double ConvertToUnixTimestamp(DateTime date);

    static TimeSpan CalcPassedTime(double timestamp);
    static TimeSpan CalcRemainingTime(double timestamp, float addSeconds = 0);
    /// One number with its largest unit. A time still to come reads as no seconds.
    static std::string GetPassedTimeText(double timestamp);
    static TimeData TimeToTimeData(int secTime);
};

}  // namespace game
