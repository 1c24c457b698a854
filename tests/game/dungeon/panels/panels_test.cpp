/*
 * Drives the run's panels through a booted world: title, spot menu, map, level-up, finds and
 * notices. Most tests start from StartAtCampfire, then tap real buttons, wait for a dungeon state
 * with Reach and compare what the widgets show with the run's data. PanelsOnScreensTest repeats
 * the layout checks on several screen shapes by comparing screen rectangles. Order matters
 * throughout: a state must be reached, and slides given time to end, before anything is measured.
 */
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_character_display.h"
#include "game/battle/battle_spot.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dialogue/ui_dialog_box.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/dungeon/panels/dungeon_time.h"
#include "game/dungeon/panels/inventory.h"
#include "game/dungeon/panels/ui_navigation.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_level_up.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/panels/ui_situation_alram_panel.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/chest_boxes/ui_chest_box_button.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_number.h"
#include "game/ui/ui_stat_box.h"
#include "support/game_test.h"
#include "support/world_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Method = EnumDataBattleSpotMethod;
using Upgrade = EnumDataCharacterUpgradeKind;

// Ids for ShowAlram. The test of repeated tips below ties 6 to the title 알림-밤 and 8 to 알림-아침.
constexpr int kNightfallTip = 6;
constexpr int kWeatherTip = 7;
constexpr int kMorningTip = 8;

// Asks for the whole hierarchy, so a widget that is on under a parent that is off counts as not
// shown.
bool IsShown(Ref<Component> widget) {
    return widget->GetObject()->IsActiveInHierarchy();
}

// Both sides must be above zero, so rectangles that merely share an edge do not meet: their common
// width or height is 0.
bool Meet(Rect a, Rect b) {
    const Rect common = Overlap(a, b);
    return common.width > 0 && common.height > 0;
}

UISituationAlramPanel& Notices() {
    return *TutorialManager::Instance().situationAlramPanel;
}

/// Where a fighter stands on the screen, from its feet to the top of its head.
Rect ScreenRectOf(const BattleCharacter& fighter) {
    const Camera& camera = *DungeonManager::Instance().mainCamera;
    const Vec3 feet = fighter.GetTransform()->Position();
    // The centre is taken as halfway up: with the centre 1 above the feet, the head is put 2 above
    // them.
    const Vec3 head = feet + (fighter.CenterPosition() - feet) * 2;
    // The camera's own right is used, so the radius widens the rectangle across the screen
    // whichever way the camera looks.
    const Vec3 side = camera.GetTransform()->Right() * fighter.Radius();
    const Vec2 low = camera.WorldToScreenPoint(feet - side).XY();
    const Vec2 high = camera.WorldToScreenPoint(head + side).XY();
    return Rect::FromCorners({std::min(low.x, high.x), std::min(low.y, high.y)},
                             {std::max(low.x, high.x), std::max(low.y, high.y)});
}

/// What each shown notice covers on the screen.
std::vector<Rect> NoticeRects() {
    std::vector<Rect> rects;
    for (const Ref<UINoticeBox> box : Notices().boxes) {
        // A box that is sliding out can still be in the list, so it is left out here. What is
        // measured is the close button's parent, not the box's own rectangle.
        if (!box->IsHiding()) rects.push_back(RectOf(box->closeButton->GetTransform()->Parent())->ScreenRect());
    }
    return rects;
}

class PanelsTest : public WorldTest {
public:
    void StartAtCampfire() {
        // The rest comes first and the chest second, so one move leads from one kind of menu to
        // the other.
        StartRun({PlaceOf(Method::Rest), PlaceOf(Method::Chest, {1})});
        ASSERT_TRUE(Reach(State::MenuSelect));
    }
    static UIPanelBattle& Hud() { return *Dungeon().panelBattle; }

    /// An achievement and two tips, as after a first battle, slid in.
    static void ShowThreeNotices() {
        TutorialManager::Instance().CallNoticeAlram(AlramKind::Achievement, "First blood", "Win a battle.");
        Notices().ShowAlram(kNightfallTip);
        Notices().ShowAlram(kWeatherTip);
        RunSeconds(1);
    }
};

TEST_F(PanelsTest, TheTitleRoomShowsBoughtBoxesAndNoneOfItFollowsIntoTheRun) {
    SaveVeteran([](UserDataPlayer& player) { player.buyChestBoxes = {1, 1, 5}; });
    Boot();
    UIPanelPlayer& panel = *Dungeon().panelPlayer;
    ASSERT_TRUE(Reach(State::Title));
    RunSeconds(1.5f);
    Shot("title");
    EXPECT_EQ(panel.rootBuyChestBoxes->ChildCount(), 3);
    EXPECT_GT(panel.GetNicknameWidth(), 0);
    // Taken once the title has settled, to compare with after the interrupted opening below.
    const Vec2 home = RectOf(panel.playButton)->AnchoredPosition();

    // As if play were pressed while the menu is still coming up.
    panel.ShowMainMenu();
    Tap(panel.playButton);
    ASSERT_TRUE(Reach(State::MenuSelect));
    for (const Ref<Component> part : std::initializer_list<Ref<Component>>{
             panel.playButton, panel.quitButton, panel.chestBoxButton, panel.goodsFrame, panel.rootBuyChestBoxes}) {
        EXPECT_FALSE(IsShown(part)) << part->GetObject()->Name();
    }
    // Leaving in the middle of the menu's entrance must not strand the button part of the way; it
    // has to be back at its resting place.
    EXPECT_EQ(RectOf(panel.playButton)->AnchoredPosition(), home);
}

TEST_F(PanelsTest, ANewPlayerIsOfferedOnlyTheFirstBattle) {
    Boot();
    ASSERT_TRUE(Reach(State::Title));
    RunSeconds(1);
    Shot("first_title");
    UIPanelPlayer& panel = *Dungeon().panelPlayer;
    EXPECT_FALSE(IsShown(panel.playButton));
    EXPECT_EQ(panel.GetNicknameWidth(), 0);

    Tap(panel.firstDungeonInTitle->GetComponentInChildren<Button>());
    // Checked straight after the tap, with no wait for a particular state: leaving the title is
    // all that is asked.
    EXPECT_NE(Dungeon().state(), State::Title);
    EXPECT_FALSE(panel.firstDungeonInTitle->IsActiveSelf());
}

TEST_F(PanelsTest, TheMenuAndTheMapFollowThePartyFromSpotToSpot) {
    StartAtCampfire();
    const auto kinds = [] {
        std::vector<EnumDataNaviMenuKind> shown;
        // Reads the buttons found under the panel rather than a list it keeps, so the kinds come
        // in the order of the hierarchy.
        for (const auto& button : Hud().panelNaviMenu->GetObject()->GetComponentsInChildren<UINaviMenuButton>())
            shown.push_back(button->menuKind);
        return shown;
    };
    EXPECT_THAT(kinds(), ElementsAre(EnumDataNaviMenuKind::Rest, EnumDataNaviMenuKind::Move));

    Tap(Hud().panelNaviMenu->buttons.back());
    // The state is already MenuSelect at the tap. Waiting for Moving first keeps the next wait
    // from being met by the menu of the old spot.
    ASSERT_TRUE(Reach(State::Moving));
    ASSERT_TRUE(Reach(State::MenuSelect));
    EXPECT_THAT(kinds(), ElementsAre(EnumDataNaviMenuKind::OpenChest, EnumDataNaviMenuKind::Move));

    const auto& map = Hud().navigation->mapItems;
    const auto colorOf = [](Ref<UINavigationMapItem> item) { return item->GetComponentInChildren<Graphic>()->color; };
    // After one move the first spot is cleared, the second is being played and the third is still
    // ahead. The last item has nothing to point to, so its arrow is off.
    EXPECT_EQ(colorOf(map[0]), map[0]->cleardColor);
    EXPECT_EQ(colorOf(map[1]), map[1]->playingColor);
    EXPECT_EQ(colorOf(map[2]), map[2]->normalColor);
    EXPECT_FALSE(map.back()->GetTransform()->FindDescendant("Arrow")->GetObject()->IsActiveSelf());

    Hud().navigation->PlayingRankRequest();
    // The number is 59970: five ten-thousands, plus 9970, which is 30 short of another. The text
    // expects 5, then 1, 6, 0, 0, where 30 is split as 1 × 24 + 6.
    Hud().navigation->PlayingRankUpdate({.rank = 12, .nextRank = RTRankData{11, "Ada_US", 5 * 10000 + 10000 - 30}});
    EXPECT_EQ(Hud().navigation->rankNumber->valueTextMesh->Text(), TextHelper::Get("현재순위표시", 12));
    EXPECT_EQ(Hud().navigation->nextRankerText->Text(), TextHelper::Get("다음순위표시", 11, 5, 1, 6, 0, 0));
    // The result is kept on the run as well, where the popup for a lost run finds the last rank.
    EXPECT_EQ(CurrentRun().lastRankData->rank, 12);

    WeatherManager::Instance().AddHours(8, /*isHourClock=*/true);
    TutorialManager::Instance().situationAlramPanel->ShowAlram(4, {"Lightning", "Divinity"});
    Dungeon().PrintNoticeMessage("Not enough AP");
    RunSeconds(1);
    // The hour is read from the weather manager instead of being written out, so the check holds
    // whatever hour the run began at.
    EXPECT_THAT(Hud().dungeonInfo->nowTimeText->Text(),
                HasSubstr(FormatText("{0}:00", WeatherManager::Instance().gameTime.hours)));
    Shot("spot_menu");

    // Puts the run on the last spot without playing the ones between; Next then has to slide the
    // map all that way.
    CurrentRun().playingDungeonSpotIndex = map.back()->spotIndex;
    Hud().navigation->Next();
    RunSeconds(1);
    const Rect window = RectOf(Hud().navigation->rootMap->Parent())->ScreenRect();
    EXPECT_TRUE(window.Contains(RectOf(map.back())->ScreenCenter())) << "the map slides along to the boss";
    Shot("last_floor");
}

TEST_F(PanelsTest, ALevelUpKeepsOnlyTheLastChoiceAndClosesWithNone) {
    StartAtCampfire();
    const auto hero = Dungeon().characters[1]->characterUserData;
    // Speed is filled up to its maximum count, so that one more Speed has to be refused.
    const std::vector<Upgrade> earlier(GameDataManager::GetData().gameDataCharacterUpgrade[Upgrade::Speed].maxCount,
                                       Upgrade::Speed);
    hero->levelUpgrades = earlier;
    // The stats must take in the earlier upgrades before they are copied, or the comparison below
    // would count those as growth too.
    hero->StatUpdate();
    const StatTable before = hero->stats;
    int closes = 0;
    UIPanelLevelUp& panel = *Hud().levelUp;
    panel.Show(hero, 2, [&] { ++closes; });
    RunSeconds(2.5f);
    Shot("level_up_unchosen");

    // The items are indexed from 0 and the kinds from 1, so the kind with value 1 is item 0.
    const auto choose = [&](Upgrade kind) { Tap(panel.upgradeItems.at(static_cast<int>(kind) - 1)); };
    choose(Upgrade::Speed);
    EXPECT_EQ(hero->levelUpgrades, earlier);

    // Three taps for two levels. What remains is two entries more than before, both Toughness; the
    // Attack tapped first leaves no trace in the list or in the stats.
    for (const Upgrade kind : {Upgrade::Attack, Upgrade::Toughness, Upgrade::Toughness}) choose(kind);
    EXPECT_EQ(hero->levelUpgrades.size(), earlier.size() + 2);
    EXPECT_EQ(hero->GetUpgradeCount(Upgrade::Toughness), 2);
    EXPECT_EQ(hero->stats[EnumDataStat::Attack], before.at(EnumDataStat::Attack));
    EXPECT_GT(hero->stats[EnumDataStat::Hp], before.at(EnumDataStat::Hp));
    RunSeconds(1.5f);
    Shot("level_up");

    Tap(panel.closeButton);
    EXPECT_EQ(closes, 1);
    // The world's camera has to be on again once the panel is closed.
    EXPECT_TRUE(Dungeon().mainCamera->GetObject()->IsActiveSelf());

    // The OK needs no choice: the levels are the hero's, and the growth is left as it was.
    const std::vector<Upgrade> chosen = hero->levelUpgrades;
    panel.Show(hero, 1, [&] { ++closes; });
    Tap(panel.closeButton);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(panel.GetObject()->IsActiveSelf());
    EXPECT_EQ(hero->levelUpgrades, chosen);
}

TEST_F(PanelsTest, ATipShownAgainTakesThePlaceOfTheOneShowingIt) {
    StartAtCampfire();
    // Four calls but two tips: each repeat replaces the box that shows the same tip. The morning
    // tip, called last, therefore stands on top.
    for (const int tip : {kNightfallTip, kMorningTip, kNightfallTip, kMorningTip}) Notices().ShowAlram(tip);
    RunSeconds(1.5f);
    std::vector<std::string> titles;
    for (const Ref<UINoticeBox> box : Notices().boxes) {
        // The replaced boxes may still be leaving, and counting them would list a title twice.
        if (!box->IsHiding()) titles.push_back(box->titleText->Text());
    }
    EXPECT_THAT(titles, ElementsAre("#" + TextHelper::Get("알림-아침"), "#" + TextHelper::Get("알림-밤")));
    Shot("tips");
}

TEST_F(PanelsTest, TheHeroesNumbersLeaveWithThemThroughTheDoor) {
    StartAtCampfire();
    // As after a battle.
    for (const Ref<BattleCharacter> hero : Dungeon().characters) hero->Display->SetActive(true);
    Tap(Hud().panelNaviMenu->buttons.back());
    ASSERT_TRUE(Reach(State::Moving));
    // Once one has gone through, the others are on their way behind the door's wall.
    int hiddenFrames = 0;
    // The frame limit ends the loop even if the party never arrives.
    for (int frame = 0; frame < 3600 && Dungeon().state() != State::MenuSelect; ++frame) {
        RunFrames();
        const auto& party = Dungeon().characters;
        // Frames with every hero's mesh on are passed over. From the first mesh that goes off
        // until all are back, no hero's numbers may show, not even those of heroes still visible.
        if (std::ranges::all_of(party, [](auto hero) { return hero->rootMeshObject->IsActiveSelf(); })) continue;
        if (++hiddenFrames == 1) Shot("through_the_door");
        for (const Ref<BattleCharacter> hero : party) {
            ASSERT_FALSE(IsShown(hero->Display->canvas)) << hero->GetObject()->Name() << "'s numbers stay behind";
        }
    }
    // Without a hidden frame the loop would have checked nothing and passed.
    EXPECT_GT(hiddenFrames, 0) << "nobody went through the door";
    for (const Ref<BattleCharacter> hero : Dungeon().characters) EXPECT_TRUE(IsShown(hero->Display->canvas));
}

class PanelsOnScreensTest : public PanelsTest, public testing::WithParamInterface<Vec2> {
public:
    // The size has to be in the options before a test body starts the game, and the parameter can
    // already be read in the constructor.
    PanelsOnScreensTest() { options.screenSize = GetParam(); }
    // Goes into the names of the shots, so that the shapes do not share one name.
    std::string Size() const { return fmt::format("{}x{}", GetParam().x, GetParam().y); }
};

TEST_P(PanelsOnScreensTest, NoticesStayClearOfTheStorysBoxAndItsSkip) {
    StartAtCampfire();
    ShowThreeNotices();
    DialogManager& dialogue = DialogManager::Instance();
    dialogue.StartDialog();
    const Ref<UIDialogBox> box = dialogue.Push(5, "The lamps began to gutter.");
    RunSeconds(1);
    Shot("story_over_notices_" + Size());

    const Rect skip = RectOf(dialogue.skipButton)->ScreenRect();
    // The thumbnail's frame is only a part of the story's box, so its parent is measured.
    const Rect frame = RectOf(box->thumbnailFrame->GetTransform()->Parent())->ScreenRect();
    const std::vector<Rect> notices = NoticeRects();
    // Stops here if a notice is lacking; the loop would otherwise pass with fewer to compare.
    ASSERT_EQ(notices.size(), 3u);
    for (const Rect& notice : notices) {
        EXPECT_FALSE(Meet(notice, skip)) << "Skip is over a notice";
        EXPECT_FALSE(Meet(notice, frame)) << "the story's box is over a notice";
    }
}

TEST_P(PanelsOnScreensTest, NoticesCoverNoneOfFiveMonsters) {
    constexpr int kSpotWithFiveFoes = 7;
    StartRun({BattleAt(kSpotWithFiveFoes)});
    ASSERT_TRUE(Reach(State::Turn));
    ShowThreeNotices();
    Shot("five_monsters_" + Size());

    int foes = 0;
    for (const Ref<BattleCharacter> foe : Dungeon().nowBattleSpot->characters) {
        // The spot's list is not limited to foes, so the others are skipped before counting.
        if (!foe->IsEnemy()) continue;
        ++foes;
        const Rect body = ScreenRectOf(*foe);
        const Rect plate = RectOf(foe->Display->canvas->hpBar)->ScreenRect();
        for (const Rect& notice : NoticeRects()) {
            EXPECT_FALSE(Meet(notice, body)) << foe->GetObject()->Name() << " is under a notice";
            EXPECT_FALSE(Meet(notice, plate)) << foe->GetObject()->Name() << "'s health is under a notice";
        }
    }
    // Proves that the loop really compared five bodies and five health bars.
    EXPECT_EQ(foes, 5);
}

// A wide, a squarer and a very wide screen. The generated names hold only letters and digits,
// since GoogleTest accepts no "x" replacement such as a space or a comma.
INSTANTIATE_TEST_SUITE_P(Shapes, PanelsOnScreensTest,
                         testing::Values(Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1600, 720}),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });

TEST_F(PanelsTest, EachFindIsShownWithNothingLeftOfTheOneBefore) {
    StartAtCampfire();
    const auto saber = std::make_shared<UserDataEquipItem>(1, 103, 3);
    saber->attr = EnumDataBattleAttr::Fire;
    // The order matters: the find with the most to show comes first and each later one shows no
    // more than the one before, so a stat line or level left standing would be seen.
    const struct {
        const char* name;
        InventoryRecord record;
        std::size_t statLines;
        bool hasLevel;
    } finds[] = {{"gear", saber, 2, true},
                 {"plain_gear", std::make_shared<UserDataEquipItem>(2, 101, 1), 1, false},
                 {"stone", std::make_shared<UserDataEquipItem>(3, 10006, 1), 0, false},
                 {"item", std::make_shared<UserDataItem>(4, 10, 1), 0, false}};

    UIPanelGetItem& panel = *Hud().panelGetItem;
    for (const auto& find : finds) {
        SCOPED_TRACE(find.name);
        int closes = 0;
        panel.Show(find.record, [&] { ++closes; });
        RunSeconds(0.5f);
        Shot(std::string("found_") + find.name);
        // Counts the stat boxes under the panel. If the two of the first find stayed, the plain
        // gear would have three instead of one.
        EXPECT_EQ(panel.GetObject()->GetComponentsInChildren<UIStatBox>().size(), find.statLines);
        EXPECT_EQ(IsShown(panel.targetText), find.statLines > 0);
        EXPECT_EQ(IsShown(panel.levelNumber), find.hasLevel);
        EXPECT_FALSE(panel.informationText->Overflows());
        Tap(panel.closeButton);
        EXPECT_EQ(closes, 1);
    }
}

// Needs no world or run: the bag stands alone on a canvas, and GameTest is enough.
TEST_F(GameTest, TheBagButtonUnfoldsAndFoldsItsList) {
    const auto bag = Spawn("{base: /ui/kit/canvas, children: {Bag: {base: /ui/dungeon/parts/inventory}}}")
                         ->GetComponentInChildren<Inventory>();
    std::vector<bool> heard;
    // Hears the state that each click leads to, so one opening and one closing give true, then
    // false.
    bag->onInventoryClick = [&](bool isOpen) { heard.push_back(isOpen); };
    for (const bool opens : {true, false}) {
        pointer::Tap(bag);
        RunSeconds(0.5f);
        EXPECT_EQ(IsShown(bag->listTransform), opens);
    }
    EXPECT_THAT(heard, ElementsAre(true, false));
}

}  // namespace
}  // namespace game
