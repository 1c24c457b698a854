#pragma once

#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class UIImageGroup;
class UINumber;
struct RTRankResult;
struct UserDataBattleSpot;

/// One spot on the strip's map, with the arrow to the next.
class UINavigationMapItem : public Component {
public:
    Ref<UINavigationMapItem> Setting(int index, std::shared_ptr<UserDataBattleSpot> spot);
    /// Without an icon, the one that is shown.
    void UpdateState(Ref<Image> icon = nullptr);

    Ref<UIImageGroup> iconImageGroup;
    Ref<Image> arrowImage;
    Ref<Label> levelText;
    Color normalColor;
    Color playingColor;
    Color cleardColor;
    FIELDS(iconImageGroup, arrowImage, levelText, normalColor, playingColor, cleardColor)

    /// In the run's list, which begins with the start spot.
    int spotIndex = 0;
    std::shared_ptr<UserDataBattleSpot> spotData;
};

/// The strip along the top of a run: the floor, the dungeon's name, a map of the spots and the player's live rank.
class UINavigation : public Component {
public:
    /// Rebuilds it for the current run.
    void Setting();
    /// The party has come to another spot.
    void Next();
    void DungeonNameUpdate();
    void PlayingRankRequest();
    /// Also keeps the answer in the run, for the failure popup.
    void PlayingRankUpdate(const RTRankResult& rankResult);

    Ref<Label> dungeonNameText;
    Ref<Label> nextRankerText;
    Ref<UINumber> rankNumber;
    Ref<Object> rankDot;
    Ref<RectTransform> rootMap;
    Ref<UINavigationMapItem> mapItemTemplate;
    FIELDS(dungeonNameText, nextRankerText, rankNumber, rankDot, rootMap, mapItemTemplate)

    std::vector<Ref<UINavigationMapItem>> mapItems;

private:
    /// A run has more spots than the strip has room for: this slides the map to the party's.
    void ScrollMap(float seconds);
};

}  // namespace game
