#pragma once

#include <cstdint>

namespace engine {

/// A seedable generator that rolls the same on every platform. Rules draw from `App().GetRandom()`; anything that is
/// only seen or heard keeps a generator of its own, so that drawing never changes a roll.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) { state_ = seed; }
    std::uint32_t Next();

    /// In [0, 1].
    float Value();
    /// In [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// In [min, max); `min` when the range is empty.
    int Range(int min, int max);

private:
    std::uint64_t state_ = 0;
};

}  // namespace engine
