/*
 * Binds a character's record to its figure and keeps the two in step, from set-up until the
 * character goes back to the pool. Setting takes the record and builds the display, then calls
 * SettingBase, which clears away an earlier life, before weapon, cards and stats are put on.
 * SettingComplete follows once the figure stands in its place, and only then switches its collider
 * on. Changes of day, weather and quality arrive through subscriptions held while the component is
 * enabled, and the first two lead back to StatUpdate. The pointer methods share a start time and a
 * timer that decide how long a monster's details stay open.
 */
#include "game/battle/battle_character.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/graph/graph_runner.h"
#include "engine/physics/collider.h"
#include "engine/physics/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/sky/sky.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_character_behaviours.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/cards/card.h"
#include "game/battle/figure_components.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_character_info_frame.h"
#include "game/battle/options/equip_item_option.h"
#include "game/battle/situation_alarms.h"
#include "game/battle/visuals.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kMillisecondsPerSecond = 1000;
/// A press on a monster that is longer than this shows its details until it ends; a shorter one, for `kDetailsTime`.
constexpr Ticks kLongPress = kTicksPerSecond / 2;
// In seconds, counted from the release and not from the press.
constexpr float kDetailsTime = 2;

bool IsDungeonIn(DungeonState state) {
    return DungeonManager::Instance().state() == state;
}

}  // namespace

REGISTER_TYPE(BattleCharacter, Component)

void BattleCharacter::OnCreate() {
    // Must come before the subscription, which needs the animator; OnEnable relies on it as well.
    FindParts();
    animator->onMove.Subscribe(this, &BattleCharacter::OnAnimatorMove);
}

// Setting calls this again, so the parts are looked up afresh for each set-up. Inactive children
// are searched too, because OnChangedQuality switches the sprite shadow off.
void BattleCharacter::FindParts() {
    animator = GetComponent<Animator>();
    agent = GetComponent<NavAgent>();
    RB = GetComponent<Rigidbody>();
    coll = GetComponent<Collider>();
    capsuleCollider = GetComponent<CapsuleCollider>();
    spriteShadow = GetComponentInChildren<BattleCharacterSpriteShadow>(/*includeInactive=*/true);
}

// Whatever is subscribed here has to be taken off in OnDisable. The sky and the weather may be
// absent, in which case the character goes without their events.
void BattleCharacter::OnEnable() {
    for (auto* tag : animator->GetBehaviours<BattleCharacterAnimatorTag>()) tag->AddListener(this);
    if (const Ref<Sky> sky = Sky::Current()) {
        sky->onDay.Subscribe(this, &BattleCharacter::DayUpdate);
        sky->onNight.Subscribe(this, &BattleCharacter::DayUpdate);
    }
    if (WeatherManager::IsInstance()) {
        WeatherManager::Instance().onWeatherUpdate.Subscribe(this, &BattleCharacter::WeatherUpdate);
    }
    QualityManager::Instance().onChangedQuality.Subscribe(this, &BattleCharacter::OnChangedQuality);
}

void BattleCharacter::OnDisable() {
    // During shutdown the other objects may already be gone, so nothing is unsubscribed.
    if (App().IsShuttingDown()) return;
    for (auto* tag : animator->GetBehaviours<BattleCharacterAnimatorTag>()) tag->RemoveListener(this);
    if (const Ref<Sky> sky = Sky::Current()) {
        sky->onDay.Unsubscribe(this);
        sky->onNight.Unsubscribe(this);
    }
    if (WeatherManager::IsInstance()) WeatherManager::Instance().onWeatherUpdate.Unsubscribe(this);
    if (QualityManager::IsInstance()) QualityManager::Instance().onChangedQuality.Unsubscribe(this);
}

void BattleCharacter::OnLateUpdate() {
    // There is no display until the first Setting.
    if (Display) Display->PlaceCanvas(Display->rootUI->Position());
}

// The character must already stand in its place, since the position it has here is saved as the
// one it returns to. The record goes in first because the steps after it read the id and the team
// from it.
void BattleCharacter::Setting(std::shared_ptr<UserDataCharacter> udc, float scale, Ref<UIBattleCharacterCanvas> canvas,
                              Callback onSelected) {
    FindParts();
    characterUserData = std::move(udc);
    this->onSelected = std::move(onSelected);
    GetTransform()->SetLocalScale(scale);

    // The display outlives a set-up and is spawned only for the first one.
    if (!Display) Display = Spawn(displayTemplate, GetTransform());
    Display->Setting(characterUserData, canvas);
    // Cancels the figure's scale, so the marks keep their size: at scale 2 the display gets 0.5.
    // ResetFigure later reads the figure's scale back from this value, so it must be set before
    // SettingBase.
    Display->GetTransform()->SetLocalScale(1 / scale);
    // As the display cancels the scale, the height over the head has to be multiplied by hand: 1.5
    // at scale 2 becomes 3.
    Display->rootUI->SetLocalPosition(displayLocalPosition * scale);

    // Has to come before the weapon and the cards, as it sheds whatever the character owns.
    SettingBase();
    SettingWeapon();
    if (IsEnemy()) {
        // A monster's whole deck is made into cards at once, and they stay inactive for now.
        for (const auto& entry : characterUserData->cardDeck) {
            hasCards.push_back(DungeonManager::Instance().CreateCard(entry->id, this));
            hasCards.back()->GetObject()->SetActive(false);
        }
    }
    // After the weapon, so that its options count in the stats.
    StatUpdate();
    OnChangedQuality(QualityManager::Instance().NowQuality());
    savePosition = GetTransform()->Position();
    saveRotation = GetTransform()->Rotation();
}

void BattleCharacter::SettingBase() {
    // Looked up again because the record may now have another id.
    characterGameData = &GameDataManager::GetData().gameDataCharacter[ID()];
    state = State::Init;
    ShedBelongings();
    line = firstLine = dropId = 0;
    dropCharacterData = nullptr;
    AttackTarget = counterTarget_ = nullptr;
    isCharged_ = isCounterAttacking_ = false;

    // Needs the display, from which it takes the scale.
    ResetFigure();
    SetGraphEnabled(true);
    // Shows the present record on the canvas it already has, which matters when SettingBase is
    // called without Setting.
    Display->Setting(characterUserData, Display->canvas);
}

void BattleCharacter::ShedBelongings() {
    // Routines stop first, so that none is still running on the effects, cards and loot given back
    // below.
    StopAllRoutines();
    StopWalking();
    DismissAllEffects();
    RemoveAura();
    UnequipStones();
    UnsetOptions();
    RecycleCards();
    RecycleLoot();
}

void BattleCharacter::ResetFigure() {
    // A tween left running on the transform could overwrite the scale set below.
    tween::Kill(GetTransform());
    flash_.Complete();
    // The body stays without collisions and physics until SettingComplete.
    coll->SetEnabled(false);
    RB->isKinematic = true;
    targetTransform = nullptr;
    customAction = false;
    // Undoes whatever scaling was left on the figure: a display at 0.5 means a figure at 2.
    GetTransform()->SetLocalScale(1 / Display->GetTransform()->LocalScale().x);
    SetActive(true);

    animator->speed = 1;
    animator->SetBool("isDead", false);
    animator->SetBool("IsTired", false);
    // Back to the rig's first state.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}

void BattleCharacter::SetGraphEnabled(bool enabled) {
    if (const Ref<GraphRunner> graph = GetComponent<GraphRunner>()) graph->SetEnabled(enabled);
}

// The row holds milliseconds and the gauge seconds: 1500 gives 1.5. A row without a value starts
// at 0.
void BattleCharacter::SettingAggressive() {
    characterUserData->cooltime =
        static_cast<float>(characterGameData->aggressive.value_or(0)) / kMillisecondsPerSecond;
    RefreshCooltime();
}

void BattleCharacter::SettingComplete() {
    SettingBattleEffects();
    coll->SetEnabled(true);
    // A flyer stays kinematic; the others are handed to physics.
    RB->isKinematic = IsMosSky();
    // A restored record may have no HP and dies here. The state check keeps a character from dying
    // twice if it is already down.
    if (IsAlive() || state == State::Died) return;
    Dead(1);
    // It had removed itself before the run was saved.
    if (dropId < 0) Hide();
}

void BattleCharacter::Release() {
    state = State::Init;
    ShedBelongings();
    Display->ClearGetCards(/*withAnimate=*/false);
    // The exchange empties the display's canvas before it goes back, so the display keeps no
    // reference to a canvas that others may use.
    Recycle(std::exchange(Display->canvas, nullptr));
    GetObject()->SetActive(false);
    Recycle(this);
}

// The record works out its table, calling back for the weapon options and the status effects. The
// attribute, the display and the hero's frame are refreshed only afterwards, from the finished
// numbers.
void BattleCharacter::StatUpdate() {
    const auto applyOptions = [this](StatTable& table) {
        for (const Ref<EquipItemOption> option : eqippedOptions) option->EventStatUpdate(table);
    };
    characterUserData->StatUpdate(applyOptions, [this](StatTable& table) { ApplyEffectStats(table); });
    // The value comes from the record itself, so the record need not be updated with it.
    ChangeAttr(characterUserData->nowAttr, /*isUpdateData=*/false);
    Display->Reflash(characterUserData);
    if (infoFrame) infoFrame->StatUpdate(characterUserData);
}

void BattleCharacter::DayUpdate() {
    // The event can come before Setting has supplied a record.
    if (characterUserData) StatUpdate();
}

void BattleCharacter::WeatherUpdate() {
    if (!characterUserData) return;
    using Attr = EnumDataBattleAttr;
    const Attr attr = characterUserData->nowAttr;
    const bool isDoused = attr == Attr::Fire && WeatherManager::Instance().nowWeatherCategory == WeatherCategory::Rain;
    if (isDoused) SituationAlarms::FireDoused();
    // Two cases need new stats: a fire attribute in the rain, and a character without an attribute
    // that holds a fire weapon. The second is refreshed at every weather change, raining or not.
    if (isDoused || (attr == Attr::None && characterUserData->GetWeaponAttr() == Attr::Fire)) StatUpdate();
}

void BattleCharacter::OnChangedQuality(Quality quality) {
    const bool isLow = quality == Quality::Low;
    // Inactive meshes must be included, or the shadows hidden at low quality would not be found
    // when it rises again.
    for (const auto mesh : GetObject()->GetComponentsInChildren<MeshRenderer>(/*includeInactive=*/true)) {
        if (mesh->GetObject()->Tag() == kPlanarShadowTag) mesh->GetObject()->SetActive(!isLow);
    }
    if (!spriteShadow) return;
    spriteShadow->GetObject()->SetActive(isLow);
    if (isLow) spriteShadow->Setting(GetTransform());
}

bool BattleCharacter::IsMosGround() const {
    return characterGameData->mos == EnumDataMOS::Ground;
}

bool BattleCharacter::IsMosSky() const {
    return characterGameData->mos == EnumDataMOS::Sky;
}

// A capsule's radius is local and has to be scaled: 0.5 at scale 2 gives 1. Other colliders use
// half their depth in the world, which includes the scale: from z 3 to z 5 gives 1.
float BattleCharacter::Radius() const {
    if (capsuleCollider) return capsuleCollider->radius * GetTransform()->LocalScale().x;
    const Bounds bounds = coll->WorldBounds();
    return (bounds.max.z - bounds.min.z) / 2;
}

Vec3 BattleCharacter::ColliderCenter() const {
    // Takes x for the whole scale, which holds as the figure is scaled evenly.
    return coll->center * GetTransform()->LocalScale().x;
}

Vec3 BattleCharacter::CenterPosition() const {
    const Ref<Transform> center = GetHandlerTransform(HandlerKind::Center);
    return center ? center->Position() : GetTransform()->Position() + ColliderCenter();
}

Vec3 BattleCharacter::HitPosition() const {
    return CenterPosition() + GetTransform()->Forward() * Radius();
}

Ref<Transform> BattleCharacter::GetHandlerTransform(HandlerKind kind) const {
    const auto found = std::ranges::find(handlers, kind, &Handler::kind);
    return found == handlers.end() ? nullptr : found->handler;
}

void BattleCharacter::SetActive(bool active) {
    if (rootMeshObject) rootMeshObject->SetActive(active);
    // Its numbers would float where it stood.
    if (Display) Display->ShowCanvas(active);
}

void BattleCharacter::ChangeLayer(Layer layer) {
    // Reaches the children too, so the display gets its own layer after this.
    GetObject()->SetLayerRecursively(layer);
    // The marks stay in the world, out of the previews' sight.
    Display->GetObject()->SetLayerRecursively(Layer::TransparentFX);
}

// Only hides it. Nothing goes back to the pool; that is left to Release.
void BattleCharacter::Hide(bool /*showFX*/) {
    Display->SetActive(false);
    GetObject()->SetActive(false);
}

void BattleCharacter::OverUI(bool isOver) {
    // A timer left from an earlier press would otherwise close a view that has just been opened.
    overUIRoutine.Stop();
    Display->OverView(isOver);
}

void BattleCharacter::OnPointerDown() {
    if (!characterUserData || IsDead() || !IsDungeonIn(DungeonState::Turn)) return;
    if (IsPlayer()) {
        if (onSelectDown) onSelectDown(this);
        return;
    }
    // The details are still open from a short press, so stopping the timer is enough to keep them
    // there.
    if (overUIRoutine.IsRunning()) {
        overUIRoutine.Stop();
    } else {
        OverUI(true);
    }
    // Also marks that a monster's press is under way; OnPointerUp takes 0 to mean there is none.
    startMouseDownTicks = Time::UtcNow();
}

// The turn may have ended under the finger, so it is the press that decides whether there is anything to take back.
void BattleCharacter::OnPointerUp() {
    if (onSelectUp) onSelectUp(this);
    const Ticks pressed = std::exchange(startMouseDownTicks, 0);
    if (pressed == 0) return;
    // A press of 0.8 seconds closes the details on release, while one of 0.3 leaves them for the
    // timer.
    if (IsDead() || Time::UtcNow() - pressed > kLongPress) return OverUI(false);
    overUIRoutine = StartRoutine(HideOverUIRoutine());
}

void BattleCharacter::OnPointerExit() {
    // Acts only while the timer runs, so a press that is still held keeps its details when the
    // pointer leaves.
    if (!IsLivingMonster() || !overUIRoutine.IsRunning()) return;
    if (IsDungeonIn(DungeonState::Battle) || IsDungeonIn(DungeonState::Turn)) OverUI(false);
}

Routine BattleCharacter::HideOverUIRoutine() {
    co_await WaitSeconds(kDetailsTime);
    // Goes to the display directly, since OverUI would stop the very routine that is running here.
    Display->OverView(false);
}

}  // namespace game
