/*
 * Holds the local server to its limits on the size and shape of requests and on what it keeps of
 * them. The fixture registers one account, and each form it builds carries the token from the
 * latest reply that Post read. Requests take one of two ways: Post hands a form straight to the
 * server and reads the envelope, while PostOverHttp and the act id test go through the listener.
 * The server's load figures are read only after the requests that they are meant to judge.
 */
#include <chrono>

#include "engine/base/random.h"
#include "engine/net/http_transfer.h"
#include "engine/storage/codecs.h"
#include "game/gamedata/data_file_list.h"
#include "game/player/user_data_device.h"
#include "game/player/user_data_dungeon.h"
#include "game/player/user_data_player.h"
#include "game/server/reply_reader.h"
#include "localserver/local_server.h"
#include "localserver/receipts.h"
#include "support/engine/engine_test.h"

namespace localserver {
namespace {

using namespace game;
using namespace game::routes;
using namespace std::chrono_literals;

/// Pieces of gear that the shipped tables take as donations.
constexpr const char* kGearDonation = R"({"items":[],"equipItems":[101,10006]})";
constexpr std::size_t kBurst = 100;
constexpr std::size_t kPadding = 900 << 10;

/// The most boxes in each list of an offline history that the server takes, and a generous count for every list that
/// the tables do not bound.
constexpr int kLongList = 10'000;
/// Every id space of the tables lies below this.
constexpr int kLongId = 99'999;

/// What a player could have saved at the most: every collection full, an offline history as long as the server takes,
/// a long run with a battle on, and every number as long as it can be.
engine::Value LargestSave() {
    constexpr int kCards = 90;
    constexpr int kGear = 43;
    constexpr std::int64_t kLongNumber = std::numeric_limits<std::int64_t>::max();
    // The parentheses make `count` copies of the id, where braces would make a vector of just the
    // two numbers. So list(6) is 99999 six times.
    const auto list = [](int count) { return std::vector<int>(count, kLongId); };
    const auto piece = [] {
        auto equipment = std::make_shared<UserDataEquipItem>();
        // Nineteen digits each, the most that a signed 64-bit number can have.
        equipment->createId = equipment->datetime = kLongNumber;
        equipment->id = kLongId;
        return equipment;
    };

    UserDataDevice device;
    device.deviceId = device.id = device.pw = std::string(256, 'd');
    UserDataPlayer player;
    for (int kind = 1; kind <= 6; ++kind)
        player.accounts.push_back({static_cast<RTUserKind>(kind), std::string(256, 'a'), std::string(256, 'n')});
    // Twelve syllables of three bytes each in UTF-8, so 36 bytes of text.
    player.nickname = "가나다라마바사아자차카타";
    player.gameSystem.gettedCardIds = list(2 * kCards);
    player.gameSystem.gettedEquipItems = list(kGear);
    for (int i = 0; i < 16; ++i) player.achievements.push_back(std::make_shared<UserDataAchievement>());
    player.clearedMissionIds = player.playedStoryIds = player.clearedSituationAlrams = list(100);
    player.hasChestBoxes = player.buyChestBoxes = list(kLongList);
    // The lowest int takes 11 characters with its sign, one more than the highest.
    player.offlineHistory = {std::numeric_limits<int>::min(), list(kLongList), list(kLongList), list(kLongList),
                             list(kLongList)};

    UserDataDungeon dungeon;
    for (int i = 0; i < 13; ++i) {
        auto& character = *dungeon.characters.emplace_back(std::make_shared<UserDataCharacter>());
        character.createId = kLongNumber;
        // With 90 cards for each of 13 characters, the save holds 1,170 deck cards.
        for (int card = 0; card < kCards; ++card)
            character.cardDeck.push_back(std::make_shared<UserDataDeckCard>(UserDataDeckCard{card, 99, 99, true}));
        character.cardHandIds = list(10);
        character.equipItemCreateIds.assign(6, kLongNumber);
        for (int effect = 0; effect < 20; ++effect)
            character.battleEffects.push_back(std::make_shared<UserDataBattleEffect>());
        for (int drop = 0; drop < 10; ++drop) {
            character.dropItems.push_back(std::make_shared<UserDataDropItem>());
            character.dropItems.back()->equipItemData = piece();
        }
    }
    for (int item = 0; item < 22; ++item) {
        dungeon.items.push_back(std::make_shared<UserDataItem>());
        dungeon.items.back()->createId = dungeon.items.back()->datetime = kLongNumber;
    }
    for (int count = 0; count < 1000; ++count) dungeon.equipItems.push_back(piece());
    for (int spot = 0; spot < 100; ++spot) {
        dungeon.playingBattleSpots.push_back(std::make_shared<UserDataBattleSpot>());
        dungeon.playingBattleSpots.back()->customDatas = list(6);
    }
    return engine::Value::Map{{UserDataDevice::Name, engine::ToValue(device)},
                              {UserDataPlayer::Name, engine::ToValue(player)},
                              {UserDataDungeon::Name, engine::ToValue(dungeon)}};
}

/// The real server, without the test server's memory of every request, so that what it holds is its own.
class RequestLimitsTest : public testing::Test {
protected:
    // The server is a member, so it is already built when this body runs. This first form goes out
    // with an empty token, and the reply brings the one that later forms carry.
    RequestLimitsTest() {
        token = Post(kRegister.path, R"({"account":{"kind":2,"id":"limits"},"reset":true})").tokenData->token;
    }

    // The token has to stay the second field, because the test of refused shapes lengthens it by
    // its index.
    engine::Form FormOf(std::string_view record) const {
        return {{{"authKey", options.accessKey}, {"token", token}, {"requestData", std::string(record)}}};
    }

    // A body that does not unzip is read as empty text. A token in the reply replaces the kept
    // one, so a form built before this call may carry an older token than one built after it.
    Envelope Post(std::string_view path, const engine::Form& form) {
        Envelope reply = ReadEnvelope(engine::Gunzip(server.Answer({std::string(path), form}).body).value_or(""));
        if (reply.tokenData) token = reply.tokenData->token;
        return reply;
    }
    Envelope Post(std::string_view path, std::string_view record) { return Post(path, FormOf(record)); }

    /// The form, with a field of padding that makes its body exactly `size` bytes.
    static engine::Form PaddedTo(engine::Form form, std::size_t size) {
        form.Add("padding", "");
        // The empty field is added first so that its name and separators are already counted. If
        // the form then encodes to 300 bytes and `size` is 1000, 700 letters fill the gap. `size`
        // must not be below the encoded length, or the unsigned subtraction wraps around.
        form.fields.back().second.assign(size - form.Encode().size(), 'p');
        return form;
    }

    // Only the status is read here, so `token` stays as it was even if the reply brings another.
    int PostOverHttp(std::string_view path, const engine::Form& form) {
        engine::HttpTransfer transfer(server.Address() + std::string(path), form, 30s);
        transfer.Finish();
        return transfer.Response().status;
    }

    // The order of these members matters: the options need the folder's path and the server needs
    // the options. Destruction runs backwards, so the server is gone before its folder is removed.
    engine::TemporaryFolder folder;
    ServerOptions options = ServerOptions::For(engine::ApplicationOptions::Installed(), folder.Path());
    LocalServer server{options};
    std::string token;
};

TEST_F(RequestLimitsTest, EachRouteTakesWhatItsLargestRequestNeedsAndNoMore) {
    // The save file is that JSON gzipped and sealed: as many bytes as the JSON at the very most, and random-looking.
    constexpr std::size_t kSealAndMarker = 64;
    const std::size_t largestSave = engine::WriteJson(LargestSave()).size() + kSealAndMarker;
    engine::Random random(7);
    std::string save(largestSave, '\0');
    // The fixed seed gives the same bytes on each run. Equal bytes would turn into Base64 text of
    // very few different characters, which would not show how much a real save grows when the form
    // is encoded.
    for (char& byte : save) byte = static_cast<char>(random.Next());
    const std::string saveRecord = engine::WriteJson(engine::ToValue(RTSaveUserDataRequest{5, {save}}));
    // The whole encoded form is measured, so what Base64 and the form's encoding add counts too.
    const std::size_t largestLegitimate = FormOf(saveRecord).Encode().size();
    RecordProperty("largestSaveRequest", std::to_string(largestLegitimate));
    // Leaves room for saves to grow: a largest request of 1 MB would need a limit above 8 MB.
    EXPECT_LT(largestLegitimate * 8, kLargestSaveRequest);
    EXPECT_EQ(PostOverHttp(kSave.path, FormOf(saveRecord)), kOk);

    // A body of exactly the limit is taken and one byte more is refused. The save's larger limit
    // is not for every path: the offline history is refused at that size.
    const std::tuple<std::string_view, std::string_view, std::size_t, int> cases[] = {
        {kSave.path, saveRecord, kLargestSaveRequest, kOk},
        {kSave.path, saveRecord, kLargestSaveRequest + 1, kPayloadTooLarge},
        {kSetSocialAccount.path, saveRecord, kLargestSaveRequest + 1, kPayloadTooLarge},
        {kDonation.path, kGearDonation, kLargestRequest, kOk},
        {kDonation.path, kGearDonation, kLargestRequest + 1, kPayloadTooLarge},
        {kOfflineHistory.path, "{}", kLargestSaveRequest, kPayloadTooLarge},
        {kDataDownloadRoute, "{}", kLargestRequest + 1, kPayloadTooLarge},
        {"/kvarn/nowhere", "{}", kLargestSaveRequest, kPayloadTooLarge},
    };
    for (const auto& [path, record, size, status] : cases) {
        EXPECT_EQ(PostOverHttp(path, PaddedTo(FormOf(record), size)), status) << path << " with " << size;
    }
    // A status alone does not show that the save was stored, so it is loaded again and compared
    // byte for byte as Base64.
    EXPECT_EQ(Post(kLoad.path, "null").responseData.At("userdata").AsString(), engine::ToBase64(save));
}

TEST_F(RequestLimitsTest, ABurstOfPaddedRequestsKeepsOnlyDigestsAndRepliesAndIsReadBeforeTheLock) {
    // Inserting at index 1 puts the padding just behind the opening brace, as the first key of the
    // record itself.
    const std::string paddedRecord =
        std::string(kGearDonation).insert(1, R"("padding":")" + std::string(kPadding, 'p') + R"(",)");
    engine::Form last;
    for (std::size_t i = 0; i < kBurst; ++i) {
        // Even rounds pad the form with an extra field and odd rounds pad the record. Round 99 is
        // the final one, so `last` ends up with the padded record. Each form is built after the
        // previous reply, to carry its token.
        last = FormOf(i % 2 ? paddedRecord : kGearDonation);
        if (i % 2 == 0) last = PaddedTo(last, kLargestRequest);
        ASSERT_EQ(Post(kDonation.path, last).errorCode, RTErrorCode::None) << i;
    }
    const ServerLoad load = server.Load();
    RecordProperty("keptBytes", std::to_string(load.keptBytes));
    // Dividing by 1us gives a plain count of whole microseconds. It is only recorded, as a bound
    // on time would depend on the machine.
    RecordProperty("longestHoldMicroseconds", std::to_string(load.longestHold / 1us));
    EXPECT_EQ(load.keptReceipts, Receipts::kKeptPerSignIn);
    // Under 512 bytes for each receipt on average, while a padded record alone has over 900 KiB,
    // so no receipt can hold its request.
    EXPECT_LT(load.keptBytes, load.keptReceipts * 512);
    EXPECT_LT(load.mostTextReadLocked, 256u);

    // What is kept still tells the resend of a request that the player has been paid for.
    const int paid = Post(kCheckAccount.path, R"({"account":{"kind":2,"id":"limits"}})")
                         .responseData.At("playerData")
                         .At("diamondPoint")
                         .AsInt();
    // `last` goes out unchanged, with the token it first had. The resend must succeed, yet leave
    // the points at `paid`.
    const Envelope resent = Post(kDonation.path, last);
    EXPECT_EQ(resent.errorCode, RTErrorCode::None);
    EXPECT_EQ(Post(kCheckAccount.path, R"({"account":{"kind":2,"id":"limits"}})")
                  .responseData.At("playerData")
                  .At("diamondPoint")
                  .AsInt(),
              paid);
}

TEST_F(RequestLimitsTest, AnActsIdComesThroughTheListener) {
    const auto donateOverHttp = [&](std::string_view record) {
        engine::Form form = FormOf(record);
        form.Add(std::string(kActIdField), "over-http");
        engine::HttpTransfer transfer(server.Address() + std::string(kDonation.path), form, 30s);
        transfer.Finish();
        const Envelope reply = ReadEnvelope(engine::Gunzip(transfer.Response().body).value_or(""));
        // This request does not pass through Post, so the new token has to be taken over here for
        // the next form.
        if (reply.tokenData) token = reply.tokenData->token;
        return reply.errorCode;
    };
    EXPECT_EQ(donateOverHttp(kGearDonation), RTErrorCode::None);
    // The same act id with another record is refused. Had the listener dropped the field, this
    // would be just another donation.
    EXPECT_EQ(donateOverHttp(R"({"items":[],"equipItems":[101]})"), RTErrorCode::ResponseError);
}

TEST_F(RequestLimitsTest, ShapesBeyondWhatTheGameSendsAreRefusedBeforeTheLock) {
    // Joins the pieces with commas: "[", "101", 3 and "]" give "[101,101,101]".
    const auto repeated = [](std::string_view head, std::string_view piece, std::size_t count, std::string_view tail) {
        std::string text(head);
        for (std::size_t i = 0; i < count; ++i) text.append(i ? "," : "").append(piece);
        return text.append(tail);
    };
    // The 1,000 pieces that pass are as many as LargestSave puts in `equipItems`. The last case
    // shows that values under a key the donation has no use for count as well.
    const std::pair<std::string, RTErrorCode> cases[] = {
        {repeated(R"({"items":[],"equipItems":[)", "101", kMostRequestValues, "]}"), RTErrorCode::ResponseError},
        {repeated(R"({"items":[],"equipItems":[)", "101", 1000, "]}"), RTErrorCode::None},
        {std::string(100, '[') + std::string(100, ']'), RTErrorCode::ResponseError},
        {repeated(R"({"items":[],"equipItems":[101],"padding":[)", "{}", kMostRequestValues, "]}"),
         RTErrorCode::ResponseError},
    };
    for (const auto& [record, code] : cases) EXPECT_EQ(Post(kDonation.path, record).errorCode, code) << record.size();

    engine::Form longToken = FormOf(kGearDonation);
    // Half the limit keeps the form itself from being too large, so the answer is about the token.
    longToken.fields[1].second.append(kLargestRequest / 2, 'f');
    EXPECT_EQ(Post(kDonation.path, longToken).errorCode, RTErrorCode::TokenError);
    // This is the highest figure so far, so it covers the refused records above as well as the
    // long token.
    EXPECT_LT(server.Load().mostTextReadLocked, 256u);
}

}  // namespace
}  // namespace localserver
