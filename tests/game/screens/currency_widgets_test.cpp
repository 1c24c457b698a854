/*
 * Checks two small widgets against the state behind them: the diamond and point labels, which
 * follow the player's balance even when made before it is loaded, and a menu box that hides by
 * connection and battle.
 */
#include "engine/ui/label.h"
#include "game/player/user_data_manager.h"
#include "game/screens/widgets/system_menu_box.h"
#include "game/server/rest_api.h"
#include "support/game_test.h"

namespace game {
namespace {

using CurrencyWidgetsTest = GameTest;

TEST_F(CurrencyWidgetsTest, WidgetsMadeBeforeThePlayerIsLoadedCatchUpAndThenFollow) {
    const auto diamonds = Spawn("base: /ui/widgets/diamonds")->GetComponentInChildren<Label>();
    const auto points = Spawn("base: /ui/widgets/points")->GetComponentInChildren<Label>();
    RunFrames(2);

    UserDataManager& user = UserDataManager::Instance();
    user.Initialize();
    // Both labels show the same balance: 12345 reads as 123.45 diamonds and as 12,345 points.
    user.UpdateDiamond(12345, /*isCallUpdate=*/false);
    RunFrames();
    EXPECT_EQ(diamonds->Text(), "123.45");
    EXPECT_EQ(points->Text(), "12,345 P");

    // The labels get a second to reach the new value; 50 keeps its leading zero as 0.50.
    user.SetDiamond(50);
    RunSeconds(1);
    EXPECT_EQ(diamonds->Text(), "0.50");
    EXPECT_EQ(points->Text(), "50 P");
}

TEST_F(CurrencyWidgetsTest, AMenuBoxHidesOfflineOrInBattleAsItIsSetUp) {
    const auto box =
        Spawn("SystemMenuBox: {useableOffline: false, showBattleState: false}")->GetComponent<SystemMenuBox>();
    // Of the four combinations only connected and out of battle shows the box.
    for (const bool isConnected : {false, true}) {
        for (const bool isBattle : {false, true}) {
            RestAPI::Instance().IsConnected = isConnected;
            box->ActiveUpdate(isBattle);
            EXPECT_EQ(box->GetObject()->IsActiveSelf(), isConnected && !isBattle);
        }
    }
}

}  // namespace
}  // namespace game
