/*
 * Draws repeatable pseudo-random integers from one generator that the whole app shares. The
 * constructor spreads a seed over a table, and each draw subtracts one entry from another and
 * stores the result back, so the order of draws matters as much as the seed. Shuffles and picks
 * end in the ranged Next.
 */
#include "game/core/shuffe_utility.h"

#include <cstdlib>
#include <limits>

#include "game/core/engine.h"

namespace game {
namespace {

constexpr std::int32_t kModulus = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeedBase = 161803398;
constexpr int kTableSize = 55;
constexpr int kSeedStride = 21;
constexpr int kMixOffset = 30;
constexpr int kMixPasses = 4;

/// Large seeds overflow here, and the wrapped result is part of their sequence.
std::int32_t Subtract(std::int32_t a, std::int32_t b) {
    const auto difference = static_cast<std::int32_t>(std::int64_t{a} - b);
    return difference < 0 ? difference + kModulus : difference;
}

struct SharedRandom {
    // Until SetRandomSeed is called, the draws start from the UTC clock in milliseconds, cut to an
    // int.
    SubtractiveRandom generator{static_cast<int>(Time::UtcNow() / (kTicksPerSecond / 1000))};
};

}  // namespace

SubtractiveRandom::SubtractiveRandom(int seed) {
    // The lowest int has no positive counterpart for std::abs to return. A seed and its negative
    // give the same draws.
    const std::int32_t magnitude = seed == std::numeric_limits<int>::min() ? kModulus : std::abs(seed);
    std::int32_t previous = table_[kTableSize] = kSeedBase - magnitude;
    std::int32_t current = 1;
    for (int i = 1; i < kTableSize; ++i) {
        // 21 and 55 share no factor, so the steps 21, 42, 8 and so on reach each entry from 1 to
        // 54 once; entry 55 was set above.
        table_[kSeedStride * i % kTableSize] = current;
        previous = std::exchange(current, Subtract(previous, current));
    }
    for (int pass = 0; pass < kMixPasses; ++pass) {
        for (int i = 1; i <= kTableSize; ++i) {
            table_[i] = Subtract(table_[i], table_[1 + (i + kMixOffset) % kTableSize]);
        }
    }
}

int SubtractiveRandom::Next() {
    // Both positions run from 1 to 55 and then back to 1, which skips entry 0 and keeps them 21
    // apart.
    next_ = next_ % kTableSize + 1;
    lagged_ = lagged_ % kTableSize + 1;
    const std::int32_t value = Subtract(table_[next_], table_[lagged_]);
    // Staying below kModulus keeps the sample in the ranged Next below 1, so `max` itself is not
    // drawn.
    return table_[next_] = value == kModulus ? value - 1 : value;
}

int SubtractiveRandom::Next(int min, int max) {
    if (min > max) throw Error("a random range ends before it starts");
    const double sample = Next() * (1.0 / kModulus);
    // The width is taken in double because max - min may not fit an int. For 3 and 7, a sample of
    // 0.5 gives 3 + 2 = 5.
    return static_cast<int>(min + static_cast<std::int64_t>(sample * (static_cast<double>(max) - min)));
}

void ShuffeUtility::SetRandomSeed(int seed) {
    App().Service<SharedRandom>().generator = SubtractiveRandom(seed);
}

int ShuffeUtility::GetRandomValue(int min, int max) {
    return App().Service<SharedRandom>().generator.Next(min, max);
}

std::size_t ShuffeUtility::RandomIndex(std::size_t count) {
    // An empty range would yield 0, which is no index into an empty list.
    if (count == 0) throw Error("can't pick from an empty list");
    return GetRandomValue(0, static_cast<int>(count));
}

}  // namespace game
