#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace game {

/// Knuth's subtractive generator. A seed gives the same draws on every platform.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int seed);

    /// In [0, 2147483647).
    int Next();
    /// In [min, max); `min` when the two are equal.
    int Next(int min, int max);

private:
    /// Entry 0 is not used.
    std::array<std::int32_t, 56> table_{};
    int next_ = 0;
    int lagged_ = 21;
};

/// The game's shared random source for shuffles and picks. Rewards repeat after a reload because it is reseeded from
/// the save, so nothing that is merely shown should draw from it.
class ShuffeUtility {
public:
    static void SetRandomSeed(int seed);
    /// In [min, max).
    static int GetRandomValue(int min, int max);

    /// Throws for an empty list.
    template <class List>
    static typename List::value_type RandomValue(const List& list) {
        return list[RandomIndex(std::size(list))];
    }

    /// A shuffled copy. The seed is ignored: every draw comes from the shared source.
    template <class T>
    [[nodiscard]] static std::vector<T> Shuffle(std::vector<T> list, int seed = 0) {
        ShuffleArray(list, seed);
        return list;
    }

    template <class List>
    static List& ShuffleArray(List& array, int /*seed*/ = 0) {
        const auto count = static_cast<int>(std::size(array));
        for (int i = 0; i < count - 1; ++i) Swap(array, i, GetRandomValue(i, count));
        return array;
    }

    template <class List>
    static void Swap(List& list, int index1, int index2) {
        if (index1 != index2) std::swap(list[index1], list[index2]);
    }

private:
    static std::size_t RandomIndex(std::size_t count);
};

}  // namespace game
