/*
 * Drives the floating display of one character from its record. Setting must run first: it stores
 * the team, resets what an earlier use left behind and fills in the values, and the later calls
 * depend on that team and on the saved positions. The mode methods then choose which bars are
 * visible, while damage, healing, cards and the enlarged view are played as tweens. A hero and a
 * monster share the code but differ in scale, in the status bar and in what the AP label says.
 */
#include "game/battle/hud/ui_battle_character_canvas.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/formula_character.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/battle/hud/ui_cooltime_bar.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/gamedata/game_data_manager.h"
#include "game/ui/ui_bar.h"

namespace game {
namespace {

constexpr float kHeroScale = 2;
constexpr float kEnemyScale = 1.4f;

constexpr float kQuickTime = 0.15f;
constexpr float kSlowTime = 0.3f;
constexpr float kNumberTime = 1;
// Damage numbers grow by this much for each unit of critical rate: a rate of 2 gives 2 * 0.125 + 1
// = 1.25, and from 3.2 upwards the cap of 1.4 holds.
constexpr float kGrowthPerRate = 0.125f;
constexpr float kLargestNumber = 1.4f;

constexpr float kDrawnCardTime = 1.5f;
constexpr float kCardStagger = 0.05f;
constexpr float kEnlargedScale = 2.5f;
constexpr float kEnlargedY = 30;
constexpr Vec2 kEnlargedCardPosition{-100, 0};

std::string KindTag(const GameDataCharacter& row) {
    using enum EnumDataCharacterKind;
    static constexpr std::pair<EnumDataCharacterKind, std::string_view> kKeys[] = {
        {Human, "인간"},  {Animal, "동물"},   {Plant, "식물"},
        {Insect, "곤충"}, {Undead, "언데드"}, {Shellfish, "해양생물"}};
    for (const auto& [kind, key] : kKeys) {
        if (row.kind == kind) return TextHelper::Get(key);
    }
    // A kind without an entry in the table gets an empty tag.
    return {};
}

std::string PositionTag(const GameDataCharacter& row) {
    if (row.mos == EnumDataMOS::Sky) return TextHelper::Get("공중군");
    return row.mos == EnumDataMOS::Ground ? TextHelper::Get("지상군") : "";
}

void HideNumber(Ref<Label> label) {
    tween::Kill(label->GetObject());
    SetShown(label, false);
}

void PopNumber(Ref<Label> label, int value, float scale, float seconds) {
    const Ref<Transform> transform = label->GetTransform();
    tween::Kill(label->GetObject());
    SetShown(label, true);
    transform->SetAsLastSibling();
    transform->SetLocalScale(0);
    label->SetText(std::to_string(value));
    label->SetAlpha(1);
    tween::Scale(transform, scale, seconds).SetEase(Ease::OutBack);
    tween::Fade(label, 0, kQuickTime).SetDelay(kNumberTime).OnComplete([label] { SetShown(label, false); });
}

// The card is recycled only once it has shrunk, so until then it stays a child of the card frame.
void ShrinkAway(Ref<Card> card, float delay) {
    tween::Scale(card->GetTransform(), 0, kQuickTime).SetDelay(delay).OnComplete([card] { Recycle(card); });
}

}  // namespace

REGISTER_TYPE(UIBattleCharacterCanvas, Component)

Ref<UIBattleCharacterCanvas> UIBattleCharacterCanvas::Setting(const Record& userDataCharacter) {
    rectTransform = GetTransform()->Parent().As<RectTransform>();
    team = userDataCharacter->team;
    isTurn_ = false;
    ResetPose();
    showCards.clear();
    // Catches the cards that are still shrinking away too, which showCards doesn't hold. The list
    // is emptied as well, so that ClearGetCards can't recycle the same cards again.
    RecycleChildren(getCardFrame);

    const bool isEnemy = team == BattleTeam::Enemy;
    const GameDataCharacter& row = GameDataManager::GetData().gameDataCharacter[userDataCharacter->id];
    pivot->SetLocalScale(isEnemy ? kEnemyScale : kHeroScale);
    plate->SetLocalScale(isEnemy ? 1 : heroPlateScale);
    for (const Ref<Object> part : monsterOnly) part->SetActive(isEnemy);
    hpBar->isPrintMaxValue = !isEnemy;
    enemyMethodText->SetText(isEnemy ? FormatText("#{0} #{1}", KindTag(row), PositionTag(row)) : "");
    // A monster's new timers start folded and are unfolded by OverView, while a hero's are visible
    // at once.
    statusBar->isDefaultExtend = !isEnemy;
    statusBar->Setting();
    SetShown(statusBar, isEnemy);
    SetShown(rootStatUI, true);
    SetShown(enemyMethodText, false);
    detailsBackground->SetActive(false);
    SearchExclamationMark->SetActive(false);
    for (const Ref<Label> number : {damageNormalTextMesh, damageCriticalTextMesh, healTextMesh}) HideNumber(number);

    cooltimeBar->SetActive(false);
    // SetAPCount ignores a monster, so without this a reused canvas would keep the text of its
    // last character.
    cooltimeBar->apCountText->SetText("");
    SetAPCount(userDataCharacter->apCount, userDataCharacter->apMaxCount);
    Reflash(userDataCharacter);
    NormalMode();
    return this;
}

// The first call records the positions before any tween has moved them, and each later call
// returns to those. Saving again later could take a half-finished enlargement for the resting
// place.
void UIBattleCharacterCanvas::ResetPose() {
    if (!isPoseSaved_) {
        savePositionUI = pivot->AnchoredPosition();
        saveGetCardAP = getCardFrame->AnchoredPosition();
        isPoseSaved_ = true;
    }
    // Running tweens have to stop first, or they would overwrite the values set below.
    KillPoseTweens();
    GetTransform()->SetLocalScale(1);
    pivot->SetAnchoredPosition(savePositionUI);
    plate->SetAnchoredPosition({});
    getCardFrame->SetAnchoredPosition(saveGetCardAP);
}

// Covers the four transforms that OverView animates. A new tween there needs its target added
// here.
void UIBattleCharacterCanvas::KillPoseTweens() {
    tween::Kill(GetTransform());
    tween::Kill(pivot);
    tween::Kill(plate);
    tween::Kill(getCardFrame);
}

void UIBattleCharacterCanvas::Reflash(const Record& userDataCharacter) {
    levelTextMesh->SetText(FormatText("Lv.{0}", userDataCharacter->level));
    SetHP(userDataCharacter);
    cooltimeMax = userDataCharacter->cooltimeMax;
    // Setting empties the gauge, so the current value has to be set after it.
    cooltimeBar->Setting(cooltimeMax);
    cooltimeBar->SetValue(userDataCharacter->cooltime);
    statusBar->StatUpdate(userDataCharacter);
}

void UIBattleCharacterCanvas::ShowBars(bool hp, bool cooltime, bool exp) {
    SetShown(hpBar, hp);
    SetShown(cooltimeBar, cooltime);
    SetShown(expBar, exp);
}

void UIBattleCharacterCanvas::NormalMode() {
    ShowBars(/*hp=*/true, /*cooltime=*/false, /*exp=*/false);
}

// Hides just the three bars. UICanvasSpread passes over a canvas whose hp bar object is inactive.
void UIBattleCharacterCanvas::Empty() {
    ShowBars(/*hp=*/false, /*cooltime=*/false, /*exp=*/false);
}

// A hero's status bar isn't shown here, but by TurnMode or OverView.
void UIBattleCharacterCanvas::BattleMode() {
    ShowBars(/*hp=*/true, /*cooltime=*/true, /*exp=*/false);
    SetShown(cooltimeBar->apCountText, true);
    if (team == BattleTeam::Enemy) SetShown(statusBar, true);
}

void UIBattleCharacterCanvas::ClearMode() {
    ShowBars(/*hp=*/true, /*cooltime=*/true, /*exp=*/true);
}

void UIBattleCharacterCanvas::DeadMode() {
    Empty();
    SetShown(statusBar, false);
    // Cards go at once, without shrinking.
    ClearGetCards(/*withAnimate=*/false);
}

// The turn is remembered so that OverView, on shrinking back, leaves the status bar of the hero
// whose turn it is in view. SetActive on the gauge only starts or stops the pulse of its AP text.
void UIBattleCharacterCanvas::TurnMode(bool isTurn) {
    isTurn_ = isTurn;
    SetShown(statusBar, isTurn);
    cooltimeBar->SetActive(isTurn);
}

void UIBattleCharacterCanvas::SetHP(const Record& data) {
    hpBar->SetValue(static_cast<float>(data->hp), static_cast<float>(data->stats.at(EnumDataStat::Hp)));
}

void UIBattleCharacterCanvas::AddHP(float value, bool isPrintValue) {
    hpBar->AddValue(value);
    // A loss moves the bar without a number here, as damage has its own in ShowDamage. The
    // fraction is cut off: 12.8 shows as 12.
    if (isPrintValue && value > 0) ShowHealNumber(static_cast<int>(value));
}

void UIBattleCharacterCanvas::SetCooltimeValue(float value) {
    cooltimeBar->SetValue(value);
}

void UIBattleCharacterCanvas::SetAPCount(int count, int max) {
    if (team == BattleTeam::My) cooltimeBar->SetAPCount(count, max);
}

void UIBattleCharacterCanvas::SetExp(const Record& data) {
    expBar->SetValue(static_cast<float>(data->exp), static_cast<float>(data->MaxExp()));
}

void UIBattleCharacterCanvas::AddExp(float value) {
    expBar->AddValue(value);
}

void UIBattleCharacterCanvas::ShowDamage(int damageValue, float criticalRate) {
    // Both labels are cleared because the next hit may use the other one, and the two would
    // overlap.
    HideNumber(damageNormalTextMesh);
    HideNumber(damageCriticalTextMesh);
    const float scale = std::clamp(criticalRate * kGrowthPerRate + 1, 1.0f, kLargestNumber);
    PopNumber(criticalRate >= FormulaCharacter::kCriticalRate ? damageCriticalTextMesh : damageNormalTextMesh,
              damageValue, scale, criticalRate > 1 ? kQuickTime : kSlowTime);
}

void UIBattleCharacterCanvas::ShowHealNumber(int healValue) {
    PopNumber(healTextMesh, healValue, 1, kSlowTime);
}

// A card that hides itself isn't put in showCards, so ClearGetCards leaves it alone. Its shrinking
// waits 1.5 seconds, long after the 0.15 seconds of growth on the same transform have ended.
void UIBattleCharacterCanvas::ShowGetCard(Ref<BattleCharacter> character, int cardId, bool isAutoHide) {
    const Ref<Card> card = Spawn(cardTemplate, getCardFrame)->Setting(character, cardId);
    card->IsLocked = true;
    card->GetTransform()->SetLocalScale(0);
    tween::Scale(card->GetTransform(), 1, kQuickTime).SetEase(Ease::OutBack);
    if (isAutoHide) {
        ShrinkAway(card, kDrawnCardTime);
    } else {
        showCards.push_back(card);
    }

    // A hero's label goes on showing its AP.
    if (team == BattleTeam::My) return;
    SetShown(cooltimeBar->apCountText, true);
    // A monster's AP label is free for its full cooltime, with at most one decimal: 2.5 gives "2.5
    // sec" and 3 gives "3 sec".
    cooltimeBar->apCountText->SetText(FormatText("{0:0.#} sec", character->characterUserData->cooltimeMax));
}

void UIBattleCharacterCanvas::ClearGetCards(bool withAnimate) {
    float delay = 0;
    // The list is emptied before the loop, so a second call finds nothing to recycle. With
    // animation the cards start to shrink 0.05 seconds apart, the third one after 0.1.
    for (const Ref<Card> card : std::exchange(showCards, {})) {
        if (withAnimate && card) {
            ShrinkAway(card, delay);
        } else {
            Recycle(card);
        }
        delay += kCardStagger;
    }
    if (team == BattleTeam::Enemy) SetShown(cooltimeBar->apCountText, false);
}

void UIBattleCharacterCanvas::OverView(bool isOver) {
    // Without this, tweens of a quick change between enlarged and normal would pull against each
    // other.
    KillPoseTweens();
    if (isOver) GetTransform()->SetAsLastSibling();
    tween::Scale(GetTransform(), isOver ? kEnlargedScale : 1, kQuickTime);
    tween::AnchoredMoveY(pivot, isOver ? kEnlargedY : savePositionUI.y, kQuickTime);
    // A hero's view ends here; everything below concerns the monster's details.
    if (team == BattleTeam::My) return SetShown(statusBar, isOver || isTurn_);

    // Only the scale is tweened, since UICanvasSpread steers the plate's position and takes this
    // scale into account.
    tween::Scale(plate, isOver ? enlargedPlateScale : 1, kQuickTime);
    statusBar->Extend(isOver);
    SetShown(enemyMethodText, isOver);
    detailsBackground->SetActive(isOver);
    tween::AnchoredMove(getCardFrame, isOver ? kEnlargedCardPosition : saveGetCardAP, kQuickTime);
    for (const Ref<Card> card : showCards) SetShown(card->cardFrame->effectText, isOver);
}

}  // namespace game
