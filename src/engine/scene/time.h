#pragma once

#include <cstdint>

namespace engine {

/// 100-nanosecond units since 1 January of year 1. They exceed 2^53: never pass them through a double.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

/// The clocks of the running `Application`.
class Time {
public:
    /// Seconds since the last frame, times the time scale as it was when this frame began.
    static float Delta();
    static float UnscaledDelta();
    /// Seconds since the start: the sums of the two deltas.
    static double Elapsed();
    static double UnscaledElapsed();
    static std::int64_t FrameCount();

    static float Scale();
    static void SetScale(float scale);

    /// The wall clock.
    static Ticks UtcNow();
    static Ticks LocalNow();
    static int UtcOffsetSeconds();
};

}  // namespace engine
