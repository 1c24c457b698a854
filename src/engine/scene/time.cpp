/*
 * Answers from the clock fields of the running `Application` and keeps no state of its own.
 * Wall-clock time has two sources: the `startTicks` option advanced by unscaled time, or the
 * system clock when that option is not set.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/scene/application.h"

namespace engine {

float Time::Delta() {
    return App().delta_;
}
float Time::UnscaledDelta() {
    return App().unscaledDelta_;
}
double Time::Elapsed() {
    return App().elapsed_;
}
double Time::UnscaledElapsed() {
    return App().unscaledElapsed_;
}
std::int64_t Time::FrameCount() {
    return App().frameCount_;
}
float Time::Scale() {
    return App().timeScale_;
}
void Time::SetScale(float scale) {
    App().timeScale_ = std::max(scale, 0.0f);
}

Ticks Time::UtcNow() {
    if (const auto start = App().Options().startTicks) {
        // Only the elapsed part passes through a double, so the start stays exact: 1.5 s adds
        // 15,000,000 ticks.
        return *start + static_cast<Ticks>(UnscaledElapsed() * kTicksPerSecond);
    }
    using TickDuration = std::chrono::duration<Ticks, std::ratio<1, kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<TickDuration>(sinceEpoch).count();
}

Ticks Time::LocalNow() {
    return UtcNow() + UtcOffsetSeconds() * kTicksPerSecond;
}

int Time::UtcOffsetSeconds() {
    // A set start takes its offset from the options too, so `LocalNow` does not depend on the
    // machine's time zone.
    if (App().Options().startTicks) return App().Options().utcOffsetSeconds;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace engine
