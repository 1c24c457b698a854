/*
 * Draws the strip of a run from the current run's data. Setting builds the map cells; Next
 * restyles those same cells and slides the map. Both take the party's place from
 * playingDungeonSpotIndex, so the run has to be moved on before Next is called. The live rank
 * comes in two steps, a request that shows a waiting text and an update that fills in the answer,
 * and neither touches the labels before the rank is unlocked.
 */
#include "game/dungeon/panels/ui_navigation.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/formula_system.h"
#include "game/core/object_pool.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr float kArrowRestX = -2.5f;
constexpr float kArrowSwingX = 2.5f;
constexpr float kArrowSwingTime = 1;
constexpr float kCurrentIconScale = 1.2f;
constexpr float kScrollTime = 0.6f;
/// How much of the way behind the party stays in view.
constexpr float kSpotsBehind = 1;

// Battles are keyed by the kind of enemy and other spots by their method. Both enums' numbers
// index the same image group, so renumbering either one changes the icons.
int IconKey(const UserDataBattleSpot& spot) {
    if (spot.method != EnumDataBattleSpotMethod::Battle) return static_cast<int>(spot.method);
    return static_cast<int>(GameDataManager::GetData().gameDataBattleSpot[spot.id].enemyKind.value());
}

bool IsRankShown() {
    return Tutorials().Check(TutorialCode::CheckFirstDungeon);
}

}  // namespace

REGISTER_TYPE(UINavigationMapItem, Component)
REGISTER_TYPE(UINavigation, Component)

Ref<UINavigationMapItem> UINavigationMapItem::Setting(int index, std::shared_ptr<UserDataBattleSpot> spot) {
    spotIndex = index;
    spotData = std::move(spot);
    // A reused cell may have been the last of an earlier map, whose arrow was switched off.
    SetShown(arrowImage, true);
    // The image just chosen is handed over, so that the tint goes to it and not to whichever one a
    // search would find.
    UpdateState(iconImageGroup->SetImage(IconKey(*spotData))->GetComponent<Image>());
    return this;
}

void UINavigationMapItem::UpdateState(Ref<Image> icon) {
    if (!icon) icon = iconImageGroup->GetComponentInChildren<Image>();
    // A cleared spot is no longer current even while the index still points at it, so no arrow
    // swings until the party moves on.
    const bool isCurrent = !spotData->isCleared && spotIndex == CurrentRun().playingDungeonSpotIndex;
    icon->color = arrowImage->color = spotData->isCleared ? cleardColor : isCurrent ? playingColor : normalColor;
    iconImageGroup->GetTransform()->SetLocalScale(isCurrent ? kCurrentIconScale : 1);

    SetShown(levelText, isCurrent && spotData->method == EnumDataBattleSpotMethod::Battle);
    levelText->SetText(FormatText("Lv {0}", CurrentRun().dungeonLevel));

    const Ref<RectTransform> arrow = RectOf(arrowImage);
    // The swing loops for ever, so it has to be stopped and the arrow put back before the state is
    // applied again.
    tween::Kill(arrow);
    arrow->SetAnchoredX(kArrowRestX);
    if (isCurrent)
        tween::AnchoredMoveX(arrow, kArrowSwingX, kArrowSwingTime)
            .SetEase(Ease::InOutQuad)
            .SetLoops(Tween::kForever, LoopKind::Yoyo);
}

void UINavigation::Setting() {
    rankNumber->fotmat.clear();
    // Zero stands for no rank yet: PlayingRankUpdate animates the number only when another value
    // was there before.
    rankNumber->SetValue(0, /*withAnimate=*/false);
    nextRankerText->SetText("");
    rankDot->SetActive(false);
    DungeonNameUpdate();

    RecycleChildren(rootMap);
    mapItems.clear();
    const auto& spots = CurrentRun().playingBattleSpots;
    for (int i = 0; i < std::ssize(spots); ++i) {
        // The start spot gets no cell, so a cell's place in mapItems is not its spotIndex.
        if (spots[i]->method == EnumDataBattleSpotMethod::Start) continue;
        mapItems.push_back(Spawn(mapItemTemplate, rootMap)->Setting(i, spots[i]));
    }
    // Nothing follows the last spot. The run needs at least one spot besides the start, or there
    // is no last cell to take.
    SetShown(mapItems.back()->arrowImage, false);
    ScrollMap(0);
}

void UINavigation::Next() {
    DungeonNameUpdate();
    for (const auto& item : mapItems) item->UpdateState();
    ScrollMap(kScrollTime);
}

void UINavigation::ScrollMap(float seconds) {
    const int current = CurrentRun().playingDungeonSpotIndex;
    const auto passed = std::ranges::count_if(mapItems, [current](auto item) { return item->spotIndex < current; });
    const float step = RectOf(mapItemTemplate)->SizeDelta().x;
    const float hiddenWidth = step * static_cast<float>(mapItems.size()) - RectOf(rootMap->Parent())->Width();
    // With 10 cells of width 100 in a view of 600, 400 are hidden. Four passed cells give (4 - 1)
    // * 100, so x is -300; seven would give 600, which is held at -400, and none gives 0. The
    // inner max keeps the upper bound from falling below the lower one when the whole map fits.
    const float x = -std::clamp((static_cast<float>(passed) - kSpotsBehind) * step, 0.0f, std::max(hiddenWidth, 0.0f));

    tween::Kill(rootMap);
    if (seconds == 0) return rootMap->SetAnchoredX(x);
    tween::AnchoredMoveX(rootMap, x, seconds);
}

void UINavigation::DungeonNameUpdate() {
    const auto& dungeon = GameDataManager::GetData().gameDataDungeon[CurrentRun().GetPlayingBattleSpot()->dungeonId];
    dungeonNameText->SetText(FormatText("{0}F • {1}", CurrentRun().dungeonLevel, TextHelper::Get(dungeon.name)));
    RectOf(dungeonNameText)->SetWidth(dungeonNameText->PreferredWidth());
}

void UINavigation::PlayingRankRequest() {
    if (!IsRankShown()) return;
    nextRankerText->SetText("");
    rankDot->SetActive(true);
    rankNumber->fotmat = "...";
    // The old number is kept, so that the update can tell whether a rank was shown before.
    rankNumber->SetValue(rankNumber->NowValue(), /*withAnimate=*/false);
}

void UINavigation::PlayingRankUpdate(const RTRankResult& rankResult) {
    // Stored before the check, so the run has the answer even while the strip shows no rank.
    CurrentRun().lastRankData = rankResult;
    if (!IsRankShown()) return;

    rankNumber->fotmat = TextHelper::Raw("현재순위표시");
    rankNumber->SetValue(rankResult.rank, /*withAnimate=*/rankNumber->NowValue() != 0);
    Unfold(rankNumber->GetTransform());

    const auto& next = rankResult.nextRank;
    // Without a next rank the text stays as it was; PlayingRankRequest is what empties it.
    if (!next) return;
    // The score holds both level and time, and the level comes first because parsing the time
    // needs it.
    const int level = FormulaSystem::ParseLevelInScore(next->score);
    const GameTime time = FormulaSystem::ParsePlaytimeInScore(level, next->score);
    nextRankerText->SetText(
        TextHelper::Get("다음순위표시", next->rank, level, time.days, time.hours, time.minutes, time.seconds));
    Unfold(nextRankerText->GetTransform());
}

}  // namespace game
