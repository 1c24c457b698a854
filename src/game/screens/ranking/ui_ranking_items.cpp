/*
 * Fills the parts of the ranking popup: season tabs, player rows, reward tiers and the player's
 * own box. Rows and the own box share the rules for medals and for turning a packed score into a
 * level and a play time. Tabs report clicks through the callback given at setup, while the other
 * parts just draw the records handed to them.
 */
#include "game/screens/ranking/ui_ranking_items.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "game/battle/formula_system.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

constexpr const char* kDefaultFlag = "Flags/United States of America";
constexpr size_t kCountryCodeLength = 2;
constexpr Vec2 kRewardIconSize{50, 50};

/// A medal for the first places, a number for the others, and neither for rank 0.
void ShowRank(int rank, Ref<UIImageGroup> medal, Ref<Label> number) {
    // Places 1 to 3 light the medal and 4 upwards the number. Rank 0 fails both tests, which is
    // how a player without a place is drawn.
    const bool hasMedal = rank >= 1 && rank <= kMedalCount;
    medal->GetObject()->SetActive(hasMedal);
    if (hasMedal) medal->SetImage(rank);
    number->GetObject()->SetActive(rank > kMedalCount);
    number->SetText(FormatText("{0:n0}", rank));
}

std::string ScoreText(float score) {
    // The level comes first because reading the time out of the score needs it.
    const int level = FormulaSystem::ParseLevelInScore(score);
    const GameTime time = FormulaSystem::ParsePlaytimeInScore(level, score);
    return TextHelper::Get("시즌기록표시", level, time.days, time.hours, time.minutes, time.seconds);
}

/// `origin` comes from another player, so it only ever picks a row of the nation table and never names a file.
Ref<Sprite> FlagOf(const std::string& origin) {
    const GameDataManager& data = GameDataManager::Instance();
    // An origin of two characters is taken as a nation code; another length is looked up as a
    // language.
    const std::string code = origin.size() == kCountryCodeLength ? origin : data.GetNationNameByLanguage(origin);
    const Ref<Sprite> flag = Sprite::Find("Flags/" + data.GetNationNameByCode(code));
    // An origin without a matching picture still gets a flag.
    return flag ? flag : Sprite::Find(kDefaultFlag);
}

}  // namespace

REGISTER_TYPE(UIRankingTab, Component, IsOn, CBButtonClick)
REGISTER_TYPE(UIRankingPlayerItem, Component)
REGISTER_TYPE(UIRankingRewardBox, Component)
REGISTER_TYPE(UIRankingMyBox, Component)

Ref<UIRankingTab> UIRankingTab::Setting(int number, const std::string& rangeStr, bool showLine, OnClick onClick) {
    onClick_ = std::move(onClick);
    season = number;
    rankData.reset();
    // Switched off silently, because the click callback is already set. The text colour is then
    // set by hand below.
    toggle->SetOn(false, /*notify=*/false);
    toggle->SetGroup(GetComponentInParent<ToggleGroup>());
    IsOn(false);
    titleText->SetText(TextHelper::Get("시즌탭", season, rangeStr));
    line->SetActive(showLine);
    return this;
}

void UIRankingTab::IsOn(bool isOn) {
    titleText->color = isOn ? colorEnable : colorDisable;
}

void UIRankingTab::CBButtonClick() {
    // The toggle also reports being switched off by its neighbour.
    if (onClick_ && toggle->IsOn()) onClick_(this);
}

Ref<UIRankingPlayerItem> UIRankingPlayerItem::Setting(const RTRankData& rankData) {
    ShowRank(rankData.rank, rankImageGroup, rankText);

    // A nickname may hold underscores of its own.
    const size_t split = rankData.nickname.rfind('_');
    // The last underscore divides name and origin: "a_b_KR" gives "a_b" and "KR". Without an
    // underscore the whole string is the name.
    const std::string name = rankData.nickname.substr(0, split);
    const auto& me = RestAPI::Instance().ServerUserData;
    playerNameText->SetText(name);
    // The server record may be absent, and then no row gets the player's colour. The match is on
    // the name without its origin.
    playerNameText->color = me && me->nickname == name ? colorMyPlayer : colorOtherPlayer;
    nationImage->sprite = FlagOf(split == std::string::npos ? "" : rankData.nickname.substr(split + 1));
    scoreText->SetText(ScoreText(rankData.score));
    return this;
}

void UIRankingRewardBox::Setting(int seasonRewardId) {
    const GameDataSeasonReward& tier = GameDataManager::GetData().gameDataSeasonReward[seasonRewardId];
    rankText->SetText(tier.name);
    // The colour follows the tier's first place: a tier that starts at 3 gets the top colour, one
    // that starts at 4 or has no start gets the other.
    rankText->color = tier.startRank && tier.startRank <= kMedalCount ? colorTop3 : colorOther;
    // Old icons go first, so a second call does not pile them up.
    RecycleChildren(rootRewardBox);
    for (const int boxId : tier.rewards) {
        const Ref<RectTransform> icon = RectOf(Instantiate(groupAssetData->GetImage(boxId), rootRewardBox));
        icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        icon->SetSize(kRewardIconSize);
    }
}

void UIRankingMyBox::Setting(const RTTopRankResult& data) {
    const auto& mine = data.myRankData;
    // A missing record is passed as rank 0, which hides both medal and number.
    ShowRank(mine ? mine->rank : 0, rankImageGroup, rankText);
    scoreText->SetText(mine ? ScoreText(mine->score) : TextHelper::Get("없음"));

    const DateTime end = TimeHelper::ConvertFromUnixTimestamp(static_cast<double>(data.endDate));
    // A device whose clock runs ahead of the server's would count below zero.
    const TimeSpan left = std::max(end - TimeHelper::Now(), TimeSpan{});
    seasonInfoText->SetText(
        TextHelper::Get("시즌종료남은시간", data.season, left.Days(), left.Hours(), left.Minutes()));
    seasonEndDateText->SetText(TextHelper::Get("시즌종료일", end.ToString("yyyy"), end.ToString("MM"),
                                               end.ToString("dd"), end.ToString("HH")));

    // The tiers come from game data and not from the result, so they are built on the first call
    // and kept.
    if (rootRewardBoxes->ChildCount() > 0) return;
    // Row ids begin at 1, so the count itself is the last valid id.
    for (int id = 1; id <= GameDataManager::GetData().gameDataSeasonReward.Count(); ++id) {
        Spawn(rewardBoxTemplate, rootRewardBoxes)->Setting(id);
    }
}

}  // namespace game
