/*
 * Checks two helpers of battle figures: the touch component that sorts presses by length, and
 * pooled hit effects and bullets that attach further objects to themselves. Both tests run the
 * real components over time.
 */
#include "game/battle/figure_components.h"

#include "engine/scene/input.h"
#include "game/battle/bullet.h"
#include "game/battle/hit_effect.h"
#include "game/core/object_pool.h"
#include "support/engine/pointer_driver.h"
#include "support/game_test.h"

namespace game {
namespace {

using FigureComponentsTest = GameTest;

TEST_F(FigureComponentsTest, ATouchIsShortLongOrNeitherByHowLongItIsHeld) {
    // The camera looks from z = -10 at the collider in the origin, so a press in the middle of the
    // screen hits it.
    Spawn("{tag: MainCamera, position: [0, 0, -10], Camera: {}}");
    const auto touch = Spawn("{SphereCollider: {}, BattleCharacterTouch: {coll: ., IsRunning: true}}")
                           ->GetComponent<BattleCharacterTouch>();
    std::string heard;
    touch->OnShortTouched = [&](Ref<Object>) { heard += "short "; };
    touch->OnLongTouched = [&](Ref<Object>) { heard += "long "; };
    touch->OnTouchEnded = [&](Ref<Object>) { heard += "end"; };
    // The middle case matters most: 0.23 seconds is too long for a short touch and too brief for a
    // long one, so only the end is reported.
    for (const auto& [seconds, expected] : {std::pair{0.1f, "short end"}, {0.23f, "end"}, {0.4f, "long end"}}) {
        heard.clear();
        pointer::Press(App().ScreenSize() * 0.5f);
        RunSeconds(seconds);
        pointer::Release();
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(FigureComponentsTest, WhatAPooledObjectSpawnedDoesNotPileUpUnderIt) {
    const auto hit = App().GetContent().Load<Object>("/battle/hits/fire");
    const auto bullet = App().GetContent().Load<Object>("/battle/bullets/fire");
    for (const Ref<Object> original : {hit, bullet}) {
        // With a pool of one, the second round gets back the copy used in the first. Anything left
        // hanging under it would then show in the child count.
        ObjectPool::CreatePool(original, 1);
        for (int use = 0; use < 2; ++use) {
            const Ref<Object> copy = ObjectPool::Spawn(original);
            EXPECT_EQ(copy->GetTransform()->ChildCount(), original->GetTransform()->ChildCount());
            if (original == hit) copy->GetComponent<HitEffect>()->Show({}, /*isCritical=*/false);
            if (original == bullet) copy->GetComponent<Bullet>()->Explosion(copy->GetTransform());
            // Proves that the call did attach something. Without this, the count after recycling
            // would say nothing.
            EXPECT_GT(copy->GetTransform()->ChildCount(), original->GetTransform()->ChildCount());
            Recycle(copy);
            RunFrames(2);
        }
    }
}

}  // namespace
}  // namespace game
