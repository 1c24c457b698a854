/*
 * Plays dungeon runs through the game's own interface and checks that a run survives being killed,
 * left or interrupted at awkward moments. A test lays out a run with StartRun, waits for a state
 * with Reach or RunUntil, and acts by taps and menu choices, handing a fight to the pilot when
 * only its end matters. Many tests then reboot, through PauseAndReboot or by putting back save
 * bytes taken earlier, and compare the rebuilt run with what was noted before. A reboot builds the
 * world anew, so scene objects are looked up again through Dungeon() and CurrentRun() after it.
 */
#include "engine/data/json.h"
#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/services/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/ui_popup_pause.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/popups/ui_popup_battle_chest_box.h"
#include "game/dungeon/popups/ui_popup_enter_sub_dungeon.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/rooms/room_container.h"
#include "game/dungeon/rooms/sub_dungeon_portal.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/character/ui_popup_view_deck_card.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"
#include "pilot/observer.h"
#include "pilot/player.h"
#include "support/world_test.h"

namespace game {
namespace {

using Method = EnumDataBattleSpotMethod;
using Menu = EnumDataNaviMenuKind;

// Passed to BattleAt wherever a test just needs a fight. The story test puts battle 1 first
// instead, because that one opens in the Dialog state.
constexpr int kEasyBattle = 2;
// Box ids go into the list of a chest place and come back as the spot's customDatas. The same id
// is the key into gameDataChestBox, where the locked test finds the key item.
constexpr int kOpenBox = 1;
constexpr int kLockedBox = 2;

// The helpers are static and read the running game, so the tests' lambdas can use them without
// capturing the fixture.
class RunTest : public WorldTest {
public:
    // Taps the navigation button whose menuKind matches. The menu must already be offered, so
    // callers wait for MenuSelect first. A failed ASSERT returns from this helper only: the
    // calling test records the failure and runs on.
    static void Choose(Menu kind) {
        const auto& buttons = Dungeon().panelBattle->panelNaviMenu->buttons;
        const auto found = std::ranges::find(buttons, kind, [](auto button) { return button->menuKind; });
        ASSERT_NE(found, buttons.end()) << EnumName(kind);
        Tap(*found);
    }

    // Lets an automatic player play until the condition holds, and returns false if the seconds
    // run out first. The pilot is stopped in both cases, so the test can go on with taps of its
    // own.
    [[nodiscard]] static bool PilotUntil(const std::function<bool()>& condition, float seconds = 400) {
        const Ref<pilot::Player> player = pilot::Player::Join(pilot::Policy::careful, 1);
        const bool reached = RunUntil(condition, seconds);
        player->GetObject()->SetActive(false);
        // The pilot can be stopped in the middle of a press. A pointer left down would spill over
        // into the test's next tap.
        if (App().GetInput().IsPointerHeld()) pointer::Release();
        return reached;
    }

    // MenuSelect alone is not enough: a place whose chests or rest are still waiting is in that
    // state too. The cleared flag tells the two apart.
    static bool IsAtOpenDoor() { return Dungeon().state() == State::MenuSelect && CurrentRun().dungeonClearedBattle; }
    // Counts records in the run's data, not figures in the scene. Chests are on the enemy team as
    // well, so a chest place with two boxes counts 2.
    static int Enemies() {
        return static_cast<int>(
            std::ranges::count(CurrentRun().characters, BattleTeam::Enemy, &UserDataCharacter::team));
    }

    // Projects the hero's centre through the main camera as both stand now, so ask for the point
    // right before pressing.
    static Vec2 PointOnHero(int place) {
        return Dungeon().mainCamera->WorldToScreenPoint(Dungeon().characters.at(place)->CenterPosition()).XY();
    }
    // Gives the element's own name, which can differ from its class: the pause menu answers
    // "PopupPause". With nothing open the result is an empty string.
    static std::string TopPopupName() {
        const Ref<UIElement> top = UIHistory::Get().Top();
        return top ? top->name : "";
    }

    /// What the party owns and has learnt, without the ids and dates that a second roll renews.
    static std::string Belongings() {
        // Order is part of the result: coin, items, equipment, then heroes. The same things held
        // in another order would compare as different.
        Value list = Value::List{CurrentRun().coin};
        for (const auto& item : CurrentRun().items) list.Append(Value::List{item->id, item->count});
        for (const auto& piece : CurrentRun().equipItems)
            list.Append(Value::List{piece->id, piece->level, ToValue(piece->attr)});
        // Levels and experience are read through the heroes in the scene, so the room must have
        // been built before this is called.
        for (const auto hero : Dungeon().characters)
            list.Append(Value::List{hero->characterUserData->level, hero->characterUserData->exp});
        return WriteJson(list);
    }
};

// Reboots at each of four places in turn and leaves by the Move button, so every place is also
// reached from a run that was itself restored.
TEST_F(RunTest, ARunSavedAtAnyKindOfPlaceComesBackThereWithItsMenu) {
    StartRun({PlaceOf(Method::Chest, {kOpenBox, kLockedBox}), PlaceOf(Method::Store, {1}), PlaceOf(Method::Rest),
              PlaceOf(Method::Village)});
    for (int spot = 0; spot < 4; ++spot) {
        ASSERT_TRUE(Reach(State::MenuSelect));
        RunSeconds(1.5f);
        Shot("place" + std::to_string(spot));
        PauseAndReboot();
        ASSERT_TRUE(Reach(State::MenuSelect));
        EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, spot);
        // Spot 0 holds two boxes, so 2 is right there. A reboot that added them again would give
        // 4, and one that lost them 0.
        EXPECT_EQ(Enemies(), spot == 0 ? 2 : 0);
        Choose(Menu::Move);
    }
}

// The first half walks from the rest to the battle and keeps a copy of the save at every change on
// the way. The second half boots from each copy and expects the same battle every time.
TEST_F(RunTest, ASaveAtAnyMomentOfAWalkNeitherSkipsASpotNorDoublesItsEnemies) {
    StartRun({PlaceOf(Method::Rest), BattleAt(kEasyBattle)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    Choose(Menu::Move);

    std::vector<std::string> saves;
    std::string lastMoment;
    ASSERT_TRUE(RunUntil(
        [&] {
            // If the spot index changes in one frame and the enemies are added in a later one,
            // each step gives a new text, so the half-finished moment between them is saved as
            // well.
            const std::string moment =
                fmt::format("{} {} {}", EnumName(Dungeon().state()), CurrentRun().playingDungeonSpotIndex, Enemies());
            // exchange stores the new text and returns the old one, so a save is made once per
            // change and not once per frame. The first pass compares with an empty text and
            // therefore saves too.
            if (std::exchange(lastMoment, moment) != moment) {
                EXPECT_TRUE(User().SaveLocalData());
                saves.push_back(User().SaveFileBytes());
            }
            return Dungeon().state() == State::Turn;
        },
        60));
    // The uninterrupted walk sets the measure. If it met 3 enemies, a restored one that met 6
    // would have added them twice.
    const int enemies = Enemies();

    for (const std::string& save : saves) {
        ASSERT_TRUE(User().ReplaceSaveFile(save));
        Boot();
        ASSERT_TRUE(Reach(State::Turn));
        EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, 1);
        EXPECT_EQ(Enemies(), enemies);
    }
}

// Index 0 at the end shows that the first battle was fought after the reboot, and not passed over
// for the second.
TEST_F(RunTest, ASaveWhileTheStoryBeforeABattleIsToldResumesThatBattle) {
    StartRun({BattleAt(1), BattleAt(kEasyBattle)});
    ASSERT_TRUE(Reach(State::Dialog));
    PauseAndReboot();
    ASSERT_TRUE(Reach(State::Dialog));
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, 0);
}

// Equal belongings after the reboot mean that the rewards were neither lost nor paid twice, and
// equal card ids that the offer was not drawn again.
TEST_F(RunTest, AKillWhileRewardsAreCollectedGivesTheSameRewards) {
    StartRun({BattleAt(kEasyBattle)});
    const auto offered = [] { return UIPopupStageClear::Popup()->IsOpen(); };
    const auto cardsOnOffer = [] {
        std::vector<int> ids;
        for (const auto card : UIPopupStageClear::Popup()->cards) ids.push_back(card->id);
        return ids;
    };
    ASSERT_TRUE(PilotUntil(offered));
    const std::string rewards = Belongings();
    const std::vector<int> cards = cardsOnOffer();

    PauseAndReboot();
    ASSERT_TRUE(PilotUntil(offered));
    EXPECT_EQ(Belongings(), rewards);
    EXPECT_EQ(cardsOnOffer(), cards);
}

TEST_F(RunTest, AKillWhileChestsAreOpenedFindsThemShutWithTheSameContents) {
    StartRun({PlaceOf(Method::Chest, {kOpenBox, kOpenBox})});
    ASSERT_TRUE(Reach(State::MenuSelect));
    const std::string before = Belongings();
    Choose(Menu::OpenChest);
    // Taken straight after the choice, before the contents have reached the party. This is the
    // file that a kill during the opening would leave behind.
    const std::string atOpening = User().SaveFileBytes();
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    const std::string after = Belongings();
    EXPECT_NE(after, before);

    ASSERT_TRUE(User().ReplaceSaveFile(atOpening));
    Boot();
    ASSERT_TRUE(Reach(State::MenuSelect));
    // The chests' contents must not be in the save yet, or opening them again below would pay
    // twice.
    EXPECT_EQ(Belongings(), before);
    Choose(Menu::OpenChest);
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    // The second opening has to repeat the first exactly, so a reboot cannot be used to get a
    // different roll.
    EXPECT_EQ(Belongings(), after);
}

TEST_F(RunTest, ABattlesRewardWindowListsNoLootButThatBattlesOwn) {
    StartRun({PlaceOf(Method::Chest, {kOpenBox, kOpenBox}), BattleAt(kEasyBattle)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    Choose(Menu::OpenChest);
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    ASSERT_TRUE(
        PilotUntil([] { return CurrentRun().playingDungeonSpotIndex == 1 && Dungeon().state() == State::Turn; }));
    // Empties the drops in both the fighter and its record, so the battle has no loot of its own.
    // Any item in the reward window must then have come from the chests opened earlier.
    for (const auto foe : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam)) {
        foe->dropId = foe->characterUserData->dropId = 0;
        foe->characterUserData->dropItems.clear();
    }
    ASSERT_TRUE(PilotUntil([] { return UIPopupStageClear::Popup()->IsOpen(); }));
    EXPECT_TRUE(UIPopupStageClear::Popup()->items.empty()) << "the chests' loot is listed again";
}

// Three equal places, one for each way: the first chest is left, the second fought for, the third
// opened with a key.
TEST_F(RunTest, ALockedChestTakesAKeyOrIsLeftOrFought) {
    const auto locked = PlaceOf(Method::Chest, {kLockedBox});
    StartRun({locked, locked, locked});
    const int key = GameDataManager::GetData().gameDataChestBox[kLockedBox].keyItemId;
    // Waits for a menu whose spot is not cleared. Just after the door is tapped, the old room can
    // still answer MenuSelect, but with its cleared flag set.
    const auto tryTheChest = [] {
        ASSERT_TRUE(
            RunUntil([] { return Dungeon().state() == State::MenuSelect && !CurrentRun().dungeonClearedBattle; }));
        Choose(Menu::OpenChest);
    };

    tryTheChest();
    std::string before = Belongings();
    Tap(UIPopupBattleChestBox::Popup()->leaveButton);
    ASSERT_TRUE(RunUntil(IsAtOpenDoor));
    EXPECT_EQ(Belongings(), before);
    RunSeconds(2);
    // Two seconds later the stack must still hold MenuSelect alone, with no state left over from
    // the closed popup.
    EXPECT_EQ(Dungeon().stateStack, std::vector{State::MenuSelect});

    Tap(Dungeon().nowRoomContainer->door);
    tryTheChest();
    Tap(UIPopupBattleChestBox::Popup()->fightButton);
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_TRUE(Dungeon().turnCharacter->IsMaxAPCount());
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    EXPECT_NE(Belongings(), before);

    // The count is noted after two keys are added, so it includes any held before. From 0 it
    // becomes 2, and one chest must leave 1.
    const int keys = User().AddItem(key, 2, true)->count;
    Tap(Dungeon().nowRoomContainer->door);
    tryTheChest();
    // No popup button is tapped this time: with a key in hand, choosing to open is enough. The
    // chest counts as a live enemy until it is open.
    ASSERT_TRUE(RunUntil([] { return Dungeon().nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0; }));
    EXPECT_EQ(User().GetItem(key)->count, keys - 1);
}

TEST_F(RunTest, ARestPassesItsHoursAndHealsATenthForEach) {
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    const Ref<BattleCharacter> hero = Dungeon().characters.front();
    // Starts at 1 HP so that the healing has room to show and is not cut off at the maximum.
    hero->SetHP(1);
    const float played = CurrentRun().playTimeInternalHour;

    Choose(Menu::Rest);
    const Ref<UIRestMenuButton> untilNight = UIPopupRestMenu::Popup()->menuButtons.back();
    Tap(untilNight);
    Answer();
    ASSERT_TRUE(Reach(State::Rest));
    ASSERT_TRUE(Reach(State::MenuSelect));
    const auto hours = static_cast<float>(untilNight->restHour);
    // With a rest of 3 hours and a maximum of 200 HP, 3 * 0.1 * 200 = 60 is healed, and the hero
    // ends at 61.
    EXPECT_EQ(hero->HP(), 1 + RoundToInt(hours * 0.1f * static_cast<float>(hero->MaxHP())));
    EXPECT_EQ(CurrentRun().playTimeInternalHour, played + hours);
}

TEST_F(RunTest, ASubDungeonSurvivesAKillAndLeadsBackToTheRoomItWasEnteredFrom) {
    StartRun({BattleAt(kEasyBattle)});
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    // Sets the portal by hand in the run's data. The reboot that follows builds the room from that
    // data, with the portal in it.
    CurrentRun().dungeonSubPortalIndex = 1;
    PauseAndReboot();
    RunSeconds(2);
    Shot("portal");
    Tap(Dungeon().subDungeonPortal);
    Tap(UIPopupEnterSubDungeon::Popup()->enterButton);
    pointer::Tap(pointer::ScreenPointOf(Dungeon().nowRoomContainer->door->GetObject()));

    // Reboots once on the way in and once in the fight. Both times the run must come back in the
    // Fire room behind the portal, not in the Forest it came from.
    for (const State moment : {State::Moving, State::Turn}) {
        ASSERT_TRUE(Reach(moment));
        PauseAndReboot();
        EXPECT_EQ(Dungeon().nowRoomData->dungeonKind, EnumDataDungeonKind::Fire);
    }
    // One HP each keeps the pilot's fight short, as only what follows it matters here.
    for (const Ref<BattleCharacter> enemy : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam))
        enemy->SetHP(1);
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));

    PauseAndReboot();
    EXPECT_EQ(Dungeon().nowRoomData->dungeonKind, EnumDataDungeonKind::Forest);
    EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, 0);
    // The portal has been used, so it must stay hidden after the reboot and not offer the sub
    // dungeon a second time.
    EXPECT_FALSE(Dungeon().subDungeonPortal->GetObject()->IsActiveSelf());
}

TEST_F(RunTest, EverySpotThatCanBeDrawnHasARoom) {
    StartRun();
    // A battle needs the very room its spot names. For other methods any room of the same dungeon
    // kind and method will do.
    const auto hasRoom = [](EnumDataDungeonKind kind, const UserDataBattleSpot& spot) {
        return std::ranges::any_of(Dungeon().roomDatas, [&](const RoomData& room) {
            return room.dungeonKind == kind && room.method == spot.method &&
                   (spot.method != Method::Battle || room.roomId == spot.roomId);
        });
    };
    // Spots are drawn anew on each entry, so one pass could miss a combination that has no room.
    // Each drawn spot is also tried with every kind of portal.
    for (int draw = 0; draw < 100; ++draw) {
        User().EnterDungeon();
        for (const auto& spot : CurrentRun().playingBattleSpots) {
            ASSERT_TRUE(hasRoom(GameDataManager::GetData().gameDataDungeon[spot->dungeonId].kind, *spot)) << spot->id;
            for (const SubDungeonPortal::PortalData& portal : Dungeon().subDungeonPortal->portals) {
                const auto behind = CurrentRun().MakeSubDungeon(static_cast<int>(portal.kind));
                ASSERT_TRUE(hasRoom(portal.kind, *behind)) << EnumName(portal.kind) << " " << EnumName(behind->method);
            }
            CurrentRun().ClearBattleSpot();
        }
    }
}

TEST_F(RunTest, ThePortalsRareTreasureRoomLeadsBackOnceItsChestsAreOpen) {
    StartRun({BattleAt(kEasyBattle)});
    ASSERT_TRUE(Reach(State::Moving));
    // The rare room is written into the run instead of waiting for a draw, and the reboot then
    // leads into it. Snow differs from the run's own Forest, so the way back can be recognised
    // below.
    UserDataBattleSpot treasure = PlaceOf(Method::Chest, {kOpenBox});
    treasure.dungeonId = static_cast<int>(EnumDataDungeonKind::Snow);
    CurrentRun().playingSubDungeonSpot = std::make_shared<UserDataBattleSpot>(treasure);
    PauseAndReboot();
    ASSERT_TRUE(Reach(State::MenuSelect));
    const std::string before = Belongings();

    Choose(Menu::OpenChest);
    ASSERT_TRUE(PilotUntil(IsAtOpenDoor));
    EXPECT_NE(Belongings(), before);
    EXPECT_EQ(Dungeon().nowRoomData->dungeonKind, EnumDataDungeonKind::Forest);
    EXPECT_EQ(CurrentRun().playingDungeonSpotIndex, 0);
}

TEST_F(RunTest, ABattleThatEndsWithNoCardRunningIsStillCleared) {
    StartRun({BattleAt(kEasyBattle)});
    ASSERT_TRUE(Reach(State::Battle));
    // The enemies die by SelfDead, with no card being played, so clearing the battle must not
    // depend on a card coming to its end.
    for (const Ref<BattleCharacter> enemy : Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam))
        enemy->SelfDead();
    EXPECT_TRUE(PilotUntil(IsAtOpenDoor, 60));
}

TEST_F(RunTest, BoughtBoxesAreSavedInTheRunAsSoonAsTheyAreUsedUp) {
    SaveVeteran([](UserDataPlayer& player) { player.buyChestBoxes = {kOpenBox, kLockedBox}; });
    Boot();
    StartRun();
    // Boots with no pause in between, so both facts must already be in the file: the boxes in the
    // first spot, and the emptied list of the player.
    Boot();
    ASSERT_TRUE(Reach(State::MenuSelect));
    EXPECT_EQ(CurrentRun().GetPlayingBattleSpot()->customDatas, (std::vector{kOpenBox, kLockedBox}));
    EXPECT_TRUE(User().Player->buyChestBoxes.empty());
}

TEST_F(RunTest, ARunThatCannotBeRebuiltIsDroppedForTheTitleRoom) {
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    // With one character record gone, the run in the save can no longer be rebuilt.
    CurrentRun().characters.pop_back();
    PauseAndReboot();
    ASSERT_TRUE(Reach(State::Title));
    // A restore runs at a raised time scale. Giving it up has to set the scale back, or the title
    // room would run too fast.
    EXPECT_EQ(Time::Scale(), 1);
    StartRun({BattleAt(kEasyBattle)});
    EXPECT_TRUE(Reach(State::Turn));
}

TEST_F(RunTest, APauseThatFreezesAFadeStillTakesThePointer) {
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    Tap(Dungeon().panelBattle->pauseButton);
    RunFrames(5);
    // The fade begins while the pause is coming in, and stops with it once the scale is 0. A fade
    // image that took the pointer would then cover the pause menu for good.
    Dungeon().ShowFadeImage(true);
    ASSERT_TRUE(RunUntil([] { return Time::Scale() == 0; }));
    RunFrames(2);
    EXPECT_TRUE(pointer::CanReach(UIPopupPause::Popup()->GetComponentInChildren<Button>()->GetObject()));
}

// The order of the cases matters. The offline fifth run must not use up the request, since the
// online fifth run still expects it; the sixth then finds it used.
TEST_F(RunTest, AReviewIsAskedForOnceAfterTheFifthRunAndOnlyOnline) {
    struct Case {
        int runs;
        Link link;
        int asked;
    };
    SaveVeteran([](auto& player) { std::erase(player.clearedTutorialCodes, TutorialCode::CheckFirstReviewRequest); });
    for (const Case c : {Case{5, Link::Offline, 0}, {4, Link::Online, 0}, {5, Link::Online, 1}, {6, Link::Online, 0}}) {
        User().Player->gameSystem.totalDungeonEnteredCount = c.runs;
        EXPECT_TRUE(User().SaveLocalData());
        // Starts the clock at the moment of the last save, so no time seems to have passed between
        // the two boots.
        options.startTicks = User().Player->lastSaveTicks;
        Boot(c.link);
        RunSeconds(1);
        // The count starts afresh with each boot, which is why the last case expects 0 although
        // the one before it counted 1.
        EXPECT_EQ(dynamic_cast<SilentReview&>(*App().Service<PlatformServices>().review).launchCount, c.asked)
            << c.runs;
    }
}

// A refused save must not hold the player in the run: the title room is still reached and the run
// is dropped.
TEST_F(RunTest, TheRunEndsEvenWhenTheServerWillNotTakeTheSave) {
    StartRun({PlaceOf(Method::Rest)}, Link::Online);
    ASSERT_TRUE(Reach(State::MenuSelect));
    server.CanJson("/kvarn/user/save", R"({"errorCode": 9999})");
    Dungeon().GoTitle();
    EXPECT_TRUE(Reach(State::Title));
    EXPECT_FALSE(User().Dungeon);
}

// A hero pressed in the frame that opened the pause menu, and let go under it, opened the hero screen beneath the menu,
// whose restart then began a new run under that screen of the last run's hero.
TEST_F(RunTest, AHeroPressedInTheFrameThatOpensThePauseMenuOpensNoScreen) {
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    Input& input = App().GetInput();
    const Vec2 pause = pointer::ScreenPointOf(Dungeon().panelBattle->pauseButton->GetObject());
    // All three events are given before the next frame runs: a full tap on the pause button, then
    // a press on the hero that is still held when the menu opens. Its release comes later, under
    // the menu.
    input.PointerDown(pause);
    input.PointerUp(pause);
    input.PointerDown(PointOnHero(0));
    RunFrames(2);
    pointer::Release();
    RunSeconds(1);
    EXPECT_EQ(TopPopupName(), "PopupPause");
    EXPECT_FALSE(UIPopupCharacterViewer::Popup()->IsOpen());

    Tap(UIPopupPause::Popup()->restartButton);
    Answer();
    ASSERT_TRUE(Reach(State::Moving));
    EXPECT_EQ(TopPopupName(), "");
}

TEST_F(RunTest, AMenuOfTheTitleRoomTappedInTheFrameThatStartsARunOpensNothing) {
    SaveVeteran();
    Boot();
    ASSERT_TRUE(Reach(State::Title));
    const Ref<Button> menu = Dungeon().panelPlayer->rootSystemBox->GetComponentInChildren<Button>();
    // The title state can begin before the button is uncovered. Without this wait the second tap
    // might miss for a reason that has nothing to do with the run starting.
    ASSERT_TRUE(RunUntil([menu] { return pointer::CanReach(menu->GetObject()); }));
    Input& input = App().GetInput();
    // Both taps are given before a frame runs, play first, so the menu's tap arrives when the run
    // has already been asked for.
    for (const Ref<Object> button : {Dungeon().panelPlayer->playButton->GetObject(), menu->GetObject()}) {
        input.PointerDown(pointer::ScreenPointOf(button));
        input.PointerUp(pointer::ScreenPointOf(button));
    }
    RunFrames(2);
    EXPECT_EQ(Dungeon().GetDungeonState(), State::EnteredDungen);
    EXPECT_EQ(TopPopupName(), "");
}

// Stacks two popups, the hero screen and a card's view above it, and leaves by each way out.
// Closing only the top one would still leave the viewer open.
TEST_F(RunTest, EveryPopupOverARunIsClosedBeforeTheTitleRoomOrTheNextRunIsBuilt) {
    for (const bool isRetry : {false, true}) {
        StartRun({PlaceOf(Method::Rest)});
        ASSERT_TRUE(Reach(State::MenuSelect));
        const auto viewer = UIPopupCharacterViewer::Popup();
        pointer::Tap(PointOnHero(1));
        // Waits for the viewer's entrance to end, so that the card is ready to be tapped.
        ASSERT_TRUE(RunUntil([viewer] { return viewer->state == UIPopup::State::EnterEnd; }));
        Tap(viewer->deckCards.at(0));
        ASSERT_EQ(TopPopupName(), "PopupViewDeckCard");

        isRetry ? Dungeon().Retry() : Dungeon().GoTitle();
        ASSERT_TRUE(Reach(isRetry ? State::Moving : State::Title)) << isRetry;
        EXPECT_EQ(TopPopupName(), "") << isRetry;
        EXPECT_FALSE(viewer->IsOpen()) << isRetry;
        // The popups' own state must go as well, not just their windows.
        EXPECT_FALSE(Dungeon().CheckState(State::Popup)) << isRetry;
    }
}

TEST_F(RunTest, ThePilotFailsAPlayThatLeavesAPopupOpenOverTheTitleRoom) {
    pilot::Observer observer;
    // Lets the observer look in every frame up to the awaited state, so it also sees what is open
    // only for a moment in between.
    const auto watching = [&observer](State state) {
        return RunUntil([&] {
            observer.Look();
            return Dungeon().state() == state;
        });
    };
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(watching(State::MenuSelect));
    pointer::Tap(PointOnHero(0));
    Dungeon().GoTitle();
    ASSERT_TRUE(watching(State::Title));
    EXPECT_THAT(App().TakeErrors(), testing::IsEmpty()) << "a run that closed its popups";

    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(watching(State::MenuSelect));
    Dungeon().GoTitle();
    // By Ending the run is already being taken down, so a notice opened now comes after its popups
    // were closed and stays over the title room.
    ASSERT_TRUE(watching(State::Ending));
    // As a tap would have done while the world was taken apart.
    Notify(TextHelper::Get("코인부족"));
    ASSERT_TRUE(watching(State::Title));
    // Exactly one error is expected, though the observer looks at the open notice frame after
    // frame.
    EXPECT_THAT(
        App().TakeErrors(),
        testing::ElementsAre(testing::HasSubstr("UIPopupAlertBox was opened before the title room began to be built")));

    // A notice that the start of a run opens, in the frame in which the run begins, is the run's own: a disk that
    // refuses the save of the boxes bought for it is told of as the run begins.
    Answer();
    // The notice must be gone before the next run begins, or it would be mistaken for the one
    // opened below.
    ASSERT_TRUE(RunUntil([&] {
        observer.Look();
        return TopPopupName().empty() && Dungeon().state() == State::Title;
    }));
    Dungeon().EnterDungeon();
    Notify(TextHelper::Get("코인부족"));
    int frames = 0;
    // Runs a fixed sixty frames, looking in each, to give a wrong report time to appear.
    ASSERT_TRUE(RunUntil([&] {
        observer.Look();
        return ++frames >= 60;
    }));
    EXPECT_EQ(Dungeon().stateStack.front(), State::EnteredDungen);
    EXPECT_EQ(TopPopupName(), "UIPopupAlertBox");
    EXPECT_THAT(App().TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace game
