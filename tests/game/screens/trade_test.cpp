/*
 * Drives the store and the donation shrine by taps and checks that goods, coins and diamonds move
 * exactly once or not at all. Cells are offered from a bag or shelf into a buffer, the buffer is
 * priced as a whole, and a confirmed trade carries it out. Later tests put failures, held replies,
 * pauses and restarts around a donation and compare the bag in memory, the bag on the disk and the
 * requests the server received. Stock drawing, typed counts and the receipt are checked on their
 * own.
 */
#include <gmock/gmock.h>

#include <cerrno>

#include "engine/net/web_request.h"
#include "engine/storage/save_file.h"
#include "engine/ui/input_field.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/screens/store/ui_popup_store.h"
#include "game/ui/ui_number.h"
#include "support/bag_test.h"
#include "support/price_list.h"

namespace game {
namespace {

using Cell = Ref<UIInventoryItem>;

class TradeTest : public BagTest {
public:
    static Ref<UIPopupStore> Store() { return UIPopupStore::Popup(); }
    static Ref<UIPopupDonation> Shrine() { return UIPopupDonation::Popup(); }
    static Ref<UIPopupConfirmTradeItem> Confirm() { return UIPopupConfirmTradeItem::Popup(); }
    static const GameDataPrice& ItemPrice(int id) { return GameDataManager::GetData().gameDataItem[id].price; }
    static const GameDataPrice& GearPrice(int id) { return GameDataManager::GetData().gameDataEqiupItem[id].price; }

    /// Three potions, and two swords of one id at levels 1 and 2.
    static const StoreStock& StockUp() {
        // Replaces whatever stock the run had, so it must be called before the store is opened.
        // The returned reference is the run's own stock, which lets a test see counts and sold-out
        // marks change after a trade.
        StoreStock& stock = CurrentRun().dungeonStoreItems.emplace();
        stock.emplace_back(std::make_shared<UserDataStoreItem>())->itemData =
            std::make_shared<UserDataItem>(0, kPotion, 3);
        for (const int level : {1, 2}) {
            stock.emplace_back(std::make_shared<UserDataStoreItem>())->equipItemData =
                std::make_shared<UserDataEquipItem>(0, kIronSword, level);
        }
        return stock;
    }

    static void Offer(Cell cell, int count = 1) {
        Tap(cell);
        // The count starts at 1, so an offer of 4 takes three taps on More.
        for (int more = 1; more < count; ++more) Tap(Confirm()->countPad->GetTransform()->Find("More"));
        // Tapped twice on purpose: the second tap must not put the goods into the buffer again.
        DoubleTap(Confirm()->tradeButton);
        Settle();
    }

    static void Commit(Ref<UITradePopup> screen) {
        Tap(screen->tradeButton);
        // Gives the question time to open before it is answered. The double tap on yes must still
        // carry out one trade, which the donation tests check by counting requests.
        RunFrames(30);
        DoubleTap(UIPopupAlertBox::Popup()->yesButton);
    }

    /// Two of three potions and a sword; returns what they are worth by the table sources.
    int OfferGifts(Link link) {
        Arrive(link);
        Give(kPotion, 3);
        // Kept in the member because SavedBag and the final checks look for this very piece by its
        // createId.
        sword = GivePiece(kIronSword);
        Choose(EnumDataNaviMenuKind::Donation);
        Offer(Shrine()->myInventory->GetItem(kPotion), 2);
        Offer(Shrine()->myInventory->GetItem(sword->createId));
        return static_cast<int>(PriceList::OfContent().Donation({kPotion, kPotion}, {kIronSword}));
    }

    /// The bag as the disk holds it: the potions, and whether the sword is there.
    std::pair<int, bool> SavedBag() const {
        // Reads the save file anew instead of asking the running game, so it shows what a kill at
        // this moment would leave. A potion stack that is gone counts as 0.
        const auto run = FromValue<UserDataDungeon>(SaveFile().Load(UserDataDungeon::Name).value());
        const auto potions = std::ranges::find(run.items, kPotion, [](const auto& stack) { return stack->id; });
        const bool hasSword = std::ranges::any_of(
            run.equipItems, [this](const auto& piece) { return piece->createId == sword->createId; });
        return {potions != run.items.end() ? (*potions)->count : 0, hasSword};
    }

    // Set by OfferGifts, which must run before SavedBag, as that reads the createId through it.
    Piece sword;
};

TEST_F(TradeTest, AMixedTradeMovesExactlyWhatTheBufferShows) {
    Arrive();
    const StoreStock& stock = StockUp();
    User().SetCoin(100);
    Give(kPotion, 1);
    Give(kScroll, 4);
    const Piece wand = GivePiece(kWand);
    Choose(EnumDataNaviMenuKind::Store);
    const auto bag = Store()->myInventory, shelf = Store()->storeInventory;

    Offer(shelf->GetItem(kPotion));
    Offer(shelf->GetItem(kPotion));
    // Taken by position because both swords have the same id. Index 2 is the one of level 2, and
    // the checks below make sure that this one was sold and not its neighbour.
    Offer(shelf->items[2]);
    Offer(bag->GetItem(kPotion));
    Offer(bag->GetItem(wand->createId));
    Offer(bag->GetItem(kScroll), 4);
    Shot("store_buffer");
    Tap(Store()->Buffer().back().cell);
    Settle();
    Shot("store_take_back");
    DoubleTap(UIPopupSelectTradeCount::Popup()->okButton);
    // Six offers make five entries, since the two single potions from the shelf share one while
    // the potion sold from the bag has its own. Taking back one scroll of four leaves three, so
    // that entry stays.
    ASSERT_EQ(Store()->Buffer().size(), 5u);
    Commit(Store());

    // Only what is left in the buffer is settled, so three scrolls are paid for and not four. The
    // potions add up the same way: 1 held, 2 bought and 1 sold leave 2, and the shelf goes from 3
    // to 1.
    EXPECT_EQ(User().Coin(), 100 - 2 * ItemPrice(kPotion).buy - GearPrice(kIronSword).buy + ItemPrice(kPotion).sell +
                                 GearPrice(kWand).sell + 3 * ItemPrice(kScroll).sell);
    EXPECT_EQ(Held(kPotion), 2);
    EXPECT_EQ(Held(kScroll), 1);
    EXPECT_FALSE(Holds(wand));
    EXPECT_EQ(CurrentRun().equipItems.back()->level, 2);
    EXPECT_EQ(stock[0]->itemData->count, 1);
    EXPECT_FALSE(stock[1]->isSoldout);
    EXPECT_TRUE(stock[2]->isSoldout);

    Settle();
    Offer(bag->GetItem(kPotion), 2);
    Offer(bag->GetEquipItem(kIronSword));
    // The buffer has to be empty after the first trade, or its old entries would show up in this
    // price. Goods sold count as positive.
    EXPECT_EQ(Store()->CalcTradePrice(), 2 * ItemPrice(kPotion).sell + GearPrice(kIronSword).sell);
}

TEST_F(TradeTest, ARefusedOrAbandonedTradeChangesNothing) {
    Arrive();
    StockUp();
    User().SetCoin(10);
    Give(kScroll, 2);
    const Piece worn = GivePiece(kSabre, 2, EnumDataBattleAttr::Fire);
    // Marked before the store opens. A worn piece can still be looked at, but its trade button
    // must be out of reach.
    worn->isEquipped = true;
    Choose(EnumDataNaviMenuKind::Store);

    Tap(Store()->myInventory->GetItem(worn->createId));
    Settle();
    Shot("store_equipped");
    EXPECT_FALSE(pointer::CanReach(Confirm()->tradeButton->GetObject()));
    Tap(Confirm()->closeButton);

    Offer(Store()->myInventory->GetItem(kScroll), 2);
    Tap(Store()->tradeButton);
    Answer(false);
    // The scrolls are still in the buffer after the declined question. Even with their price
    // added, 10 coins do not cover three potions, so the trade is refused before any question is
    // asked.
    Offer(Store()->storeInventory->GetItem(kPotion), 3);
    Tap(Store()->tradeButton);
    EXPECT_EQ(AlertText(), TextHelper::Get("코인부족"));
    Answer();
    // Leaves the store with a full buffer. The offers must be dropped and not carried out, and the
    // next visit starts with an empty buffer and all three potions back on the shelf.
    pointer::Back();
    ASSERT_TRUE(Reach(State::MenuSelect, 1));
    EXPECT_EQ(User().Coin(), 10);
    EXPECT_EQ(Held(kScroll), 2);

    Choose(EnumDataNaviMenuKind::Store);
    EXPECT_TRUE(Store()->Buffer().empty());
    EXPECT_EQ(Store()->storeInventory->GetItem(kPotion)->Count(), 3);
    Offer(Store()->myInventory->GetItem(kScroll), 2);
    EXPECT_EQ(Store()->CalcTradePrice(), 2 * ItemPrice(kScroll).sell);
}

TEST_F(TradeTest, TheStockAndItsSoldOutMarksSurviveARestart) {
    Arrive();
    User().SetCoin(1000);
    // No stock is set up here, so opening the store draws one. The test holds for any draw whose
    // first offer costs no more than 1000 coins.
    Choose(EnumDataNaviMenuKind::Store);
    const auto shelf = [] {
        std::vector<std::pair<int, bool>> offers;
        for (const Cell cell : Store()->storeInventory->items)
            offers.emplace_back(cell->ID(), cell->storeBuyMark->IsActiveSelf());
        return offers;
    };
    const Cell first = Store()->storeInventory->items.at(0);
    // Buys the whole stack, because a cell is marked as sold out only when nothing of it is left.
    Offer(first, first->Count());
    Commit(Store());
    Settle();
    Shot("store");
    const auto before = shelf();
    EXPECT_TRUE(before[0].second);
    EXPECT_LE(std::ssize(before), GameDataManager::GetData().gameDataStore[1].size.value());

    PauseAndReboot();
    ASSERT_TRUE(Reach(State::MenuSelect));
    Choose(EnumDataNaviMenuKind::Store);
    // Equal ids, order and marks mean that the stock was loaded and not drawn again.
    EXPECT_EQ(shelf(), before);
}

TEST_F(TradeTest, AStockIsFilledByItsRatesUpToItsSize) {
    Arrive();
    const GameDataStore& store = GameDataManager::GetData().gameDataStore[1];
    constexpr int kRolls = 2000;
    std::map<int, int> offersByRate, entriesByRate;
    // Entries with the same rate are counted together, which gives each rate a larger sample than
    // a single entry would have.
    for (const auto& entry : store.items) ++entriesByRate[entry.rate];
    int gear = 0, plainGear = 0;
    for (int roll = 0; roll < kRolls; ++roll) {
        const StoreStock stock = FormulaStore::GetSellItems(1);
        ASSERT_LE(std::ssize(stock), store.size.value());
        for (const auto& offer : stock) {
            const Piece piece = offer->equipItemData;
            const int id = piece ? piece->id : offer->itemData->id;
            ++offersByRate[std::ranges::find_if(store.items, [id](auto& entry) { return entry.id == id; })->rate];
            if (!piece) continue;
            const bool isPlain = piece->level == 1 && piece->attr == EnumDataBattleAttr::None;
            // Only ids that IsEquipmentId accepts may come with a higher level or an attribute.
            // Other gear must be plain, and it is left out of the plain share measured below.
            ASSERT_TRUE(isPlain || IsEquipmentId(id));
            gear += IsEquipmentId(id);
            plainGear += IsEquipmentId(id) && isPlain;
        }
    }
    // A full stock turns some away, so a share may fall short of its rate but never exceed it.
    for (const auto& [rate, entries] : entriesByRate) {
        // The average share of one entry in percent. If two entries had rate 30 and 1200 offers
        // between them, 100 * 1200 / 2 / 2000 gives 30, and anything above 24 and below 33 would
        // pass.
        const double share = 100.0 * offersByRate[rate] / entries / kRolls;
        EXPECT_THAT(share, testing::AllOf(testing::Gt(rate * 0.8), testing::Lt(rate + 3))) << rate;
    }
    // The expected share is 0.637, so results from 0.607 to 0.667 pass. The factor 1.0 keeps the
    // division from being done in whole numbers, which would cut the share down to 0.
    EXPECT_NEAR(1.0 * plainGear / gear, 0.7 * 0.91, 0.03);
}

TEST_F(TradeTest, TheReceiptCountsToASignedBalanceAndClosesByItsButton) {
    Arrive();
    const auto canvas = Spawn(
        "{base: /ui/kit/canvas, with: {order: 100}, children: {Receipt: {base: /ui/store/popups/trade_complete}}}");
    // Inactive objects are included so that the receipt is found even while it is hidden.
    const auto receipt = canvas->GetComponentInChildren<UIStoreTradeComplete>(/*includeInactive=*/true);
    for (const auto& [price, text] : {std::pair{1200, "+1,200"}, {-35, "-35"}}) {
        receipt->Open(price);
        // The number needs time to reach its final value, so the text is read only after things
        // have settled.
        Settle();
        const Ref<Label> label = receipt->tradePriceNumber->valueTextMesh;
        EXPECT_EQ(label->Text(), text);
        EXPECT_EQ(label->color, price < 0 ? receipt->colorPriceMinus : receipt->colorPricePlus);
        Tap(receipt->GetComponentInChildren<Button>());
        EXPECT_FALSE(receipt->GetObject()->IsActiveSelf());
    }
}

TEST_F(TradeTest, AnyTypedCountEndsWithinTheStack) {
    Arrive();
    Give(kPotion, 1500);
    Choose(EnumDataNaviMenuKind::Store);
    Tap(Store()->myInventory->GetItem(kPotion));
    EXPECT_EQ(Confirm()->informationText->Text(), "") << "a stack is offered by its name alone";
    const auto pad = Confirm()->countPad;

    // Text without a usable number and values below 1 end at 1, and larger ones end at the 1500
    // held. The thirty nines do not fit into an int and must still end there, and a thousands
    // separator is accepted.
    const std::pair<std::string, int> cases[] = {
        {"12", 12}, {"abc", 1}, {"-5", 1}, {std::string(30, '9'), 1500}, {"0", 1}, {"1,234", 1234}, {"1501", 1500}};
    for (const auto& [text, count] : cases) {
        Tap(pad->countInputField);
        pointer::Type(text);
        EXPECT_EQ(pad->count(), count) << text;
        EXPECT_EQ(Confirm()->priceNumber->NowValue(), count * ItemPrice(kPotion).sell) << text;
        // Puts the count back to its lowest, so a case cannot pass on the value that the one
        // before it left.
        Tap(pad->GetTransform()->Find("Least"));
    }
    Tap(pad->GetTransform()->Find("Most"));
    // One step past the top: the count must stay at 1500.
    Tap(pad->GetTransform()->Find("More"));
    Settle();
    Shot("store_count");
    EXPECT_EQ(pad->countInputField->Text(), "1,500");
}

TEST_F(TradeTest, AnOfflineDonationIsGrantedAndKeptForTheServer) {
    const int worth = OfferGifts(Link::Offline);
    const int diamonds = User().Diamond();
    Shot("donation");
    Commit(Shrine());

    EXPECT_EQ(User().Diamond(), diamonds + worth);
    // Offline the diamonds are granted at once, and the same amount is noted here so that the
    // server can be told of it later.
    EXPECT_EQ(User().Player->offlineHistory.diamondHistory, worth);
    EXPECT_EQ(Held(kPotion), 1);
    EXPECT_FALSE(Holds(sword));
    EXPECT_EQ(Shrine()->myInventory->items.size(), 1u);
}

TEST_F(TradeTest, AnOnlineDonationHappensOnceAndOnlyWhenTheServerAgrees) {
    const int worth = OfferGifts(Link::Online);
    const int diamonds = User().Diamond();

    server.CanJson(routes::kDonation.path, R"({"errorCode":2})", 1);
    Commit(Shrine());
    ASSERT_TRUE(RunUntil([] { return AlertText() == TextHelper::Get("기부오류"); }));
    Answer();
    EXPECT_EQ(User().Diamond(), diamonds);
    EXPECT_EQ(Held(kPotion), 3);

    // Nothing is offered again, because the refused gifts are still in the buffer. Back is pressed
    // right after the question is answered and must neither cancel the donation nor repeat it.
    Commit(Shrine());
    pointer::Back();
    ASSERT_TRUE(RunUntil([] { return Shrine()->Buffer().empty(); }));
    // One request for the refused attempt and one for the accepted one, although yes was tapped
    // twice each time.
    EXPECT_EQ(server.Forms(routes::kDonation.path).size(), 2u);
    EXPECT_EQ(User().Diamond(), diamonds + worth);
    // The server has paid these diamonds itself, so none may be noted for telling it later.
    EXPECT_EQ(User().Player->offlineHistory.diamondHistory, 0);

    Boot(Link::Online);
    EXPECT_EQ(Held(kPotion), 1) << "a kill brings no gift back";
    EXPECT_FALSE(Holds(sword));
}

// The server's diamonds outlast a restart, so a gift that the disk did not take could be given, and paid, again.
TEST_F(TradeTest, AGiftIsOnTheDiskBeforeTheServerIsAskedAndBackInTheBagWhenTheServerRefuses) {
    OfferGifts(Link::Online);
    const int diamonds = User().Diamond();
    const auto refused = [] { return AlertText() == UserDataManager::RefusedSaveText(); };

    // Makes saving fail as if the disk were full. The gifts cannot be written off on the disk, so
    // the server must not be asked at all and no claim may stay open.
    App().Service<SaveWatch>().refusal = ENOSPC;
    Commit(Shrine());
    ASSERT_TRUE(RunUntil(refused));
    Answer();
    EXPECT_TRUE(server.Forms(routes::kDonation.path).empty());
    EXPECT_EQ(User().Player->openClaim.amount, 0);
    App().Service<SaveWatch>().refusal = 0;

    server.CanJson(routes::kDonation.path, R"({"errorCode":2})", 1);
    Commit(Shrine());
    ASSERT_TRUE(RunUntil([] { return AlertText() == TextHelper::Get("기부오류"); }));
    Answer();
    // This single request belongs to the second attempt, which confirms that the first one never
    // reached the server.
    EXPECT_EQ(server.Forms(routes::kDonation.path).size(), 1u);

    // A boot reads the disk again, so the checks after it prove that the refusal put the gifts
    // back there and not just in memory.
    Boot(Link::Online);
    EXPECT_EQ(Held(kPotion), 3);
    EXPECT_TRUE(Holds(sword));
    EXPECT_EQ(User().Diamond(), diamonds);
    EXPECT_EQ(User().Player->openClaim.amount, 0);
}

// The server has paid as soon as it is asked. Whatever the disk holds while the answer is on its way is what a kill
// leaves: the gifts must be gone from it, or a restart would hold both them and their diamonds.
TEST_F(TradeTest, WhileTheAnswerIsOnItsWayTheDiskHoldsTheGiftGivenAndAKillKeepsItGivenAndPaidOnce) {
    const int worth = OfferGifts(Link::Online);
    const int diamonds = User().Diamond();
    constexpr int kAnswerFrames = 60;
    // Holds back one donation reply for 60 frames, which opens a span in which the server has been
    // asked but the game does not know the answer.
    App().Service<HeldReplies>().byPath[std::string(routes::kDonation.path)] = {.frames = kAnswerFrames, .count = 1};

    Commit(Shrine());
    ASSERT_EQ(server.Forms(routes::kDonation.path).size(), 1u);
    EXPECT_EQ(SavedBag(), std::pair(1, false)) << "asked with the gifts still on the disk";
    // Waits half of that time, so the reply is still 30 frames or so away. The buffer is still
    // filled, which is the state that a save must not write back as goods in the bag.
    RunFrames(kAnswerFrames / 2);
    ASSERT_FALSE(Shrine()->Buffer().empty()) << "the answer came before its frame";
    App().SetPaused(true);
    EXPECT_EQ(SavedBag(), std::pair(1, false)) << "a pause while the answer was on its way saved the gifts back";

    // Starts again without the reply ever having arrived. The diamonds must come from the server's
    // own count, once, while the gifts stay gone.
    Boot(Link::Online);
    EXPECT_EQ(Held(kPotion), 1);
    EXPECT_FALSE(Holds(sword));
    EXPECT_EQ(User().Diamond(), diamonds + worth);
    EXPECT_EQ(User().Player->offlineHistory.diamondHistory, 0) << "a gift that the server paid is to be told again";
}

}  // namespace
}  // namespace game
