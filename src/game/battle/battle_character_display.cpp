/*
 * Controls a character's marks in the world and passes display requests on to its floating canvas.
 * Setting supplies the canvas, which may be null, so the forwarding methods check it first. The
 * canvas is switched separately from the display object, and SetActive keeps the two in step.
 */
#include "game/battle/battle_character_display.h"

#include "engine/particles/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {

REGISTER_TYPE(BattleCharacterDisplay, Component)

Ref<BattleCharacterDisplay> BattleCharacterDisplay::Setting(const Record& characterData,
                                                            Ref<UIBattleCharacterCanvas> newCanvas) {
    canvas = newCanvas;
    if (canvas) canvas->Setting(characterData);
    // Clears marks left from earlier use, so the character starts without a search or alert sign.
    searchingMark->SetActive(false);
    SearchExclamationMark->SetActive(false);
    return this;
}

void BattleCharacterDisplay::SetActive(bool active) {
    // The effect would play again as the display comes back.
    if (!active) fxChargeAP->GetObject()->SetActive(false);
    // The object must change first: ShowCanvas reads its active state, and in the other order a
    // display coming back would leave its canvas hidden.
    GetObject()->SetActive(active);
    ShowCanvas(active);
}

void BattleCharacterDisplay::ShowCanvas(bool isShown) {
    // Asking for the canvas while the display is inactive hides it instead. Only the display's own
    // switch counts here, not those of its parents.
    if (canvas) canvas->GetObject()->SetActive(isShown && GetObject()->IsActiveSelf());
}

void BattleCharacterDisplay::ShowStatUI(bool isShown) {
    // Switches the stat part alone; the canvas keeps its own visibility.
    if (canvas) canvas->rootStatUI->GetObject()->SetActive(isShown);
}

void BattleCharacterDisplay::PlaceCanvas(Vec3 worldPoint) {
    // A hidden canvas is not moved, so it keeps its old position until the first call after it is
    // shown.
    if (!canvas || !canvas->GetObject()->IsActiveInHierarchy()) return;
    // The point is converted into the space of the canvas's own rect, which is why it is set as a
    // local position.
    canvas->GetTransform()->SetLocalPosition(
        DungeonManager::Instance().WorldToCanvasPoint(worldPoint, canvas->rectTransform));
}

void BattleCharacterDisplay::Reflash(const Record& characterData) {
    if (canvas) canvas->Reflash(characterData);
}

void BattleCharacterDisplay::NormalMode() {
    if (canvas) canvas->NormalMode();
}

void BattleCharacterDisplay::BattleMode() {
    if (canvas) canvas->BattleMode();
}

void BattleCharacterDisplay::DeadMode() {
    if (canvas) canvas->DeadMode();
}

void BattleCharacterDisplay::ClearMode() {
    if (canvas) canvas->ClearMode();
}

void BattleCharacterDisplay::Empty() {
    if (canvas) canvas->Empty();
}

void BattleCharacterDisplay::TurnMode(bool isTurn) {
    if (canvas) canvas->TurnMode(isTurn);
}

void BattleCharacterDisplay::OverView(bool isOver) {
    if (canvas) canvas->OverView(isOver);
}

void BattleCharacterDisplay::SetHP(const Record& characterData) {
    if (canvas) canvas->SetHP(characterData);
}

void BattleCharacterDisplay::AddHP(float val, bool isPrintValue) {
    if (canvas) canvas->AddHP(val, isPrintValue);
}

void BattleCharacterDisplay::SetCooltimeValue(float val) {
    if (canvas) canvas->SetCooltimeValue(val);
}

void BattleCharacterDisplay::SetAPCount(int size, int maxCount) {
    if (canvas) canvas->SetAPCount(size, maxCount);
}

void BattleCharacterDisplay::SetExp(const Record& characterData) {
    if (canvas) canvas->SetExp(characterData);
}

void BattleCharacterDisplay::AddExp(float val) {
    if (canvas) canvas->AddExp(val);
}

void BattleCharacterDisplay::ShowDamage(int damageValue, float criticalRate) {
    // A number sent without a canvas is lost, not queued for a later one.
    if (canvas) canvas->ShowDamage(damageValue, criticalRate);
}

void BattleCharacterDisplay::ShowHealNumber(int healValue) {
    if (canvas) canvas->ShowHealNumber(healValue);
}

void BattleCharacterDisplay::ShowGetCard(Ref<BattleCharacter> battleCharacter, int cardId, bool isAutoHide) {
    if (canvas) canvas->ShowGetCard(battleCharacter, cardId, isAutoHide);
}

void BattleCharacterDisplay::ClearGetCards(bool withAnimate) {
    if (canvas) canvas->ClearGetCards(withAnimate);
}

void BattleCharacterDisplay::ShowEffectBar(EffectBarKind kind, std::shared_ptr<UserDataBattleEffect> effectData) {
    // The record is handed over only if a canvas exists; otherwise this reference is released on
    // return.
    if (canvas) canvas->statusBar->AddEffectBar(kind, std::move(effectData));
}

void BattleCharacterDisplay::HideEffectBar(EffectBarKind kind) {
    // Bars are removed by kind, so the caller needs no handle from ShowEffectBar.
    if (canvas) canvas->statusBar->RemoveEffectBar(kind);
}

}  // namespace game
