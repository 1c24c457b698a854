/*
 * Turns what the running game shows, frame by frame, into the counts, sets and results of a play.
 * `Look` compares each reading with the one kept from before, so a battle or a run is counted on
 * the change and not on every frame that it lasts. Popups come first, since a win seen there is
 * latched for `LookAtRun`, which in turn sets the floor that `LookAtBattle` records. A sample of
 * the player's data restarts the stall clock whenever it differs from the last one.
 */
#include "pilot/observer.h"

#include "engine/ui/ui_element.h"
#include "game/battle/actions/card_fsm.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/popups/ui_popup_complete_dungeon.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "pilot/player.h"

namespace pilot {
namespace {

using State = DungeonManager::State;

/// By then the cameras have blended and the cards have been dealt.
constexpr double kSettleSeconds = 0.4;

std::string NameOf(Ref<UIPopup> popup) {
    return TypeInfo::Of(*popup).Name();
}

}  // namespace

// Popups can be there before the world is, so they are read ahead of the guard; the rest needs the
// `DungeonManager`. Progress is sampled on frames whose number divides by 60, so a change is
// noticed up to 59 frames late, which is little against the 120 seconds of a stall.
void Observer::Look() {
    LookAtPopups();
    LookForLeftPopups();
    if (!DungeonManager::IsInstance()) return;
    LookAtState();
    LookAtRun();
    LookAtBattle();
    if (Time::FrameCount() % 60 == 0) LookForProgress();
}

// `progressAt_` starts at 0, and `LookForProgress` does not move it before the world exists, so a
// start that hangs can count as a stall too.
bool Observer::IsStalled() const {
    return Time::UnscaledElapsed() - progressAt_ > kStallSeconds;
}

void Observer::ForgiveStall() {
    progressAt_ = Time::UnscaledElapsed();
}

std::string Observer::Whereabouts() {
    std::string text = DungeonManager::IsInstance() ? "in" : "before the world";
    if (DungeonManager::IsInstance()) {
        for (const State state : DungeonManager::Instance().stateStack) text += " " + EnumName(state);
    }
    if (const Ref<UIPopup> popup = TopPopup()) text += " under " + NameOf(popup);
    return fmt::format("{} at frame {}", text, Time::FrameCount());
}

void Observer::LookAtPopups() {
    const Ref<UIPopup> popup = TopPopup();
    if (!popup) return;
    popups.insert(NameOf(popup));
    // A popup that is still entering has been recorded by name, but the win and the first sight
    // wait until it is fully in.
    if (popup->state != UIPopup::State::EnterEnd) return;
    // Latched, since the popup may be closed by the time the run ends; `LookAtRun` takes the flag
    // and clears it.
    isWon_ |= static_cast<bool>(popup.As<UIPopupCompleteDungeon>());
    if (onFirstSight && sighted_.insert(NameOf(popup)).second) onFirstSight(NameOf(popup));
}

/// A popup belongs to the run, or the room, that opened it: one that is still open when the next run or the title room
/// begins to be built was left behind, and so was one that opened while the world was being taken apart. One first seen
/// in the frame in which a flow begins was opened by that flow.
void Observer::LookForLeftPopups() {
    std::vector<Ref<UIPopup>> open;
    for (const Ref<UIElement> element : UIHistory::Get().History()) {
        if (const Ref<UIPopup> popup = element ? element->GetComponent<UIPopup>() : nullptr; popup && popup->IsOpen())
            open.push_back(popup);
    }
    // Closed popups are dropped first and new ones added last, with the flow looked at in between.
    // So the flow check sees just those known from an earlier look and still open.
    std::erase_if(openPopups_, [&open](const auto& seen) { return std::ranges::count(open, seen.first) == 0; });
    if (DungeonManager::IsInstance()) LookForANewFlow();
    for (const Ref<UIPopup> popup : open) {
        if (std::ranges::count(openPopups_, popup, &std::pair<Ref<UIPopup>, int>::first) == 0)
            openPopups_.emplace_back(popup, era_);
    }
}

void Observer::LookForANewFlow() {
    // A flow replaces the whole stack, so its bottom tells a new flow from a popup or a story that is taken back.
    const DungeonManager& dungeon = DungeonManager::Instance();
    const State bottom = dungeon.stateStack.empty() ? State::Init : dungeon.stateStack.front();
    // The exchange stands first so that the bottom is stored on every call, whatever it is. When
    // the stored name is that of `Title` and `EnteredDungen` is now at the bottom, a run begins to
    // be built; at the next look both names match.
    const bool isBuilding = std::exchange(bottom_, EnumName(bottom)) != EnumName(bottom) &&
                            (bottom == State::Init || bottom == State::EnteredDungen);
    const bool isTakingApart = dungeon.CheckState(State::Ending);
    const bool beginsTakingApart = isTakingApart && !std::exchange(wasTakingApart_, isTakingApart);
    if (!isBuilding && !beginsTakingApart) return;
    // Those of the logo and the title scene, before the world was there, belong to no run.
    const bool wasWorld = era_ > 0;
    ++era_;
    if (!isBuilding || !wasWorld) return;
    for (const auto& [popup, era] : openPopups_) {
        // Era 0 marks a popup first seen before the first flow. It keeps that era while it stays
        // open, so later flows pass over it too.
        if (era == 0) continue;
        App().ReportError(fmt::format("{} was opened before the {} began to be built, and is open still, {}",
                                      NameOf(popup), bottom == State::EnteredDungen ? "run" : "title room",
                                      Whereabouts()));
    }
}

void Observer::LookAtState() {
    const std::string state = EnumName(DungeonManager::Instance().state());
    if (std::exchange(state_, state) != state) {
        states.insert(state);
        stateSince_ = Time::UnscaledElapsed();
    }
    // The clock restarts at each change of state. A state that is left after 0.3 seconds gets into
    // `states` but is not marked as sighted, so a later, longer visit can still be its first
    // sight.
    const bool isSettled = Time::UnscaledElapsed() - stateSince_ >= kSettleSeconds;
    if (onFirstSight && isSettled && sighted_.insert(state).second) onFirstSight(state);
}

void Observer::LookAtRun() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    const UserDataManager& user = UserDataManager::Instance();
    if (const auto run = user.Dungeon) {
        floor = run->dungeonLevel;
        // The count of runs entered is part of the spot, so going from index 0 of one run to index
        // 0 of the next is a step: (4, 0) to (5, 0). On the first look `spot_` is empty,
        // `value_or` gives back the present spot, and no step is counted.
        const std::pair<int, int> spot{user.Player->gameSystem.totalDungeonEnteredCount, run->playingDungeonSpotIndex};
        if (std::exchange(spot_, spot).value_or(spot) != spot) ++steps;
    }
    for (const Ref<CardFSM> card : dungeon.RunningCards()) cards.insert(card->cardDP->id);

    const bool isDecided = dungeon.IsBattleDecided();
    if (isDecided && !wasDecided_) {
        ++battles;
        if (dungeon.nowBattleSpot->GetLiveCharacterCount(BattleTeam::My) > 0) ++battlesWon;
    }
    wasDecided_ = isDecided;

    const bool isEnding = dungeon.CheckState(State::Ending);
    // The seconds are taken before `runSince_` is moved, which happens on every frame of the
    // ending and of the title room; moved first, it would make each run 0 seconds long. `floor`
    // keeps its last value if the run's data is already gone.
    if (isEnding && !wasEnding_)
        runs.push_back({std::exchange(isWon_, false), floor, Time::UnscaledElapsed() - runSince_});
    wasEnding_ = isEnding;
    if (isEnding || dungeon.state() == State::Title) runSince_ = Time::UnscaledElapsed();
}

void Observer::LookAtBattle() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    // A run that ends in mid-battle leaves no result, and its start time is not passed on to the
    // next battle.
    if (dungeon.state() == State::Ending) battleSince_.reset();
    if (!battleSince_ && dungeon.state() == State::Turn && !dungeon.IsBattleDecided()) {
        battleSince_ = Time::UnscaledElapsed();
        for (const Ref<BattleCharacter> fighter : dungeon.nowBattleSpot->characters) {
            if (fighter->IsEnemy()) monsters.insert(fighter->ID());
        }
    } else if (battleSince_ && dungeon.IsBattleDecided()) {
        // Taking the start time out also disarms this branch, so a battle that stays decided for
        // many frames is recorded once.
        const double seconds = Time::UnscaledElapsed() - *std::exchange(battleSince_, {});
        battleResults.push_back({floor, dungeon.nowBattleSpot->spotUserData->id, seconds, PartyHealth()});
    }
}

void Observer::LookForProgress() {
    const UserDataManager& user = UserDataManager::Instance();
    std::vector<int> progress = {static_cast<int>(runs.size()), battlesWon,
                                 static_cast<int>(user.Player->clearedControlGuides.size())};
    if (const auto run = user.Dungeon) {
        progress.insert(progress.end(),
                        {run->playingDungeonSpotIndex, run->coin, run->dungeonClearedBattle, run->ItemCount()});
        for (const auto& character : run->characters) progress.insert(progress.end(), {character->hp, character->exp});
    }
    // Any difference counts, a loss as well: a hero who falls from 30 HP to 24 shows that the game
    // is moving. Vectors of different lengths differ too, so entering or leaving a run is
    // progress.
    if (std::exchange(progress_, progress) != progress) progressAt_ = Time::UnscaledElapsed();
}

}  // namespace pilot
