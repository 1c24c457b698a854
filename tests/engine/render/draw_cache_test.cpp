/*
 * Checks which items a DrawCache drops when Trim finds it over budget. Each item takes half the
 * budget and is held by the cache alone, so an expired weak pointer means it was dropped.
 */
#include "engine/render/draw_cache.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DrawCacheTest, OverItsBudgetItLetsGoOfTheLongestUnusedButOfNothingInUse) {
    DrawCache cache;
    const auto add = [&] {
        const auto item = std::make_shared<int>();
        cache.Keep(item, DrawCache::kBudgetBytes / 2);
        return std::weak_ptr(item);
    };
    const auto usedAgain = add();
    const auto forgotten = add();
    cache.Trim();
    // Keeping the same item again renews its use without counting its bytes twice, so the cache is
    // exactly full and drops nothing.
    cache.Keep(usedAgain.lock(), DrawCache::kBudgetBytes / 2);
    cache.Trim();
    EXPECT_FALSE(forgotten.expired());

    add();
    cache.Trim();
    EXPECT_TRUE(forgotten.expired());
    EXPECT_FALSE(usedAgain.expired());

    const std::array crowd{add(), add(), add()};
    cache.Trim();
    for (const auto& item : crowd) EXPECT_FALSE(item.expired());
}

}  // namespace
}  // namespace engine
