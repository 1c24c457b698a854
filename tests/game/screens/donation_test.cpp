#include "engine/net/web_request.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/store/ui_popup_donation.h"
#include "support/bag_test.h"

namespace game {
namespace {

/// A gift at the merchant whose word the game does not hear before it is killed.
class DonationTest : public BagTest {
public:
    static constexpr int kElsewhere = 1200;

    /// Gives two potions, which the server hears or not; returns what they are worth.
    int GiveUnheard(bool isHeardByServer) {
        if (!User().Dungeon) Arrive(Link::Online);
        Give(kPotion, 3);
        if (isHeardByServer) {
            App().Service<HeldReplies>().byPath[std::string(routes::kDonation.path)] = {.frames = 1'000'000};
        } else {
            server.Break(routes::kDonation.path, ServerFault::Status500);
        }
        Choose(EnumDataNaviMenuKind::Donation);
        Tap(UIPopupDonation::Popup()->myInventory->GetItem(kPotion));
        Tap(UIPopupConfirmTradeItem::Popup()->countPad->GetTransform()->Find("More"));
        Tap(UIPopupConfirmTradeItem::Popup()->tradeButton);
        RunFrames(60);
        Tap(UIPopupDonation::Popup()->tradeButton);
        Answer();
        return 2 * GameDataManager::GetData().gameDataItem[kPotion].price.donation;
    }

    int ServerDiamonds() { return NewClient().SignIn(DeviceAccount()).diamondPoint; }
};

// Another device changes the balance while the gift waits for its word, so the balance cannot tell whether the server
// paid it: the act itself is sent again under its id at the next start, and the server pays it once.
TEST_F(DonationTest, AGiftWhoseWordWasLostIsPaidOnceWhateverTheBalanceDidMeanwhile) {
    for (const bool isHeardByServer : {false, true}) {
        SCOPED_TRACE(isHeardByServer ? "the server paid unheard" : "the server never heard it");
        const int worth = GiveUnheard(isHeardByServer);
        ASSERT_TRUE(RunUntil([this] { return !server.Forms(routes::kDonation.path).empty(); }));
        RunFrames(3);
        const int before = User().Diamond();
        // Until the word, the bag on the disk is the one given.
        const int kept = Held(kPotion);
        ServerClient elsewhere = NewClient();
        elsewhere.SignIn(DeviceAccount());
        elsewhere.Grant(kElsewhere);
        Shutdown();

        server.Mend();
        Boot(Link::Online);
        EXPECT_EQ(Held(kPotion), kept) << "a kill brings no gift back";
        EXPECT_EQ(User().Diamond(), before + kElsewhere + worth);
        EXPECT_EQ(ServerDiamonds(), User().Diamond());
        EXPECT_FALSE(User().IsActPending(routes::kDonation.path));
        ASSERT_TRUE(Reach(State::MenuSelect)) << "the party stays at the merchant";
    }
}

// Heard neither at once nor after the resends, the gift is given and its diamonds follow at the next start.
TEST_F(DonationTest, AGiftThatStaysUnheardSaysThatItsDiamondsWillFollow) {
    options.settings.Set("requestTimeoutSeconds", 1);
    const int worth = GiveUnheard(/*isHeardByServer=*/false);
    EXPECT_TRUE(RunUntil([] { return UIPopupAlertBox::Popup()->messageText->Text() == TextHelper::Get("기부대기"); }));
    Answer();
    EXPECT_EQ(Held(kPotion), 1);
    EXPECT_EQ(User().Diamond(), 0);
    EXPECT_TRUE(User().IsActPending(routes::kDonation.path));

    server.Mend();
    App().SetPaused(true);
    Boot(Link::Online);
    EXPECT_EQ(Held(kPotion), 1);
    EXPECT_EQ(User().Diamond(), worth);
    EXPECT_EQ(ServerDiamonds(), worth);
}

}  // namespace
}  // namespace game
