#pragma once

#include <set>

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"
#include "pilot/options.h"

namespace game {
class BattleCharacter;
class UIDialogBox;
class UIInventoryItem;
class UIPopup;
}  // namespace game

namespace pilot {

using namespace game;

struct Move;

/// Plays the running game from wherever it is. It reads any state to decide, and acts only through `hand`.
class Player : public Component {
public:
    /// `policy` is careful or careless.
    static Ref<Player> Join(Policy policy, std::uint64_t seed);

    /// Whether it stands in the title room with nothing left to answer.
    bool IsRestingInTitleRoom() const;

    /// Cleared, it stays in the title room.
    bool startsRuns = true;
    /// Set, it quits the game instead of staying.
    bool quits = false;
    /// Cleared, it answers what the game shows and follows its guides, but takes no step of its own: no turn, no
    /// choice at a spot, nothing in the title room.
    bool takesSteps = true;

private:
    // player.cpp
    Routine PlayRoutine();
    Routine Act();
    Routine ActInTitleRoom();
    Task<bool> FollowGuide();
    Task<bool> AnswerPanels();
    Routine Converse(Ref<UIDialogBox> box);
    bool IsCareful() const { return policy_ == Policy::careful; }
    template <class List>
    auto PickFrom(const List& list) {
        return list[random_.Range(0, static_cast<int>(std::size(list)))];
    }

    // player_popups.cpp
    Routine Answer(Ref<UIPopup> popup);
    Routine AnswerAlert();
    Routine ChooseCard();
    Routine ChooseRest();
    Routine ChooseNickname();
    Routine Confirm(Ref<Component> button);

    // player_battle.cpp
    Routine TakeTurn();
    Task<bool> Play(Move move);
    Routine ExchangeUselessCards();

    // player_camp.cpp
    Routine ActAtSpot();
    Task<bool> ChooseFromMenu(EnumDataNaviMenuKind kind);
    Routine Outfit(Ref<BattleCharacter> hero);
    Routine Use(Ref<UIInventoryItem> cell);
    Routine ChooseFirstCard();
    Routine Shop();
    Routine Donate();
    /// One piece from a grid into the trade buffer, or back from there.
    Routine MoveOne(Ref<UIInventoryItem> cell);
    /// True the first time that a deed is asked about at this spot.
    bool Once(const std::string& deed);

    // player_errands.cpp
    /// What a careful player does in the title room after a run.
    Routine RunErrands();
    Routine ClaimAchievements();
    Routine BrowseSettings();
    Routine BuyBox();
    Routine StudyBattleScreen();

    Policy policy_ = Policy::careful;
    Random random_;
    double restingSince_ = 0;
    bool hasErrands_ = false;
    bool knowsBattleScreen_ = false;
    std::string spotOfDeeds_;
    std::set<std::string> deeds_;
};

/// The popup that would take the next tap, or none.
Ref<UIPopup> TopPopup();

/// The party's HP over what it could have.
float PartyHealth();

/// In whole diamonds.
int ContinuePrice();

}  // namespace pilot
