/*
 * Takes a piece of loot from the toss to the pool. Show throws it up with a random push, Move
 * flies it along an arc to a given place, and Pop plays the pick-up effect and message and
 * recycles it. Subclasses build their look in OnShow and pass what they spawn to Carry, and
 * OnDisable gives it back. Because the object is reused, Show first has to undo what Move and Pop
 * left behind.
 */
#include "game/battle/battle_item.h"

#include "engine/particles/mesh_effect.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/formula_character.h"
#include "game/battle/visuals.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kFlightHeight = 1.5f;
constexpr float kLingerTime = 3;
constexpr float kMessageHeight = 60;
constexpr float kMessageTime = 2;

void PopUp(Ref<Label> label, const std::string& message) {
    const Ref<RectTransform> rect = label->GetComponent<RectTransform>();
    label->GetObject()->SetActive(true);
    label->SetText(message);
    // The label may come from an earlier pop-up, which left it faded out and raised, so colour,
    // position and scale all start over.
    label->color.a = 1;
    rect->SetLocalPosition(Vec3::Zero());
    rect->SetLocalScale(0);
    tween::Scale(rect, 1, 0.3f).SetEase(Ease::OutBack);
    tween::AnchoredMoveY(rect, kMessageHeight, 0.3f);
    tween::Fade(label, 0, 0.15f).SetDelay(kMessageTime);
}

}  // namespace

REGISTER_TYPE(BattleItem, Component)
REGISTER_TYPE(BattleItemDropEquipItem, BattleItem)
REGISTER_TYPE(BattleItemAttrDiamond, BattleItem)

void BattleItem::Show(std::shared_ptr<UserDataDropItem> dropItem) {
    dropItemData = std::move(dropItem);
    itemId = dropItemData->itemId;
    // A jump from an earlier use would go on moving the piece.
    tween::Kill(GetTransform());
    model->GetObject()->SetActive(true);
    if (messageText) messageText->GetObject()->SetActive(false);
    if (fxGet) fxGet->GetObject()->SetActive(false);
    // Runs after itemId is set, because an override may read it and set it to 0.
    OnShow();
    FXHelper::Play(fxShow);
    // Has to follow OnShow, so that colliders on a piece spawned under the model are switched off
    // too.
    EnableCollider(false);

    Random& random = CosmeticRandom();
    const float up = random.Range(5.0f, 6.0f);
    const Vec3 push{random.Range(-scatter, scatter), up, random.Range(-scatter, scatter)};
    const Ref<Rigidbody> body = GetComponentInChildren<Rigidbody>();
    // Move leaves the body kinematic, and an impulse would not move it then.
    body->isKinematic = false;
    body->AddImpulseAtPosition(push, {push.x, 0.1f, push.z});
    // The colliders return after 0.4 to 0.8 seconds, so the piece does not bump into things as it
    // leaves the ground.
    StartRoutine(EnableColliderRoutine(random.Range(0.4f, 0.8f)));
}

Routine BattleItem::EnableColliderRoutine(float delay) {
    co_await WaitSeconds(delay);
    EnableCollider(true);
}

void BattleItem::EnableCollider(bool isEnable) {
    for (const auto collider : model->GetObject()->GetComponentsInChildren<Collider>()) collider->SetEnabled(isEnable);
}

void BattleItem::Move(Vec3 movePosition, float moveTime, std::function<void()> onEnd) {
    // Stops the delayed collider routine, which could otherwise switch the colliders on in
    // mid-flight.
    StopAllRoutines();
    GetComponentInChildren<Rigidbody>()->isKinematic = true;
    EnableCollider(false);
    tween::Jump(GetTransform(), movePosition, kFlightHeight, 1, moveTime)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(onEnd));
}

Ref<BattleItem> BattleItem::Pop(const std::string& message) {
    if (fxGet) fxGet->GetTransform()->SetPosition(model->Position());
    FXHelper::Play(fxGet);
    FXHelper::Stop(fxShow);
    // Hides the model alone. The object stays active for 3 seconds, enough for the message, which
    // is gone after 2 + 0.15 seconds.
    model->GetObject()->SetActive(false);
    Recycle(this, kLingerTime);
    if (messageText && !message.empty()) PopUp(messageText, message);
    return this;
}

void BattleItem::OnDisable() {
    // Runs however the loot is switched off, so carried objects also go back when it was not
    // picked up.
    RecycleSoon(carried_);
}

void BattleItemDropEquipItem::OnShow() {
    // Rolled once and kept in the drop data, so the same loot shown again is the same piece. The
    // roll needs itemId, which is set to 0 just below.
    if (!dropItemData->equipItemData) dropItemData->equipItemData = FormulaCharacter::GetDropEquipItem(itemId);
    dropEquipItemData = dropItemData->equipItemData;
    itemId = 0;

    const GameDataManager& assets = GameDataManager::Instance();
    const Ref<Object> piece = assets.CreateEquipItem(dropEquipItemData->id);
    piece->GetTransform()->SetParent(model, /*keepWorldPose=*/false);
    piece->SetLayerRecursively(GetObject()->GetLayer());
    if (const Ref<MeshEffect> aura =
            FitToMesh(assets.CreateWeaponAttrEffect(dropEquipItemData->attr), BodyMeshes(piece).at(0))) {
        Carry(aura->GetObject());
    }
    Carry(piece);
}

void BattleItemAttrDiamond::OnShow() {
    const Ref<MeshRenderer> mesh = GetComponentInChildren<MeshRenderer>();
    // Without a mesh there is nothing to cover, so no effect is spawned.
    if (mesh) Carry(FitToMesh(Spawn(meshEffectTemplate->GetObject()), mesh)->GetObject());
}

}  // namespace game
