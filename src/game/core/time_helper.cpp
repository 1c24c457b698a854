/*
 * Converts between ticks, calendar dates, Unix timestamps and readable text. TimeSpan splits a
 * tick count into units, and DateTime borrows that split for its time of day. TimeHelper's passed
 * and remaining times first bring the server's timestamp to local time, so that both sides of the
 * subtraction are in the same zone.
 */
#include "game/core/time_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/core/text_format.h"

namespace game {
namespace {

using engine::kTicksPerSecond;
using engine::kUnixEpochTicks;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int kDaysPerYear = 365;
/// Ten thousand years: whatever a server sends, the ticks can't overflow.
constexpr double kLongestSeconds = 3.2e11;

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // Clamped before scaling, then rounded to the nearest millisecond: 1.2346 seconds become 1235.
    const std::int64_t milliseconds = std::llround(std::clamp(seconds, -kLongestSeconds, kLongestSeconds) * 1000);
    return {milliseconds * (kTicksPerSecond / 1000)};
}

int TimeSpan::Days() const {
    return static_cast<int>(ticks / kTicksPerSecond / kSecondsPerDay);
}

int TimeSpan::Hours() const {
    // The remainder drops whole days first: 90061 seconds leave 3661, which is 1 hour. Division
    // truncates toward zero and the remainder keeps its sign, so -90061 gives -1.
    return static_cast<int>(ticks / kTicksPerSecond % kSecondsPerDay / kSecondsPerHour);
}

int TimeSpan::Minutes() const {
    return static_cast<int>(ticks / kTicksPerSecond % kSecondsPerHour / kSecondsPerMinute);
}

int TimeSpan::Seconds() const {
    return static_cast<int>(ticks / kTicksPerSecond % kSecondsPerMinute);
}

std::string DateTime::ToString(std::string_view format) const {
    using namespace std::chrono;
    const TimeSpan time{ticks};
    // Tick 0 is midnight on 1 January of year 1, so whole days are added to that date.
    const year_month_day date{sys_days{year{1} / January / 1} + days{time.Days()}};
    // For `hh`, the hours 0 and 12 both give 12, and 13 gives 1. Case tells months (`MM`) from
    // minutes (`mm`).
    const std::pair<std::string_view, int> parts[] = {
        {"yyyy", static_cast<int>(date.year())},
        {"MM", static_cast<unsigned>(date.month())},
        {"dd", static_cast<unsigned>(date.day())},
        {"HH", time.Hours()},
        {"hh", (time.Hours() + 11) % 12 + 1},
        {"mm", time.Minutes()},
        {"ss", time.Seconds()},
    };

    std::string text(format);
    // The token's length is the minimum width, so March fills `MM` as 03. The values are digits
    // and can't form a later token.
    for (const auto& [token, value] : parts) text = ReplaceAll(text, token, fmt::format("{:0{}}", value, token.size()));
    return text;
}

std::string TimeHelper::TimeData::ToString(std::string_view dayFormat, std::string_view timeFormat) const {
    // Each format numbers its own arguments: {0} is the day in the first and the hour in the
    // second.
    return (day > 0 ? FormatText(dayFormat, day) : "") + FormatText(timeFormat, hour, min, sec);
}

DateTime TimeHelper::Now() {
    return {engine::Time::LocalNow()};
}

DateTime TimeHelper::UTCNow() {
    return {engine::Time::UtcNow()};
}

double TimeHelper::UTCSeconds() {
    return engine::Time::UtcOffsetSeconds();
}

double TimeHelper::UTCHours() {
    return UTCSeconds() / kSecondsPerHour;
}

DateTime TimeHelper::ConvertFromUnixTimestamp(double timestamp) {
    // The offset is the same whatever date the timestamp falls on.
    return DateTime{kUnixEpochTicks} + TimeSpan::FromSeconds(UTCSeconds() + timestamp);
}

double TimeHelper::ConvertToUnixTimestamp(DateTime date) {
    // Integer division drops the fraction. Pass a UTC date to get a server timestamp; a local one
    // comes out ahead by UTCSeconds().
    const std::int64_t seconds = (date.ticks - kUnixEpochTicks) / kTicksPerSecond;
    return static_cast<double>(seconds);
}

TimeSpan TimeHelper::CalcPassedTime(double timestamp) {
    return Now() - ConvertFromUnixTimestamp(timestamp);
}

TimeSpan TimeHelper::CalcRemainingTime(double timestamp, float addSeconds) {
    return ConvertFromUnixTimestamp(timestamp + addSeconds) - Now();
}

std::string TimeHelper::GetPassedTimeText(double timestamp) {
    // A server clock slightly ahead of this one would otherwise give negative parts.
    const TimeSpan passed = std::max(CalcPassedTime(timestamp), TimeSpan{});
    // Units are cut, not rounded, and a year is a flat 365 days: 800 days read as 2 years, and
    // 7199 seconds as 1 hour.
    if (passed.Days() >= kDaysPerYear) return FormatText("{0}년", passed.Days() / kDaysPerYear);
    if (passed.Days() > 0) return FormatText("{0}일", passed.Days());
    if (passed.Hours() > 0) return FormatText("{0}시간", passed.Hours());
    if (passed.Minutes() > 0) return FormatText("{0}분", passed.Minutes());
    return FormatText("{0}초", passed.Seconds());
}

TimeHelper::TimeData TimeHelper::TimeToTimeData(int secTime) {
    // 90061 seconds come out as 1 day, 1 hour, 1 minute and 1 second.
    const TimeSpan span{secTime * kTicksPerSecond};
    return {span.Days(), span.Hours(), span.Minutes(), span.Seconds()};
}

}  // namespace game
