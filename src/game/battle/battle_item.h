#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/core/engine.h"

namespace engine {
class Label;
class MeshEffect;
class ParticleSystem;
}  // namespace engine

namespace game {

struct UserDataDropItem;
struct UserDataEquipItem;

/// A piece of loot in the world.
class BattleItem : public Component {
public:
    /// Tosses it up from where it is.
    void Show(std::shared_ptr<UserDataDropItem> dropItem);
    void Move(Vec3 movePosition, float moveTime, std::function<void()> onEnd);
    /// Picks it up. It returns to the pool by itself.
    Ref<BattleItem> Pop(const std::string& message = {});
    void EnableCollider(bool isEnable);

    Ref<Transform> model;
    Ref<Label> messageText;
    Ref<ParticleSystem> fxShow;
    Ref<ParticleSystem> fxGet;
    /// The most that it is pushed sideways, so that several pieces do not land in one heap.
    float scatter = 0.05f;
    FIELDS(model, messageText, fxShow, fxGet, scatter)

    std::shared_ptr<UserDataDropItem> dropItemData;
    /// Its `GameDataItem`: 0 for equipment and relic stones.
    int itemId = 0;

protected:
    virtual void OnShow() {}
    /// For what `OnShow` spawns: it goes back to the pool with the loot.
    void Carry(Ref<Object> spawned) { carried_.push_back(spawned); }

private:
    void OnDisable() override;
    Routine EnableColliderRoutine(float delay);

    std::vector<Ref<Object>> carried_;
};

/// A weapon or a relic stone, rolled when it is first shown.
class BattleItemDropEquipItem : public BattleItem {
public:
    std::shared_ptr<UserDataEquipItem> dropEquipItemData;

private:
    void OnShow() override;
};

/// Loot with a shimmering skin.
class BattleItemAttrDiamond : public BattleItem {
public:
    Ref<MeshEffect> meshEffectTemplate;
    FIELDS(meshEffectTemplate)

private:
    void OnShow() override;
};

}  // namespace game
