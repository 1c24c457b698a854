/*
 * Carries one use of a card from Init through Run to Finish. Init binds the user and the card's
 * row and holds the graph still, Run hands the graph its variables and starts it, and Finish stops
 * it and reports back. OnDisable drops the callback and the props still held, so a pooled object
 * brings neither into its next use.
 */
#include "game/battle/actions/card_fsm.h"

#include "engine/graph/graph_runner.h"
#include "game/battle/battle_character.h"
#include "game/core/object_pool.h"
#include "game/gamedata/records/character_records.h"

namespace game {
namespace {

constexpr float kLingerSeconds = 2;

}  // namespace

void CardFSM::Init(Ref<BattleCharacter> user, Ref<Transform> launchPoint, Ref<Object> /*arrowObject*/,
                   const GameDataCard* card) {
    // A pooled object may still carry the last use's custom values. The longer Init therefore
    // calls this one first and sets its own values afterwards.
    IsCustomPowerMode = false;
    CustomPowerValue = 0;
    CustomTargets.clear();
    owner = user;
    muzzle = launchPoint;
    cardDP = card;
    GetTransform()->SetPosition(owner->GetTransform()->Position());
    GetTransform()->SetRotation(owner->GetTransform()->Rotation());
    visualScript = GetComponent<GraphRunner>();
    if (visualScript) visualScript->SetEnabled(false);
    OnInit();
}

void CardFSM::Init(Ref<BattleCharacter> user, Ref<Transform> launchPoint, Ref<Object> arrowObject,
                   const GameDataCard* card, float customPower, Characters customTargets) {
    Init(user, launchPoint, arrowObject, card);
    SettingCustomPower(customPower, std::move(customTargets));
}

void CardFSM::SettingCustomPower(float customPower, Characters customTargets) {
    IsCustomPowerMode = true;
    CustomPowerValue = customPower;
    CustomTargets = std::move(customTargets);
}

void CardFSM::Run(Ref<BattleCharacter> target, EndCallback onEnded) {
    if (!visualScript) return;
    visualScript->SetVariable("owner", owner->GetObject());
    if (target) visualScript->SetVariable("target", target->GetObject());
    onEnd = std::move(onEnded);
    // The graph is enabled last, when its variables and the callback are in place.
    visualScript->SetEnabled(true);
}

void CardFSM::Finish() {
    if (visualScript) visualScript->SetEnabled(false);
    Recycle(this, kLingerSeconds);
    // The callback is taken out before it is called, so a second Finish reports nothing, and a Run
    // made from inside the callback keeps the new one it stores.
    if (const EndCallback callback = std::exchange(onEnd, nullptr)) callback(this);
}

int CardFSM::ID() const {
    return cardDP->id;
}

bool CardFSM::Equal(std::int64_t otherCreateId, int skillId) const {
    return createId == otherCreateId && ID() == skillId;
}

bool CardFSM::Equal(const std::string& tag, int skillId) const {
    return keyTag == tag && ID() == skillId;
}

void CardFSM::OnDisable() {
    onEnd = nullptr;
    // The list is emptied before the walk, so a prop that calls Release while it is destroyed
    // cannot disturb the loop.
    for (const Ref<Object> prop : std::exchange(props_, {})) {
        if (prop) Destroy(prop);
    }
}

REGISTER_TYPE(CardFSM, Component)

}  // namespace game
