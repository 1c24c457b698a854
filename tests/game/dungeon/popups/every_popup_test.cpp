/*
 * Checks that the popups are present in the scenes that should hold them and carry the expected
 * class. ClassOn looks an element up by name and category and tells the class of the popup on it;
 * the first test compares that with a list of names, after launching the title and then after
 * booting the world. The second test opens one popup and counts its callbacks.
 */
#include "engine/ui/button.h"
#include "game/app/boot.h"
#include "game/dungeon/dialogue/little_human.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/world_test.h"

namespace game {
namespace {

// Each name serves twice: "Pause" is looked up as the element "PopupPause" and must carry the
// class "UIPopupPause". A new entry therefore has to follow both patterns.
constexpr const char* kWorldPopups[] = {"Achievement",
                                        "BattleChestBox",
                                        "BuyChestBox",
                                        "BuyChestBoxSelect",
                                        "CardSizeUp",
                                        "CharacterViewer",
                                        "CompleteDungeon",
                                        "ConfirmEquipItem",
                                        "ConfirmGoddessGift",
                                        "ConfirmMissionReward",
                                        "ConfirmSeasonReward",
                                        "ConfirmVornStone",
                                        "ConfirmTradeItem",
                                        "DailyLogin",
                                        "DeckCardStatus",
                                        "Donation",
                                        "EnterSubDungeon",
                                        "EquipUpgrade",
                                        "Help",
                                        "InputNickname",
                                        "LittleHumanMenu",
                                        "NoticeAttr",
                                        "Pause",
                                        "Ranking",
                                        "RestMenu",
                                        "SelectBattleSpot",
                                        "SelectLanguage",
                                        "SelectTradeCount",
                                        "Setting",
                                        "SocialLogin",
                                        "StageClear",
                                        "StageFailure",
                                        "Store",
                                        "VornStoneChange",
                                        "ViewDeckCard"};

/// The class of the popup on that element; empty when no loaded scene holds one.
std::string ClassOn(const std::string& elementName, std::string_view category = kPopupCategory) {
    const auto element = UIHistory::Get().Find(elementName, category);
    // The lookup may find no element, or one without a popup; both end as an empty name, which
    // fails the comparison with a readable message instead of crashing.
    const UIPopup* popup = element ? element->GetComponent<UIPopup>().Get() : nullptr;
    // typeid on the dereferenced pointer gives the class of the actual object, not UIPopup,
    // through which it is held.
    return popup ? TypeName(typeid(*popup)) : "";
}

TEST_F(WorldTest, EveryPopupHasItsElementInTheTitleOrTheWorld) {
    SaveVeteran();
    // This popup is looked up in the category "Title" with only the title launched, so it is
    // checked before the world is booted.
    Launch(kTitleScene);
    RunFrames(5);
    EXPECT_EQ(ClassOn("PopupConfirmUserData", "Title"), "UIPopupConfirmUserData");

    Boot();
    for (const std::string name : kWorldPopups) EXPECT_EQ(ClassOn("Popup" + name), "UIPopup" + name);
    // These two are not in the list and are reached through their own accessors.
    EXPECT_TRUE(UIPopupAlertBox::Popup());
    EXPECT_TRUE(UIPopupGameSave::Popup());
}

TEST_F(WorldTest, TheLittleHumansPopupReportsAsItLeavesAndWhenItHasGone) {
    SaveVeteran();
    Boot();
    const auto popup = UIPopupLittleHumanMenu::Popup();
    int reports = 0;
    popup->Open(1, [&] { ++reports; });
    RunSeconds(0.5f);
    Shot("little_human_menu");
    Tap(popup->menuButtons.at(0));
    ASSERT_TRUE(Reach(State::Title));
    // One tap gives two reports, the second once the popup has gone, so the count is read only
    // after the title is reached.
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace game
