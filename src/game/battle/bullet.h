#pragma once

#include <vector>

#include "game/core/engine.h"

namespace game {

/// A thrown thing. A card's graph flies it; this shows its body and its burst.
class Bullet : public Component {
public:
    void Explosion(Ref<Transform> parent);
    /// Returns its bursts and itself to the pool.
    void Remove(float delayTime);

    Ref<Object> bulletObject;
    /// A template.
    Ref<Object> collisionEffect;
    bool isHideBulletByExplosion = true;
    FIELDS(bulletObject, collisionEffect, isHideBulletByExplosion)

    std::vector<Ref<Object>> explosionObjects;

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowBody(bool isShown);
};

}  // namespace game
