#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/server/rt_records.h"

namespace game {

class AssetDataImageGroup;
class UIImageGroup;

/// The places that have a medal.
inline constexpr int kMedalCount = 3;

/// One season of the ranking popup, and its list once that has been fetched.
class UIRankingTab : public Component {
public:
    using OnClick = std::function<void(Ref<UIRankingTab>)>;

    Ref<UIRankingTab> Setting(int number, const std::string& rangeStr, bool showLine, OnClick onClick);
    void IsOn(bool isOn);
    void CBButtonClick();

    Ref<Toggle> toggle;
    Ref<Label> titleText;
    Ref<Object> line;
    Color colorEnable;
    Color colorDisable;
    FIELDS(toggle, titleText, line, colorEnable, colorDisable)

    std::optional<RTTopRankResult> rankData;
    int season = 0;

private:
    OnClick onClick_;
};

class UIRankingPlayerItem : public Component {
public:
    Ref<UIRankingPlayerItem> Setting(const RTRankData& rankData);

    Ref<UIImageGroup> rankImageGroup;
    Ref<Label> rankText;
    Ref<Image> nationImage;
    Ref<Label> playerNameText;
    Ref<Label> scoreText;
    Color colorOtherPlayer;
    Color colorMyPlayer;
    FIELDS(rankImageGroup, rankText, nationImage, playerNameText, scoreText, colorOtherPlayer, colorMyPlayer)
};

/// What one range of places wins at the end of a season.
class UIRankingRewardBox : public Component {
public:
    void Setting(int seasonRewardId);

    Ref<Label> rankText;
    Ref<Transform> rootRewardBox;
    Ref<AssetDataImageGroup> groupAssetData;
    Color colorTop3;
    Color colorOther;
    FIELDS(rankText, rootRewardBox, groupAssetData, colorTop3, colorOther)
};

/// The player's own place in the running season, the time that is left, and the rewards.
class UIRankingMyBox : public Component {
public:
    void Setting(const RTTopRankResult& data);

    Ref<UIImageGroup> rankImageGroup;
    Ref<Label> rankText;
    Ref<Label> scoreText;
    Ref<Label> seasonInfoText;
    Ref<Label> seasonEndDateText;
    Ref<Transform> rootRewardBoxes;
    Ref<UIRankingRewardBox> rewardBoxTemplate;
    FIELDS(rankImageGroup, rankText, scoreText, seasonInfoText, seasonEndDateText, rootRewardBoxes, rewardBoxTemplate)
};

}  // namespace game
