/*
 * Drives the character screen by taps and reads the outcome from the heroes' data, the bag and the
 * widgets. The fixture brings the party into the dungeon before each test; Show then opens the
 * screen on one hero, and TapPiece, TapItem and Wear act on whichever hero it shows, so a Show has
 * to come first. Pieces are tracked by createId because several can share an id. Many taps raise a
 * question or an alert that Answer has to close before the next step. The last two tests leave the
 * screen shut and watch the camera that films the heroes' thumbnails.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_character.h"
#include "game/core/system_manager.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/character_render_textures.h"
#include "game/screens/character/item_popups.h"
#include "game/screens/character/ui_deck_card.h"
#include "game/screens/character/ui_equip_slot_item.h"
#include "game/screens/character/ui_popup_character_viewer.h"
#include "game/screens/character/ui_popup_confirm_equip_item.h"
#include "game/screens/character/ui_popup_confirm_vorn_stone.h"
#include "game/screens/character/ui_popup_view_deck_card.h"
#include "support/bag_test.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

// Places in Dungeon().characters, not character ids; calls that want an id take Hero(place).id.
constexpr int kWren = 0, kBram = 1;
constexpr int kOakheart = 10008, kRampart = 10010, kEmber = 10007, kTinder = 10014, kFrostbite = 10015;

class CharacterScreenTest : public BagTest {
public:
    // Arriving in the constructor lets a test hand out pieces and read stats from its first line.
    CharacterScreenTest() { Arrive(); }

    static Ref<UIPopupCharacterViewer> Screen() { return UIPopupCharacterViewer::Popup(); }
    static UserDataCharacter& Hero(int place) { return *Dungeon().characters[place]->characterUserData; }

    // The tap goes to the hero's body in the world, projected to screen coordinates, so a screen
    // that is still open is closed first. The throw ends the test here if the tap missed, before
    // later taps could act on the wrong hero.
    static void Show(int place) {
        if (Screen()->IsOpen()) Tap(Screen()->backButton);
        Settle();
        const Vec3 point = Dungeon().mainCamera->WorldToScreenPoint(Dungeon().characters[place]->CenterPosition());
        pointer::Tap(Vec2{point.x, point.y});
        Settle();
        if (!Screen()->IsOpen() || Screen()->character() != Dungeon().characters[place])
            throw Error("the hero took no tap");
    }
    // A piece's cell is looked up by createId, which tells twins apart, while TapItem passes an
    // item id.
    static void TapPiece(const Piece& piece) { Tap(Screen()->inventory->GetItem(piece->createId)); }
    static void TapItem(int id) { Tap(Screen()->inventory->GetItem(id)); }
    // Picks the popup by the kind of piece and presses its equip button, nothing more. If the game
    // then asks or warns, as it does for a stone with no free slot, the caller must Answer.
    static void Wear(const Piece& piece) {
        TapPiece(piece);
        Tap(IsEquipmentId(piece->id) ? UIPopupConfirmEquipItem::Popup()->equipButton
                                     : UIPopupConfirmVornStone::Popup()->equipButton);
    }
};

TEST_F(CharacterScreenTest, GearIsSwappedAndFallsBackToTheBaseWeapon) {
    const Piece sword = GivePiece(kIronSword), sabre = GivePiece(kSabre, 2, EnumDataBattleAttr::Fire);
    const Piece wand = GivePiece(kWand), base = User().GetBaseEquipItemData(Hero(kBram).id);
    // Taken while the base weapon is worn, so the same number has to come back once the sabre is
    // taken off.
    const int bareAttack = Hero(kBram).stats[EnumDataStat::Attack];
    const auto confirm = UIPopupConfirmEquipItem::Popup();
    Show(kBram);

    TapPiece(wand);
    Settle();
    Shot("gear_refused");
    // The popup still opens for a piece that Bram cannot wear; only its equip button is out of
    // reach.
    EXPECT_FALSE(pointer::CanReach(confirm->equipButton->GetObject()));
    Tap(confirm->closeButton);

    TapPiece(sword);
    EXPECT_EQ(Hero(kBram).equipItemCreateIds[0], base->createId) << "the preview changed the hero";
    // The second tap of the pair must change nothing: the sword still has to be in slot 0
    // afterwards.
    DoubleTap(confirm->equipButton);
    EXPECT_EQ(Hero(kBram).equipItemCreateIds[0], sword->createId);
    EXPECT_GT(Hero(kBram).stats[EnumDataStat::Attack], bareAttack);

    TapPiece(sabre);
    Settle();
    Shot("gear_confirm");
    Tap(confirm->equipButton);
    // Exactly one of the three is marked as worn: putting on the sabre has to clear the sword's
    // mark as well as set its own.
    EXPECT_THAT((std::array{base->isEquipped, sword->isEquipped, sabre->isEquipped}), ElementsAre(false, false, true));

    // Tapping the worn slot opens the same popup, this time for its unequip button. Slot 0 does
    // not stay empty afterwards: the base weapon returns to it.
    Tap(Screen()->slotItems[0]);
    Tap(confirm->unequipButton);
    EXPECT_THAT((std::array{base->isEquipped, sword->isEquipped, sabre->isEquipped}), ElementsAre(true, false, false));
    EXPECT_EQ(Hero(kBram).stats[EnumDataStat::Attack], bareAttack);

    pointer::Back();
    EXPECT_TRUE(Reach(State::MenuSelect, 1));
}

TEST_F(CharacterScreenTest, StonesTakeFreeSlotsOrReplaceTheirGroupAndStayWithTheirHolder) {
    const Piece oak = GivePiece(kOakheart), tinder = GivePiece(kTinder), rampart = GivePiece(kRampart);
    const Piece frostbite = GivePiece(kFrostbite), ember = GivePiece(kEmber);
    GivePiece(kSabre, 3, EnumDataBattleAttr::Ice);
    for (const int item : {kPotion, kScroll, kWhetstone, kQuill}) Give(item, 2);
    const auto confirm = UIPopupConfirmVornStone::Popup();
    // A reference, so each check below reads the slots as they are at that moment. Slot 0 holds
    // the weapon and stones start at 1.
    const auto& slots = Hero(kBram).equipItemCreateIds;
    Show(kBram);
    // Stones fill the free slots in the order they are worn: oak in 1, tinder in 2, rampart in 3,
    // which leaves none free.
    for (const Piece& stone : {oak, tinder, rampart}) Wear(stone);
    Settle();
    Shot("character");

    // Ember finds no free slot and replaces nothing, so the equip button leads to an alert and the
    // stone stays in the bag.
    Wear(ember);
    Answer();
    EXPECT_FALSE(ember->isEquipped) << "there was no free slot";

    // Frostbite can take the place of tinder, so the game asks first. A no keeps tinder in slot 2
    // and leaves the popup open, which is why the equip button can be tapped again below without
    // choosing the stone anew.
    Wear(frostbite);
    Answer(false);
    Settle();
    Shot("stone_confirm");
    EXPECT_EQ(slots[2], tinder->createId);
    Tap(confirm->equipButton);
    Answer();
    EXPECT_EQ(slots[2], frostbite->createId);
    EXPECT_FALSE(tinder->isEquipped);

    Show(kWren);
    Shot("character_wren");
    // Bram holds this stone, so on Wren's screen the tap brings an alert with the holder's name in
    // place of the popup.
    TapPiece(oak);
    EXPECT_FALSE(confirm->IsOpen());
    EXPECT_THAT(AlertText(), testing::HasSubstr(GameDataManager::GetCharacterName(Hero(kBram).id)));
    Answer();

    Show(kBram);
    // Read with oak still in, so that the comparison at the end shows what its removal takes away.
    const int hp = Hero(kBram).stats[EnumDataStat::Hp];
    TapPiece(oak);
    Tap(confirm->unequipButton);
    // An emptied stone slot holds 0, unlike the weapon slot, which falls back to the base weapon.
    EXPECT_EQ(slots[1], 0u);
    EXPECT_FALSE(oak->isEquipped);
    EXPECT_LT(Hero(kBram).stats[EnumDataStat::Hp], hp);
}

// The pieces are given in mixed kinds (wand, potion, ember, sword), so an order by kind could not
// pass for oldest first.
TEST_F(CharacterScreenTest, TabsFilterTheBagAndEveryOpeningShowsAllOfItOldestFirst) {
    GivePiece(kWand);
    Give(kPotion, 1);
    GivePiece(kEmber);
    GivePiece(kIronSword);
    const auto shown = [] {
        std::vector<int> ids;
        for (const auto cell : AllUnder<UIInventoryItem>(Screen()->inventory->page)) ids.push_back(cell->ID());
        return ids;
    };
    Show(kBram);
    // Tab 1 lists the sword alone although the wand is in the bag too; Bram is the hero on show,
    // and he cannot wear a wand.
    for (const auto& [tab, id] : {std::pair{1, kIronSword}, {2, kEmber}, {3, kPotion}}) {
        Tap(Screen()->inventory->tabs.at(tab));
        EXPECT_THAT(shown(), ElementsAre(id));
    }
    // Tab 3 was the last one tapped, yet opening the screen anew shows all four again.
    Show(kWren);
    EXPECT_THAT(shown(), ElementsAre(kWand, kPotion, kEmber, kIronSword));
}

TEST_F(CharacterScreenTest, OnlyPiecesWithASpareTwinAreOfferedFromLevelThree) {
    // Level 2 and without a twin, yet offered with a count of 1: the need for a twin starts at
    // level 3.
    GivePiece(kIronSword, 2);
    GivePiece(kIronSword, 3);
    // Same id and level as the sword above but another attribute, so the two are no twins and
    // neither is offered.
    GivePiece(kIronSword, 3, EnumDataBattleAttr::Fire);
    GivePiece(kOakheart);
    // Twins that are both worn leave no spare to use up, so the wands are not offered.
    for (int twin = 0; twin < 2; ++twin) GivePiece(kWand, 3)->isEquipped = true;
    for (int twin = 0; twin < 2; ++twin) GivePiece(kSabre, 4);

    // Each offer is id, level and count; the two loose sabres make one group, {kSabre, 4, 2}.
    std::vector<std::array<int, 3>> offers;
    for (const auto& group : UIPopupEquipUpgrade::UpgradableGroups()) {
        offers.push_back({group.itemData->id, group.itemData->level, group.count});
    }
    EXPECT_THAT(offers, ElementsAre(std::array{kIronSword, 2, 1}, std::array{kSabre, 4, 2}));
}

TEST_F(CharacterScreenTest, AMergeRaisesTheWornPieceForItsHolderAndCostsOneWhetstone) {
    // The twins are equal except that one gets worn. The merge must raise that one and use up the
    // other.
    const Piece spare = GivePiece(kIronSword, 3), worn = GivePiece(kIronSword, 3);
    Give(kWhetstone, 2);
    Piece announced;
    // Keeps the piece that the upgrade event carries, to check that it is the surviving one.
    SystemManager::Instance().onEquipItemUpgrade.Subscribe(Screen(), [&](Piece piece) { announced = piece; });
    Show(kBram);
    Wear(worn);
    // Read after the sword is on, so that only its new level can explain a higher attack later.
    const int attack = Hero(kBram).stats[EnumDataStat::Attack];

    // The merge is made from Wren's screen while Bram wears the sword, so the holder's stats have
    // to follow even though he is not the hero on show.
    Show(kWren);
    TapItem(kWhetstone);
    const auto popup = UIPopupEquipUpgrade::Popup();
    const auto cell = AllUnder<UIInventoryItem>(popup->content).at(0);
    Tap(cell);
    // A no costs nothing and leaves the list as it was, so the same cell can be tapped again.
    Answer(false);
    Settle();
    Shot("upgrade");
    Tap(cell);
    Answer();
    Tap(popup->completeButton);

    EXPECT_EQ(worn->level, 4);
    EXPECT_EQ(announced, worn);
    EXPECT_FALSE(Holds(spare));
    EXPECT_FALSE(Screen()->inventory->GetItem(spare->createId));
    EXPECT_GT(Hero(kBram).stats[EnumDataStat::Attack], attack);

    // The sword is now level 4 and has no twin, so the list is empty; opening it must not spend
    // the second whetstone.
    TapItem(kWhetstone);
    EXPECT_TRUE(popup->emptyObject->IsActiveSelf());
    Tap(popup->closeButton);
    EXPECT_EQ(Held(kWhetstone), 1);
}

TEST_F(CharacterScreenTest, ARerollCostsItsSandEvenWhenThePopupIsClosedAtOnce) {
    const Piece worn = GivePiece(kEmber), stone = GivePiece(kOakheart);
    Give(kSand, 1);
    Show(kWren);
    // A worn stone is left out of the list, so the single cell expected below is the loose
    // oakheart.
    Wear(worn);
    TapItem(kSand);
    Settle();
    Shot("reroll");
    const auto cells = AllUnder<UIInventoryItem>(UIPopupVornStoneChange::Popup()->scrollView->content);
    ASSERT_EQ(cells.size(), 1u);
    Tap(cells[0]);
    Answer();
    // Back comes straight after the yes, with no wait between, so the reroll may not depend on the
    // popup staying open.
    pointer::Back();
    Settle();

    // The piece changes its id in place and keeps its createId, by which the bag still finds it.
    EXPECT_NE(stone->id, kOakheart);
    EXPECT_EQ(Screen()->inventory->GetItem(stone->createId)->ID(), stone->id);
    EXPECT_EQ(Held(kSand), 0);
    EXPECT_FALSE(Screen()->inventory->GetItem(kSand));
}

TEST_F(CharacterScreenTest, AStoneThatNoOtherCanReplaceIsNotOfferedAndCostsNothing) {
    // Both entries are 10008, the oakheart, so whatever the rates a roll gives an oakheart: it can
    // change the ember but never the oakheart itself.
    GameTest::PutRows(&DataContainers::gameDataVornStoneDrop,
                      "[{id: 20001, items: [{id: 10008, rate: 1}, {id: 10008, rate: 2}]}]");
    const Piece stuck = GivePiece(kOakheart), stone = GivePiece(kEmber);
    Give(kSand, 1);
    Show(kWren);
    TapItem(kSand);
    Settle();
    const auto cells = AllUnder<UIInventoryItem>(UIPopupVornStoneChange::Popup()->scrollView->content);
    // Both stones are listed in the order they were given; the stuck one is shown but cannot be
    // reached.
    ASSERT_EQ(cells.size(), 2u);

    EXPECT_FALSE(pointer::CanReach(cells[0]->GetObject()));
    // The tap is sent to the cell's place on the screen because the cell itself is out of reach.
    pointer::Tap(pointer::ScreenPointOf(cells[0]->GetObject()));
    Settle();
    EXPECT_FALSE(UIPopupAlertBox::Popup()->IsOpen()) << "a roll that can't happen was offered";
    EXPECT_EQ(stuck->id, kOakheart);
    EXPECT_EQ(Held(kSand), 1);

    Tap(cells[1]);
    Answer();
    Tap(UIPopupVornStoneChange::Popup()->completeButton);
    EXPECT_EQ(stone->id, kOakheart);
    EXPECT_EQ(Held(kSand), 0);
}

TEST_F(CharacterScreenTest, EachQuillAddsOneCopyAndNoMoreComeAfterTheLast) {
    Give(kQuill, 2);
    const auto entry = Hero(kWren).cardDeck[0];
    const int copies = entry->size;
    Show(kWren);
    TapItem(kQuill);
    Settle();
    Shot("size_up");
    // Three attempts with two quills: the third must add nothing. Starting from 3 copies, the
    // entry ends at 5 and the label reads "x 5".
    for (int attempt = 0; attempt < 3; ++attempt) {
        Tap(AllUnder<UIDeckCard>(UIPopupCardSizeUp::Popup()->scrollView->content).at(0));
        Answer();
    }
    Tap(UIPopupCardSizeUp::Popup()->completeButton);

    EXPECT_EQ(entry->size, copies + 2);
    EXPECT_EQ(entry->sizeupCount, 2);
    EXPECT_EQ(Held(kQuill), 0);
    EXPECT_EQ(Screen()->deckCards[0]->sizeText->Text(), "x " + std::to_string(copies + 2));
}

TEST_F(CharacterScreenTest, OneCardAtATimeIsDrawnFirst) {
    Show(kWren);
    // Row 2 is marked first and row 1 after it, so the mark has to leave row 2 for the checks
    // below to hold, both in the deck data and on the widget.
    for (const int row : {2, 1}) {
        Tap(Screen()->deckCards[row]);
        Settle();
        Shot("deck_card");
        Tap(UIPopupViewDeckCard::Popup()->firstCardButton);
        Answer();
    }
    for (const int row : {0, 1, 2}) {
        EXPECT_EQ(Hero(kWren).cardDeck[row]->getFirstCard, row == 1);
        EXPECT_EQ(Screen()->deckCards[row]->firstMark->IsActiveSelf(), row == 1);
    }
}

TEST_F(CharacterScreenTest, ItemsAreSpentOnlyWhenTheyWork) {
    Give(kScroll, 2);
    Give(kPotion, 1);
    Give(kTent, 2);
    // One point of health leaves the potion something to heal.
    Hero(kBram).hp = 1;
    Show(kBram);
    TapItem(kPotion);
    Answer();
    Settle();
    EXPECT_GT(Hero(kBram).hp, 1);
    EXPECT_FALSE(Screen()->inventory->GetItem(kPotion));

    // The first scroll takes effect and is spent. The second use needs one more Answer, after the
    // loop, for the alert that nothing was added, and that scroll stays in the bag.
    for (int use = 0; use < 2; ++use) {
        TapItem(kScroll);
        Answer();
    }
    Answer();
    EXPECT_EQ(Held(kScroll), 1) << "the second scroll had nothing to add";

    TapItem(kTent);
    // The tent is spent through the first button of the rest menu, which also closes the character
    // screen.
    Tap(UIPopupRestMenu::Popup()->menuButtons.at(0));
    Answer();
    EXPECT_TRUE(Reach(State::MenuSelect));
    EXPECT_EQ(Held(kTent), 1);
    EXPECT_FALSE(Screen()->IsOpen());
}

TEST_F(CharacterScreenTest, AThumbnailKeepsItsPictureWhileItsHeroIsOutOfThePose) {
    CharacterRenderTextures& textures = CharacterRenderTextures::Instance();
    RunSeconds(1);
    // Every hero plays another animation, so none is in the pose for a thumbnail, and the camera
    // must stay off in each of the six frames or it would film over the kept pictures.
    for (const auto hero : Dungeon().characters) hero->animator->Play("Search");
    RunFrames();
    for (int frame = 0; frame < 6; ++frame) {
        RunFrames();
        EXPECT_FALSE(textures.thumbnailCamera->IsActiveAndEnabled());
    }
}

TEST_F(CharacterScreenTest, ThumbnailsFreezeAtLowQualityAndMoveAgainAboveIt) {
    CharacterRenderTextures& textures = CharacterRenderTextures::Instance();
    // Counts in how many of nine frames the camera was on. At least 3 are expected while
    // thumbnails move, so the camera need not film every frame; at low quality it must be exactly
    // 0.
    const auto framesFilmed = [&] {
        int filmed = 0;
        for (int frame = 0; frame < 9; ++frame) {
            RunFrames();
            filmed += textures.thumbnailCamera->IsActiveAndEnabled();
        }
        return filmed;
    };
    const auto shown = textures.Thumbnail(Hero(kBram).id);
    EXPECT_GE(framesFilmed(), 3);
    QualityManager::Instance().SetQualitySetting(Quality::Low);
    EXPECT_EQ(framesFilmed(), 0);
    QualityManager::Instance().SetQualitySetting(Quality::High);
    EXPECT_GE(framesFilmed(), 3);
    // The texture is still the same one after both changes of quality, so a widget that took it
    // earlier needs no new one.
    EXPECT_EQ(textures.Thumbnail(Hero(kBram).id), shown);
}

}  // namespace
}  // namespace game
