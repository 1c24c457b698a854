#include "engine/base/random.h"

namespace engine {

// SplitMix64: every seed is a good one, which matters because seeds come from the clock.
std::uint32_t Random::Next() {
    std::uint64_t z = state_ += 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::Value() {
    constexpr float kLargest24Bits = 0xFFFFFF;
    return static_cast<float>(Next() >> 8) / kLargest24Bits;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto width = static_cast<std::uint64_t>(std::int64_t{max} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() * width >> 32));
}

}  // namespace engine
