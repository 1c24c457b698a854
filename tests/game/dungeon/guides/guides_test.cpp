/*
 * Follows the tutorial guides as a player would, by reading the gesture the running guide waits
 * for and making it with the pointer. Battles between guides are played by a simple routine until
 * another guide starts or the door opens. Other tests disturb the guides with stray input, popups
 * and sudden restarts, and count the steps to see that none is lost or repeated. Alarms and help
 * pages are covered too, including how they stop time and let it run again.
 */
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/guides/control_guide.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_level_up.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/missions/ui_popup_confirm_mission_reward.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/world_test.h"

namespace game {
namespace {

using Kind = ControlGuideKind;
using Gesture = GuideGesture::Kind;

class GuidesTest : public WorldTest {
protected:
    static TutorialManager& Tutorials() { return TutorialManager::Instance(); }

    static GuideGesture Awaited() {
        const auto guide = Tutorials().RunningGuide();
        // With no guide running, an empty gesture stands in, so callers can test its kind without
        // asking for a guide first.
        return guide ? guide->AwaitedGesture() : GuideGesture{};
    }

    /// False when the guide has ended instead.
    static bool AwaitStep() {
        // Waits for either outcome, as a guide that has just done its last step never awaits a
        // gesture again.
        EXPECT_TRUE(RunUntil([] { return !Tutorials().RunningGuide() || Awaited().kind != Gesture::None; }));
        // Lets the guide's pointer and the things it points at come to rest, since the gesture's
        // places are read after this.
        RunSeconds(0.8f);
        return Awaited().kind != Gesture::None;
    }

    /// Does as the running guide asks, calling `before` ahead of each step. Returns the number of steps.
    int Follow(int mostSteps = 20, const std::function<void()>& before = {}) {
        int steps = 0;
        // The limit is tested first, so Follow(0) returns at once without waiting, and a full
        // count leaves the next step untouched.
        for (; steps < mostSteps && AwaitStep(); ++steps) {
            Shot(fmt::format("{}_{}", EnumName(Tutorials().RunningGuide()->kind), steps));
            if (before) before();
            // The callback may have disturbed the step or ended the guide, so the wait is repeated
            // and the gesture read afresh. A step at which the guide ended is not counted.
            if (!AwaitStep()) break;
            const GuideGesture asked = Awaited();
            asked.kind == Gesture::Tap ? pointer::Tap(asked.from) : pointer::Drag(asked.from, asked.to);
            // Gives the guide time to take note of the gesture, so that the next wait does not see
            // the old step.
            RunFrames(2);
        }
        return steps;
    }

    /// The back key, and taps where the pause, end-turn and back buttons are.
    static void Fumble() {
        pointer::Back();
        const Vec2 screen = App().ScreenSize();
        const GuideGesture asked = Awaited();
        // Places are fractions of the screen, so they fit whatever size the test runs at.
        for (const Vec2 place : {Vec2{0.04f, 0.95f}, Vec2{0.96f, 0.94f}, Vec2{0.9f, 0.12f}, Vec2{0.3f, 0.5f}}) {
            const Vec2 point{screen.x * place.x, screen.y * place.y};
            // Skips places within a quarter of the screen's height of the asked point. A tap there
            // could do the step itself and spoil the count.
            if (Distance(point, asked.from) > screen.y * 0.25f) pointer::Tap(point);
        }
    }

    void StartFirstBattle() {
        Boot();
        // The new game is entered through the title's own button for the first dungeon, not
        // through StartRun, so the guides start as they do for a player.
        Tap(Dungeon().panelPlayer->firstDungeonInTitle->GetComponentInChildren<Button>());
        ASSERT_TRUE(Reach(State::Turn));
    }

    /// Plays the first card that can be paid for, or else ends the turn.
    static void PlayOn() {
        for (const Ref<Card> card : Dungeon().cardHand->cards()) {
            // Cards that cost too much or lie under something else, such as a popup, are passed
            // over.
            if (card->spendAP() > Dungeon().turnCharacter->APCount() || !pointer::CanReach(card->GetObject())) continue;
            // An aimed card is used only if it is meant for the enemies, because the drag below
            // always ends on one.
            if (!card->IsDragable() && card->cardDP->target.team != EnumDataTargetTeam::EnemyTeam) continue;
            const auto& fighters = Dungeon().nowBattleSpot->characters;
            const auto foe = *std::ranges::find_if(fighters, [](auto one) { return one->IsEnemy() && one->IsAlive(); });
            const Vec2 body = Dungeon().mainCamera->WorldToScreenPoint(foe->CenterPosition()).XY();
            pointer::Drag(pointer::ScreenPointOf(card->GetObject()), body);
            // A played card takes the state away from Turn. If it is still Turn, the next card is
            // tried, and after the last one the turn is ended.
            if (Dungeon().state() != State::Turn) return;
        }
        Tap(Dungeon().panelBattle->turnEndButton);
    }

    /// Plays and answers all that is no guide, until a guide runs or the way on is open.
    void PlayUntilGuided() {
        for (int moment = 0; moment < 300; ++moment) {
            // The two ways to finish: a guide to follow, or the spot's menu, which means the door
            // is open.
            if (Tutorials().RunningGuide() || Dungeon().state() == State::MenuSelect) return;
            const UIPanelBattle& hud = *Dungeon().panelBattle;
            // The state is read again for the next check, as the move just made may have started a
            // dialogue.
            if (Dungeon().state() == State::Turn) PlayOn();
            if (Dungeon().state() == State::Dialog) pointer::Tap(App().ScreenSize() * 0.5f);
            // Rewards, level-ups and clear messages come in no fixed order, so whichever button
            // can be reached is tapped. For a level-up, the first upgrade is taken.
            for (const Ref<Button> button :
                 {hud.panelGetItem->closeButton, hud.levelUp->upgradeItems.front()->button, hud.levelUp->closeButton,
                  UIPopupStageClear::Popup()->cancelButton, UIPopupConfirmMissionReward::Popup()->closeButton}) {
                if (pointer::CanReach(button->GetObject())) pointer::Tap(button);
            }
            if (UIPopupAlertBox::Popup()->IsOpen()) Answer();
            RunSeconds(1);
        }
        Shot("stuck");
        // Reached after 300 rounds of at least a second each. The state's name tells where the
        // game waits for something this loop does not answer.
        FAIL() << "stuck in " << EnumName(Dungeon().state());
    }

    /// A veteran but for one guide, who wins a battle with `itemId` in the bag.
    void WinBattleBefore(Kind guide, int itemId = 0) {
        // Only this guide is taken off the cleared list, so no other guide gets in the way.
        SaveVeteran([guide](UserDataPlayer& player) { std::erase(player.clearedControlGuides, guide); });
        Boot();
        StartRun({BattleAt(1)});
        ASSERT_TRUE(Reach(State::Battle));
        // The item is added during the battle, so it is already in the bag when the victory brings
        // up the guide.
        if (itemId != 0) User().AddEquipItem(itemId, /*isCallUpdate=*/true);
        // Loops over a copy, so that a death which changes the spot's list cannot upset the loop.
        for (const auto fighter : std::vector(Dungeon().nowBattleSpot->characters)) {
            if (fighter->IsEnemy()) fighter->SelfDead();
        }
    }

    static bool Wears(std::size_t heroIndex, int itemId) {
        const auto& worn = Dungeon().characters.at(heroIndex)->characterUserData->equipItemCreateIds;
        // Heroes wear pieces by their creation id, while tests know only the item id. The bag
        // links the two: a piece counts if it has the item id and its creation id is among those
        // worn.
        return std::ranges::any_of(CurrentRun().equipItems, [&](const auto& piece) {
            return piece->id == itemId && std::ranges::count(worn, piece->createId) > 0;
        });
    }
};

TEST_F(GuidesTest, ANewPlayerIsLedThroughTheFirstBattleToTheOpenDoor) {
    StartFirstBattle();
    const auto hero = Dungeon().turnCharacter;
    // Stops before the ninth and last step. By then two cards have left the hand, the AP is spent
    // and the first remaining card is marked for change. The last step hands the turn to another
    // hero.
    EXPECT_EQ(Follow(8), 8);
    EXPECT_EQ(hero->APCount(), 0);
    ASSERT_EQ(hero->HandCardCount(), hero->characterUserData->cardHandMax - 2);
    EXPECT_TRUE(Dungeon().cardHand->cards().front()->IsMarkedForChange());
    EXPECT_EQ(Follow(), 1);
    EXPECT_TRUE(Tutorials().CheckControlGuide(Kind::FirstTurn));
    EXPECT_NE(Dungeon().turnCharacter, hero);

    // Guides and free play take turns here. The loop ends when free play stops at the open door
    // with no guide running.
    do {
        Follow();
        ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
    } while (Tutorials().RunningGuide());
    EXPECT_TRUE(Tutorials().Check(TutorialCode::CheckFirstBattle));
    EXPECT_TRUE(Tutorials().CheckControlGuide(Kind::FirstGetEXPItem));
    // Guides may block the back key. None of them may leave it blocked.
    EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
}

TEST_F(GuidesTest, TheFirstTurnOutlastsStrayTapsWrongDragsAndTheBackKey) {
    StartFirstBattle();
    const auto hero = Dungeon().turnCharacter;
    int drags = 0;
    Follow(20, [&] {
        const GuideGesture asked = Awaited();
        // Only the card lessons get the full disturbance. At other steps the back key alone is
        // tried.
        if (asked.kind != Gesture::Drag) return pointer::Back();
        Fumble();
        // Every other card, and then the right one the wrong way.
        const auto hand = Dungeon().cardHand->cards();
        // Starts at 1 because the card at 0 is the one the guide asks for.
        for (std::size_t i = 1; i < hand.size(); ++i) {
            pointer::Drag(pointer::ScreenPointOf(hand[i]->GetObject()), asked.to);
        }
        // Pulls the right card 40 away from its target: down if the target is above, up if it is
        // below.
        pointer::Drag(asked.from, asked.from + Vec2{0, asked.to.y > asked.from.y ? -40.f : 40.f});
        // The hand shrinks only by the drags the guide asked for: full before the first, one less
        // before the second, two less before the third. A stray drag that played a card would show
        // here.
        EXPECT_EQ(hero->HandCardCount(), hero->characterUserData->cardHandMax - drags++);
        EXPECT_EQ(Dungeon().turnCharacter, hero);
    });
    EXPECT_EQ(drags, 3);
    EXPECT_TRUE(Tutorials().CheckControlGuide(Kind::FirstTurn));
}

TEST_F(GuidesTest, APopupOpenedDuringACardLessonCanBeClosedAgain) {
    StartFirstBattle();
    ASSERT_EQ(Follow(4), 4);
    ASSERT_TRUE(AwaitStep());
    const auto buttons = Dungeon().panelPlayer->GetObject()->GetComponentsInChildren<Button>();
    // Searches from the end for a button that can be pressed, as the lesson covers some of them.
    const auto opener = std::find_if(buttons.rbegin(), buttons.rend(),
                                     [](auto button) { return pointer::CanReach(button->GetObject()); });
    ASSERT_NE(opener, buttons.rend());
    Tap(*opener);
    RunSeconds(1);
    ASSERT_EQ(Dungeon().state(), State::Popup);
    pointer::Back();
    // Four steps were done before the popup and five remain of nine, so opening it neither skipped
    // nor repeated a step.
    EXPECT_EQ(Follow(), 5);
}

TEST_F(GuidesTest, AKillAtAnyStepOfTheFirstTurnStartsItOver) {
    for (int steps = 0; steps < 9; ++steps) {
        StartFirstBattle();
        ASSERT_EQ(Follow(steps), steps);
        // Pausing is the last thing the game hears before it is killed. The next StartFirstBattle
        // boots it anew.
        App().SetPaused(true);
    }
    StartFirstBattle();
    // If any of the nine kills had left progress behind, fewer than nine steps would be needed.
    EXPECT_EQ(Follow(), 9);
}

// One case of the equip guides: the guide, the item put in the bag, and the index of the hero who
// must end up wearing it.
struct Find {
    Kind guide;
    int itemId;
    std::size_t wearer;
};

class EquipGuideTest : public GuidesTest, public testing::WithParamInterface<Find> {};

TEST_P(EquipGuideTest, PutsTheFindOnItsHeroWhateverElseIsPressed) {
    const auto [guide, itemId, wearer] = GetParam();
    WinBattleBefore(guide, itemId);
    ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
    // The stray input ahead of the steps must not add to the guide's five.
    EXPECT_EQ(Follow(20, Fumble), 5);

    EXPECT_TRUE(Wears(wearer, itemId));
    EXPECT_TRUE(Tutorials().CheckControlGuide(guide));
    ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
    // Nothing may be left above the spot's menu, neither the character viewer nor a state of the
    // guide.
    EXPECT_EQ(Dungeon().stateStack, std::vector{State::MenuSelect});
    EXPECT_FALSE(UIPopupCharacterViewer::Popup()->IsOpen());
    EXPECT_TRUE(Tutorials().situationAlramPanel->IsActiveAndEnabled());
}

// The stone guide comes twice because the receiver depends on the stone: 10007 goes to hero 0 and
// 10006 to hero 1.
INSTANTIATE_TEST_SUITE_P(Finds, EquipGuideTest,
                         testing::Values(Find{Kind::FirstEquipWeapon, 101, 1}, Find{Kind::FirstEquipStone, 10007, 0},
                                         Find{Kind::FirstEquipStone, 10006, 1}));

TEST_F(GuidesTest, AKillAtAnyStepOfAnEquipGuideComesBackToTheOpenDoor) {
    // The guide has five steps, so 0 to 4 covers a kill before each of them.
    for (int steps = 0; steps < 5; ++steps) {
        SCOPED_TRACE(steps);
        WinBattleBefore(Kind::FirstEquipWeapon, 101);
        ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
        ASSERT_EQ(Follow(steps), steps);
        RunSeconds(1);
        PauseAndReboot();
        // After the restart the guide may begin again or rewards may come first, so both are
        // handled until the door is open.
        do {
            Follow();
            ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
        } while (Tutorials().RunningGuide());
        EXPECT_TRUE(Wears(1, 101));
        // Takes the mark of a run in progress off the save, so the next round does not start
        // inside this one.
        User().Player->isEnteredDungeon = false;
        EXPECT_TRUE(User().SaveLocalData());
    }
}

TEST_F(GuidesTest, TheRewardGuidesPointAtTheReceiverEvenWithNoExperienceLeft) {
    // Only the first-turn guide counts as done, which leaves the reward guides to be played here
    // by hand.
    SaveVeteran([](UserDataPlayer& player) { player.clearedControlGuides = {Kind::FirstTurn}; });
    Boot();
    StartRun({PlaceOf(EnumDataBattleSpotMethod::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));

    for (const auto& [guide, heroIndex] : {std::pair{Kind::FirstGetAPItem, 1}, {Kind::FirstGetEXPItem, 2}}) {
        // The guide points at the hero who was last rewarded, so that hero is set before it is
        // played.
        const auto hero = Dungeon().lastRewardedHero = Dungeon().characters[heroIndex];
        int ends = 0;
        Tutorials().PlayControlGuide(guide, [&] { ++ends; });
        ASSERT_TRUE(AwaitStep());
        // The chest is taken as 0.8 above the hero's feet, and the guide may miss it by less than
        // 5 on the screen.
        const Vec3 chest = hero->GetTransform()->Position() + Vec3::Up() * 0.8f;
        EXPECT_LT(Distance(Awaited().from, Dungeon().mainCamera->WorldToScreenPoint(chest).XY()), 5);
        EXPECT_EQ(Follow(), 1);

        // The guide is done by now, so asking again starts nothing. Over both calls the callback
        // runs just once.
        Tutorials().PlayControlGuide(guide, [&] { ++ends; });
        EXPECT_FALSE(Tutorials().RunningGuide());
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(GuidesTest, TheFirstPortalBringsItsGuideWhichGivesTheDoorBack) {
    WinBattleBefore(Kind::FirstSubDungeon);
    // Set after the last enemy has fallen but before play goes on to the open door, where the
    // portal appears.
    CurrentRun().dungeonLevel = 2;
    const_cast<GameDataDungeon&>(GameDataManager::GetData().gameDataDungeon[1]).showSubDungeon = 100;
    ASSERT_NO_FATAL_FAILURE(PlayUntilGuided());
    EXPECT_EQ(Follow(), 1);
    EXPECT_EQ(Dungeon().state(), State::MenuSelect);

    // Aims two units up, at the door's leaf. That the party moves off shows that the guide has
    // released the door.
    const Vec3 door = Dungeon().nowRoomContainer->door->GetTransform()->Position() + Vec3::Up() * 2;
    pointer::Tap(Dungeon().mainCamera->WorldToScreenPoint(door).XY());
    EXPECT_TRUE(Reach(State::Moving, 2));
}

TEST_F(GuidesTest, AnAlarmIsShownOnceAndARepeatableOneOnceMoreAfterEachMove) {
    constexpr int kNightfall = 6;
    constexpr int kWeather = 7;
    SaveVeteran();
    Boot();
    // Whether it is allowed, and whether a box for it joins the queue (taking the place of one that says the same).
    const auto call = [](int id) {
        const UISituationAlramPanel& panel = *Tutorials().situationAlramPanel;
        // The newest box is the last one still in the queue or, with an empty queue, the first of
        // those on show. With neither it is null, so a first box also counts as a change.
        const auto newest = [&] {
            if (!panel.reservedBoxes.empty()) return panel.reservedBoxes.back();
            return panel.boxes.empty() ? Ref<UINoticeBox>() : panel.boxes.front();
        };
        // Must be taken before the call, which may add a box.
        const Ref<UINoticeBox> before = newest();
        const bool answer = Tutorials().CallSituationAlram(id);
        return std::pair{answer, newest() != before};
    };
    // The weather alarm comes once and is refused after the clearing. Nightfall may come again
    // after it, but a second call before it is allowed and adds no box, as the same text is
    // already there.
    EXPECT_EQ(call(kWeather), std::pair(true, true));
    EXPECT_EQ(call(kNightfall), std::pair(true, true));
    EXPECT_EQ(call(kNightfall), std::pair(true, false));

    Tutorials().ClearAlramInBattle();
    EXPECT_EQ(call(kWeather), std::pair(false, false));
    EXPECT_EQ(call(kNightfall), std::pair(true, true));

    Tutorials().ClearAlramInBattle();
    // With repeats switched off, even nightfall is refused after a clearing.
    User().Player->isRepeatSituationAlram = false;
    EXPECT_EQ(call(kNightfall), std::pair(false, false));
}

TEST_F(GuidesTest, AnAlarmsHelpPageReadDuringTheLastBlowLetsTimeRunAgain) {
    constexpr int kNightfall = 6;
    StartRun({BattleAt(1)});
    ASSERT_TRUE(Reach(State::Battle));
    Tutorials().CallSituationAlram(kNightfall);
    RunSeconds(0.5f);
    for (const auto enemy : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) {
        enemy->SetHP(0);
        enemy->Dead(1);
    }
    // The last enemy's death slows time down. The help page has to be opened within that spell.
    ASSERT_TRUE(RunUntil([] { return Time::Scale() < 1; }));

    Tap(Tutorials().situationAlramPanel->boxes.front()->GetComponentInChildren<Button>());
    // Counts frames because game time stands still under the page. Four seconds' worth outlast the
    // slow motion, whose end must not set time going while the page is open.
    RunFrames(RoundToInt(4 / kStep));
    const auto help = UIPopupHelp::Popup();
    const int page = GameDataManager::GetData().gameDataSituationAlram[kNightfall].linkedPopupId;
    EXPECT_TRUE(std::ranges::find(help->popups, page, &UIPopupHelp::Page::id)->popup->IsActiveSelf());
    EXPECT_EQ(Time::Scale(), 0);

    Tap(help->GetComponentInChildren<Button>());
    // The loot phase can only be reached if closing the page has let time run again.
    EXPECT_TRUE(Reach(State::FarmingItem, 10));
}

TEST_F(GuidesTest, EveryHelpTopicHasOnePageWhichStopsTheGameUntilItsButtonIsPressed) {
    SaveVeteran();
    Boot();
    const auto help = UIPopupHelp::Popup();
    for (const GameDataHelpPopup& topic : GameDataManager::GetData().gameDataHelpPopup) {
        bool isClosed = false;
        Tutorials().OpenHelpPopup(topic.id.value(), [&] { isClosed = true; });
        RunSeconds(0.5f);
        // The back key must not close the page, so the checks below still find it open and time
        // stopped.
        pointer::Back();
        Shot(fmt::format("help_{}", topic.id.value()));
        EXPECT_EQ(Time::Scale(), 0);
        // Exactly one page is visible, so the page of the topic before has been hidden again.
        EXPECT_EQ(std::ranges::count_if(help->popups, [](auto& page) { return page.popup->IsActiveSelf(); }), 1);
        for (const auto label : help->GetObject()->GetComponentsInChildren<Label>()) {
            EXPECT_FALSE(label->Overflows()) << label->Text();
        }

        Tap(help->GetComponentInChildren<Button>());
        ASSERT_TRUE(RunUntil([&] { return isClosed; }));
        EXPECT_EQ(Time::Scale(), 1);
        EXPECT_EQ(Dungeon().state(), State::Title);
    }
}

}  // namespace
}  // namespace game
