/*
 * Exercises the local server from the outside: a test posts requests through a client and checks
 * the error codes, the answers and what the players' database holds afterwards. The fixture starts
 * with one signed-in player, fixed tables and a fixed clock, and tests then replace tables, move
 * the clock or restart the server to reach the state they need. A client's token is live state,
 * since replies can renew it, so a test that resends a request has to put the earlier token back
 * first. States that no request can produce are written straight into the database file through a
 * second connection.
 */
#include "localserver/local_server.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "engine/storage/codecs.h"
#include "game/battle/formula_system.h"
#include "game/gamedata/data_file_list.h"
#include "localserver/accounts.h"
#include "localserver/database.h"
#include "localserver/ledger.h"
#include "localserver/receipts.h"
#include "localserver/seasons.h"
#include "support/test_server.h"

namespace localserver {
namespace {

using namespace game;
using namespace game::routes;
using enum RTErrorCode;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Optional;

// A whole number of days after the epoch, so midnight in UTC. For the fixture's player, nine hours
// ahead, it is nine in the morning.
constexpr UnixTime kMidnight = 20'000 * kSecondsPerDay;
// The id holds a quote and SQL text, so the tests that sign in with it also show that such an id
// is stored and found like any other.
const ServerDataAccount kPhone{RTUserKind::UniqueId, "phone'; DROP TABLE players; --"};
const ServerDataAccount kSocial{RTUserKind::Facebook, "social", "A Name"};

// Tests share the player `me`, signed in as kPhone with no diamonds and no boxes. A test that
// needs holdings grants them first.
class LocalServerTest : public ServerTest {
protected:
    LocalServerTest() {
        server->SetTime(kMidnight);
        // A buy point costs 100 diamonds, so box 1 costs 300 and box 2 costs 1000. Box 3 has no
        // price and cannot be bought with diamonds, though it can still be given as a reward.
        server->SetTable("GameDataChestBox",
                         R"([{"id":1,"buyPoint":3},{"id":2,"buyPoint":10},{"id":3,"buyPoint":null}])");
        // A login series of two days: the first gives box 3, the second box 1. Being so short, it
        // lets a test reach the repeat on the third paid day.
        server->SetTable("GameDataDailyLoginReward", R"([{"id":1,"chestBoxId":3},{"id":2,"chestBoxId":1}])");
        me.SignIn(kPhone, /*timezone=*/9);
    }

    // Reads the player by account through a new client that has not signed in, so looking leaves
    // the token and the sign-in of `me` as they were. An account without a player would be
    // answered with an error instead.
    ServerDataPlayer Stored(const ServerDataAccount& account = kPhone) {
        return NewClient().Ask<RTUserCheckResultData>(kCheckAccount, RTUserCheckRequestData{account}).playerData;
    }

    // Makes a named player with one score in the season that the server's clock is in. Calls made
    // at the same clock time still rank in call order when scores are equal, so the order of calls
    // matters. The language becomes part of the ranked name, as in "Ann_Korean".
    ServerClient Rival(const std::string& name, float score) {
        ServerClient rival = NewClient();
        rival.SignIn({RTUserKind::Custom, name});
        EXPECT_EQ(rival.Post(kSetNickname, RTSetNicknameRequest{name}), None);
        EXPECT_EQ(rival.Post(kAddScore, RTRankRequest{score, "Korean"}), None);
        return rival;
    }

    // Initialized before the constructor's body runs, which is why the constructor can already
    // sign it in.
    ServerClient me = NewClient();
};

// Goes through the ways of being turned away: no token, an unknown account, an account already
// registered, a token replaced by a later sign-in, and a wrong access key.
TEST_F(LocalServerTest, OnlyTheAccessKeyAndTheLatestTokenGetIn) {
    ServerClient other = NewClient();
    EXPECT_EQ(other.Post(kCheckToken), TokenError);
    EXPECT_EQ(other.Post(kLogin, RTUserLoginRequestData{kSocial}), NotFoundUser);
    EXPECT_EQ(other.Post(kRegister, RTUserRegisterRequestData{kPhone}), SameRegisterUserId);
    EXPECT_EQ(me.Post(kCheckToken), None);

    // A second sign-in on the same account ends the first one. The old token gets its own code, so
    // that a game can tell this from a token the server does not know.
    other.SignIn(kPhone);
    EXPECT_EQ(me.Post(kCheckToken), TokenOtherLogined);
    // The token of `other` is still the latest one, so the changed key alone must cause the
    // refusal.
    other.accessKey += "x";
    EXPECT_EQ(other.Post(kCheckToken), AuthKeyError);
}

// The players' file emptied, or replaced by one that never held this player: the game's start must learn so, and pay
// and load nothing on the word of its old token.
TEST_F(LocalServerTest, AServerThatNoLongerKnowsTheAccountSaysSoAtTheStart) {
    me.Grant(250);
    EXPECT_EQ(me.Post(kSave, RTSaveUserDataRequest{7, {"bytes"}}), None);
    // Removes the player behind the server's back. The restart that follows makes the server begin
    // from the emptied file.
    Database(server.Folder() / "players.db", kSchema).Execute("DELETE FROM players");
    server.Restart();

    ServerClient game = NewClient();
    EXPECT_EQ(game.Post(kLogin, RTUserLoginRequestData{kPhone}), NotFoundUser);
    EXPECT_EQ(game.Post(kCheckAccount, RTUserCheckRequestData{kPhone}), NotFoundUser);
    // With the player gone, the old token is merely unknown: TokenError, not TokenOtherLogined,
    // since no later sign-in replaced it.
    for (const ServerRoute route : {kCheckToken, kLoad, kDailyLogin, kCheckSeason}) {
        EXPECT_EQ(me.Post(route), TokenError) << route.path;
    }
    // No reset is asked for, and none is needed as the account is free again. The new player must
    // start from nothing, without the 250 diamonds or the save of the old one.
    EXPECT_EQ(game.Post(kRegister, RTUserRegisterRequestData{kPhone}), None);
    EXPECT_EQ(Stored().diamondPoint, 0);
    EXPECT_EQ(Stored().savedTicks, 0);
}

TEST_F(LocalServerTest, TablesNeedTheAccountThePasswordAndTheKey) {
    // The order of the fields matters: statusWhenWrong is matched to them by index. The first
    // three are credentials and give kForbidden, while the last names the table and gives
    // kNotFound.
    const engine::Form form{{{"id", "corvel"},
                             {"pw", engine::App().Setting("dataPassword")},
                             {"authKey", me.accessKey},
                             {"key", "GameDataCard"}}};
    const int statusWhenWrong[] = {kForbidden, kForbidden, kForbidden, kNotFound};
    EXPECT_EQ(server->Answer({std::string(kDataDownloadRoute), form}).status, kOk);
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        // Starts from the correct form in each round, so exactly one field is wrong at a time. As
        // a table key, the value is a path to a file that is not a table, and it has to be
        // answered like an unknown name.
        engine::Form wrong = form;
        wrong.fields[i].second = "../players.db";
        EXPECT_EQ(server->Answer({std::string(kDataDownloadRoute), wrong}).status, statusWhenWrong[i]);
    }
}

TEST_F(LocalServerTest, APlayerOutlivesTheServerButNotAReset) {
    // Holdings and save must come back from the database after the restart, with the token of `me`
    // still accepted.
    me.Grant(250, {2});
    EXPECT_EQ(me.Post(kSave, RTSaveUserDataRequest{7, {"bytes"}}), None);
    server.Restart();
    EXPECT_EQ(me.Ask<RTLoadUserDataResult>(kLoad).userdata.bytes, "bytes");
    EXPECT_EQ(Stored().diamondPoint, 250);

    // Without the reset flag, registering a known account gives SameRegisterUserId. With it the
    // account gets a player with no diamonds, save or boxes.
    EXPECT_EQ(me.Post(kRegister, RTUserRegisterRequestData{kPhone, /*reset=*/true}), None);
    EXPECT_EQ(Stored().diamondPoint, 0);
    EXPECT_EQ(Stored().savedTicks, 0);
    // The list must be present and empty; an absent list would fail the match.
    EXPECT_THAT(Stored().hasChestBoxes, Optional(IsEmpty()));
}

// Two servers on one players' file: the one that wrote last would overwrite the other's players.
TEST_F(LocalServerTest, ASecondServerOnOneFolderIsTurnedAwayUntilTheFirstHasEnded) {
    const engine::TemporaryFolder folder;
    // Held in an optional so that the test can end this server at a chosen moment, before the
    // third one starts on the same folder.
    std::optional<LocalServer> first(std::in_place, ServerOptions::For(options, folder.Path()));
    // Caught by hand rather than with a macro, because the message is checked as well as the type.
    try {
        const LocalServer second{ServerOptions::For(options, folder.Path())};
        ADD_FAILURE() << "two servers ran on one folder";
    } catch (const engine::Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("another server is running on"));
    }
    first.reset();
    // The temporary server starts and ends within this statement, so it shows that the first one
    // gave up its hold on the folder.
    EXPECT_NO_THROW(LocalServer{ServerOptions::For(options, folder.Path())});
}

TEST_F(LocalServerTest, AMalformedRequestIsRefusedAndChangesNothing) {
    me.Grant(5000, {1});
    // The whole player is compared as a value tree, so a change to a field that no case names
    // would show as well.
    const engine::Value before = engine::ToValue(Stored());
    // The cases move from broken JSON through wrong types and missing fields to well-formed values
    // out of range. 99999999999 does not fit in 32 bits and 1e99 does not fit in a float, whereas
    // 3.4e38 does fit and has to be refused as a score. Box 99 is not in the table, and box 3 has
    // no price.
    const std::pair<ServerRoute, const char*> cases[] = {
        {kBuyChestBox, "{"},
        {kBuyChestBox, "[1]"},
        {kBuyChestBox, R"({"boxId":"one"})"},
        {kBuyChestBox, R"({"boxId":99})"},
        {kBuyChestBox, R"({"boxId":3})"},
        {kSave, R"({"savedTicks":5,"userdata":"not base64"})"},
        {kSave, R"({"savedTicks":5})"},
        {kDonation, R"({"items":[-4]})"},
        {kOfflineHistory, R"({"diamondHistory":100,"addChestBoxes":"1"})"},
        {kOfflineHistory, R"({"diamondHistory":99999999999})"},
        {kAddScore, R"({"newScore":1e99,"languageCode":"English"})"},
        {kAddScore, R"({"newScore":3.4e38,"languageCode":"English"})"},
        {kAddScore, R"({"newScore":1,"languageCode":"../flag"})"},
        {kTopRanks, R"({"season":2})"},
        {kRegister, R"({"account":{"kind":0,"id":"x"}})"},
        {kSetSocialAccount, R"({"mode":999,"account":{"kind":5,"id":"x"}})"},
    };
    for (const auto& [route, json] : cases) EXPECT_EQ(me.Post(route, json), ResponseError) << json;
    EXPECT_EQ(engine::ToValue(Stored()), before);
}

TEST_F(LocalServerTest, ASocialAccountLeadsToOnePlayerAtATime) {
    // The save travels with the link request, so that the text of the save tells later whose data
    // an answer carries.
    const auto link = [](ServerClient& client, RTSocialMode mode, const char* save) {
        return client.Post(kSetSocialAccount, RTSetSocialAccountRequestData{mode, kSocial, 9, {save}});
    };
    const ServerDataAccount tabletAccount{RTUserKind::UniqueId, "tablet"};
    ServerClient tablet = NewClient();
    tablet.SignIn(tabletAccount);
    me.Grant(100);

    // Setting links a free social account. It becomes the player's second account, after the one
    // used to sign in, and the same request from the tablet is refused because the account is
    // taken.
    EXPECT_EQ(link(me, RTSocialMode::Setting, "phone's"), None);
    EXPECT_EQ(Stored().accounts.at(1).displayName, "A Name");
    EXPECT_EQ(link(tablet, RTSocialMode::Setting, "tablet's"), SameRegisterUserId);

    // UseServer settles the conflict in favour of the player already linked: the tablet is handed
    // the phone's save.
    EXPECT_EQ(link(tablet, RTSocialMode::UseServer, "tablet's"), None);
    EXPECT_EQ(engine::FromValue<RTSetSocialAccountResultData>(tablet.result).playerData.userdata.bytes, "phone's");

    tablet.SignIn(tabletAccount);
    // UseMyData settles it the other way. The social account now leads to the tablet's player, who
    // has no diamonds, while the phone's player keeps its 100 and loses only the link.
    EXPECT_EQ(link(tablet, RTSocialMode::UseMyData, "tablet's"), None);
    EXPECT_EQ(Stored(kSocial).diamondPoint, 0);
    EXPECT_EQ(Stored().diamondPoint, 100);
    EXPECT_FALSE(Stored().IsSocialLogined());
}

TEST_F(LocalServerTest, NicknamesAreCheckedAndUnique) {
    Rival("Taken", 1);
    // Run in order by one player, so an accepted name replaces the one before. Twelve characters
    // pass and thirteen do not, counted as characters: the Korean name has 12 but takes 36 bytes
    // in UTF-8. Refused too are control and invisible characters, direction marks, malformed UTF-8
    // and a leading combining mark. Names that merely look like "Taken", by case, Cyrillic letters
    // or full width, count as duplicates. "True_Hero" appears twice because a player may take
    // their own name again, and a visible accent makes a different name.
    const std::pair<const char*, RTErrorCode> cases[] = {
        {"", NicknameEmpty},
        {"ab", UnavailableUserName},
        {"thirteenchars", UnavailableUserName},
        {"<b>bold", UnavailableUserName},
        {"ab\u3164", UnavailableUserName},
        {"ab\001cd", UnavailableUserName},
        {"abc\x7F", UnavailableUserName},
        {"ab\u0085cd", UnavailableUserName},
        {"ab\u202Edcba", UnavailableUserName},
        {"\u2067abc", UnavailableUserName},
        {"abc\xFF\xC3", UnavailableUserName},
        {"ab\300\257cd", UnavailableUserName},
        {"ab\xED\xA0\x80", UnavailableUserName},
        {"abc\xE2\x80", UnavailableUserName},
        {"Taken\u2060", UnavailableUserName},
        {"ab\u00A0cd", UnavailableUserName},
        {"ab\u2009cd", UnavailableUserName},
        {"ab\u2028cd", UnavailableUserName},
        {"ab\u200Dcd", UnavailableUserName},
        {"ab\uE000cd", UnavailableUserName},
        {"\u115F\u1160\uFFA0", UnavailableUserName},
        {"ab\uFE0Fcd", UnavailableUserName},
        {"\u0301abc", UnavailableUserName},
        {"tAKEN", NicknameReduplication},
        {"\u0422\u0430k\u0435n", NicknameReduplication},
        {"\uFF34aken", NicknameReduplication},
        {"가나다라마바사아자차카타", None},
        {"True_Hero", None},
        {"True_Hero", None},
        {"Ta\u0301ken", None},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(me.Post(kSetNickname, RTSetNicknameRequest{name}), code) << name;
    EXPECT_EQ(Stored().nickname, "Ta\u0301ken");
    // The look of a name that an earlier server took counts from the next start on.
    {
        // Puts the file in the state of a server that stored names without their skeletons. The
        // inner scope closes this connection before the restart.
        Database players(server.Folder() / "players.db", kSchema);
        players.Execute("UPDATE players SET nickname = 'Older' WHERE nickname = 'Taken'");
        players.Execute("DELETE FROM nickname_skeletons");
    }
    server.Restart();
    // The first letter is a Cyrillic one that looks like the Latin O. It can collide with "Older"
    // only if the start filled in the skeletons that were deleted.
    EXPECT_EQ(me.Post(kSetNickname, RTSetNicknameRequest{"\u041Elder"}), NicknameReduplication);
}

// Starting from 1299 diamonds and one box 2, the first purchase uses up that box and costs
// nothing. Box 1 then costs 300, leaving 999, which is one short of the 1000 for another box 2. A
// second box 1 leaves 699.
TEST_F(LocalServerTest, BoxesArePaidInKindBeforeDiamondsAndRefundedInKind) {
    me.Grant(1299, {2});
    const auto buy = [&](int box) { return me.Ask<RTBuyChestBoxResult>(kBuyChestBox, RTBuyChestBoxRequest{box}); };
    EXPECT_EQ(buy(2).diamondPoint, 1299);
    EXPECT_EQ(buy(1).diamondPoint, 999);
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{2}), NoMoney);
    EXPECT_THAT(buy(1), FieldsAre(699, Optional(IsEmpty()), Optional(ElementsAre(2, 1, 1))));

    // Cancelling a box that was not bought is refused. Cancelling box 1 returns it as a held box
    // rather than as 300 diamonds, even though diamonds paid for it.
    EXPECT_EQ(me.Post(kCancelChestBox, RTBuyChestBoxCancelRequest{3}), NoMoney);
    EXPECT_THAT(me.Ask<RTBuyChestBoxCancelResult>(kCancelChestBox, RTBuyChestBoxCancelRequest{1}),
                FieldsAre(Optional(ElementsAre(1)), Optional(ElementsAre(2, 1))));
    // Using the boxes returns what was on the bought shelf and empties it; the diamonds stay at
    // 699.
    EXPECT_THAT(me.Ask<RTBuyChestBoxUseResult>(kUseChestBoxes).buyChestBoxes, ElementsAre(2, 1));
    EXPECT_THAT(Stored().buyChestBoxes, Optional(IsEmpty()));
    EXPECT_EQ(Stored().diamondPoint, 699);
}

TEST_F(LocalServerTest, ClaimsDonationsAndContinuesFollowTheTables) {
    // Achievement 1 pays 300 diamonds, which shows in the answer to the second claim, and
    // achievement 2 pays boxes 3 and 1.
    server->SetTable("GameDataAchievement", R"([{"id":1,"reward":{"kind":2,"value":[1,2]}},
                                                {"id":2,"reward":{"kind":1001,"value":[3,1]}}])");
    server->SetTable("GameDataItem", R"([{"id":12,"price":{"donation":5}},{"id":13,"price":{"donation":null}}])");
    server->SetTable("GameDataVornStone", R"([{"id":10006,"price":{"donation":90}}])");
    server->SetTable("GameDataSystem", R"([{"id":1,"battle":{"continueDiamond":4}}])");

    EXPECT_EQ(me.Post(kClearAchievement, RTClearAchievementRequest{1}), None);
    EXPECT_EQ(me.Post(kClearAchievement, RTClearAchievementRequest{1}), SameAchievementId);
    EXPECT_THAT(me.Ask<RTClearAchievementResult>(kClearAchievement, RTClearAchievementRequest{2}),
                FieldsAre(300, Optional(ElementsAre(3, 1))));
    EXPECT_EQ(me.Post(kContinue), NoMoney);
    // Three of item 12 at 5 each and the stone at 90 make 105; item 13 has no donation price and
    // adds nothing. With the 300 from before that is 405, enough for a continue at 4 points, or
    // 400 diamonds, and 5 are left.
    EXPECT_EQ(me.Ask<RTDonationResult>(kDonation, RTDonationReqeust{{12, 12, 12, 13}, {10006}}).getDiamondCount, 105);
    EXPECT_EQ(me.Post(kContinue), None);
    EXPECT_EQ(Stored().diamondPoint, 5);
}

TEST_F(LocalServerTest, TheShippedTablesGiveEveryRuleSomethingToWorkWith) {
    // The restart drops the tables that the fixture set, so the rest runs on those the game ships
    // with.
    server.Restart();
    // NoMoney rather than ResponseError shows that the shipped table does hold a price for
    // continuing.
    EXPECT_EQ(me.Post(kContinue), NoMoney);
    EXPECT_EQ(me.Ask<RTGoddessGiftResult>(kGoddessGift).itemIds.size(), 3u);
    EXPECT_GT(me.Ask<RTDonationResult>(kDonation, RTDonationReqeust{{}, {101, 10006}}).getDiamondCount, 0);
    const int before = Stored().diamondPoint;
    EXPECT_GT(me.Ask<RTClearAchievementResult>(kClearAchievement, RTClearAchievementRequest{1}).diamondPoint, before);
    EXPECT_EQ(me.Ask<RTDailyLoginRewardResult>(kDailyLogin).newLoginCount, 1);
}

// Additions are applied before removals: the held boxes go from 1 to 1, 2, 3 and then lose 2 and
// 1, leaving 3. The second 1 to remove is no longer there and is passed over. Spending 500 with
// only 100 in hand stops at zero instead of going negative or failing.
TEST_F(LocalServerTest, AnOfflineHistoryMaySpendWhatItEarned) {
    me.Grant(100, {1});
    const RTOfflineHistoryReqeust history{.diamondHistory = -500,
                                          .addChestBoxes = {2, 3},
                                          .removeChestBoxes = {2, 1, 1},
                                          .addBuyChestBoxes = {2, 1},
                                          .removeBuyChestBoxes = {2}};
    EXPECT_THAT(me.Ask<RTOfflineHistoryResult>(kOfflineHistory, history),
                FieldsAre(0, Optional(ElementsAre(3)), Optional(ElementsAre(1))));
}

// A history sent again without an act id counts once within a sign-in, so the second answer still
// says 300. After a new sign-in the same content is taken as new and the total is 600.
TEST_F(LocalServerTest, AResentHistoryCountsOncePerSignIn) {
    const RTOfflineHistoryReqeust history{.diamondHistory = 300, .addChestBoxes = {2}};
    EXPECT_EQ(me.Post(kOfflineHistory, history), None);
    EXPECT_THAT(me.Ask<RTOfflineHistoryResult>(kOfflineHistory, history),
                FieldsAre(300, Optional(ElementsAre(2)), Optional(IsEmpty())));
    me.SignIn(kPhone);
    EXPECT_EQ(me.Ask<RTOfflineHistoryResult>(kOfflineHistory, history).diamondPoint, 600);
}

TEST_F(LocalServerTest, LoginDaysTurnAtThePlayersMidnightAndTheSeriesRepeats) {
    // At nine hours ahead of UTC, the player's next midnight comes 15 hours after kMidnight.
    constexpr UnixTime kLocalMidnight = kMidnight + 15 * kSecondsPerHour;
    // A zero means no reward. One second before local midnight is still the first day, and UTC's
    // next midnight is still the second. Setting the clock back pays nothing. Nine days later the
    // series of two starts over at day 1, so the boxes come to 3, 1, 3.
    const std::pair<UnixTime, int> logins[] = {{kMidnight, 1},      {kLocalMidnight - 1, 0},
                                               {kLocalMidnight, 2}, {kMidnight + kSecondsPerDay, 0},
                                               {kMidnight, 0},      {kMidnight + 9 * kSecondsPerDay, 1}};
    for (const auto& [time, day] : logins) {
        server->SetTime(time);
        EXPECT_EQ(me.Ask<RTDailyLoginRewardResult>(kDailyLogin).newLoginCount, day) << time - kMidnight;
    }
    EXPECT_THAT(Stored().hasChestBoxes, Optional(ElementsAre(3, 1, 3)));
}

TEST_F(LocalServerTest, TheRankingKeepsBestScoresAndTheEarlierOfTwoEqualOnes) {
    Rival("Ann", 300);
    Rival("Bob_", 200);
    // A player marked as a test bot is left out of the ranking. Otherwise its 900 would be first
    // in the checks below.
    EXPECT_EQ(Rival("Bot", 900).Post(kSetTestbot), None);
    const auto add = [&](float score) { return me.Ask<RTRankResult>(kAddScore, RTRankRequest{score, "English"}); };

    // Ann reached 300 earlier, so the equal score comes second and she is named as the one ahead.
    // The 100 that follows is ranked for itself, third behind Bob_, but does not replace the
    // player's best.
    EXPECT_THAT(add(300), FieldsAre(2, Optional(FieldsAre(1, "Ann_Korean", 300)), true));
    EXPECT_THAT(add(100), FieldsAre(3, Optional(FieldsAre(2, "Bob__Korean", 200)), false));
    const auto top = me.Ask<RTTopRankResult>(kTopRanks, RTTopRankRequest{0, 1});
    // One entry was asked for, and the player's own place is added although it lies outside it,
    // still with the 300. A player without a nickname is shown as Wanderer.
    EXPECT_THAT(top, FieldsAre(1, ElementsAre(FieldsAre(1, "Ann_Korean", 300)),
                               Optional(FieldsAre(2, "Wanderer_English", 300)), kMidnight, kMidnight + kSeasonLength));
    // With the first place reached there is nobody ahead, so that field is empty.
    EXPECT_THAT(add(300.5), FieldsAre(1, testing::Eq(std::nullopt), true));
}

TEST_F(LocalServerTest, AFinishedSeasonPaysByRankOnce) {
    // The null endRank leaves the second range open, so it covers rank 2 and all ranks after it.
    server->SetTable("GameDataSeasonReward", R"([{"id":1,"startRank":1,"endRank":1,"rewards":[2,2]},
                                                 {"id":2,"startRank":2,"endRank":null,"rewards":[1]}])");
    ServerClient winner = Rival("Ann", 300);
    me.Post(kAddScore, RTRankRequest{200, "English"});
    const auto check = [](ServerClient& client) { return client.Ask<RTCheckSeasonResult>(kCheckSeason).seasonDatas; };
    // The last second of the first season: the standing is reported, but without a reward, because
    // the season is still running.
    server->SetTime(kMidnight + kSeasonLength - 1);
    EXPECT_THAT(check(me), ElementsAre(FieldsAre(1, 2, std::nullopt)));

    // Two season lengths on, the third season is running and nobody scored in the second. The
    // winner hears only of the first, while `me` also gets the standing of the third for the 50
    // just added. A further check by the winner finds nothing left to pay.
    server->SetTime(kMidnight + 2 * kSeasonLength);
    me.Post(kAddScore, RTRankRequest{50, "English"});
    EXPECT_THAT(check(winner), ElementsAre(FieldsAre(1, 1, Optional(ElementsAre(2, 2)))));
    EXPECT_THAT(check(me), ElementsAre(FieldsAre(1, 2, Optional(ElementsAre(1))), FieldsAre(3, 1, std::nullopt)));
    EXPECT_THAT(check(winner), IsEmpty());
    EXPECT_THAT(Stored().hasChestBoxes, Optional(ElementsAre(1)));
    // Two entries can only come from the first season: the second has no scores and the third has
    // one.
    EXPECT_EQ(me.Ask<RTTopRankResult>(kTopRanks, RTTopRankRequest{1, 10}).topRankDatas.size(), 2u);
}

TEST_F(LocalServerTest, ASeasonPaidStaysPaidWhateverScoreComesAfter) {
    server->SetTable("GameDataSeasonReward", R"([{"id":1,"startRank":1,"endRank":null,"rewards":[2]}])");
    Rival("Ann", 300);
    me.Post(kAddScore, RTRankRequest{200, "English"});
    const auto check = [&] { return me.Ask<RTCheckSeasonResult>(kCheckSeason).seasonDatas; };
    server->SetTime(kMidnight + kSeasonLength);
    EXPECT_THAT(check(), ElementsAre(FieldsAre(1, 2, Optional(ElementsAre(2)))));

    // The device's clock set back a day, into the season just paid.
    server->SetTime(kMidnight + kSeasonLength - kSecondsPerDay);
    // The season is open again by the clock, so a better score is still taken, and the check
    // reports the standing without a reward.
    EXPECT_TRUE(me.Ask<RTRankResult>(kAddScore, RTRankRequest{300, "English"}).isNewRecord);
    EXPECT_THAT(check(), ElementsAre(FieldsAre(1, 2, std::nullopt)));
    server->SetTime(kMidnight + kSeasonLength);
    // Once the clock is past the end again, the payment already made must still count, although
    // the score has changed since. The player holds one box 2, not two.
    EXPECT_THAT(check(), IsEmpty());
    EXPECT_THAT(Stored().hasChestBoxes, Optional(ElementsAre(2)));
    // Ann reached 300 first, and stays ahead.
    EXPECT_THAT(me.Ask<RTTopRankResult>(kTopRanks, RTTopRankRequest{1, 10}).topRankDatas,
                ElementsAre(FieldsAre(1, "Ann_Korean", 300), FieldsAre(2, "Wanderer_English", 300)));
}

TEST_F(LocalServerTest, TheLedgerHoldsWhatEachCommittedRequestChangedAndNoSecret) {
    me.Grant(1500, {1});
    const std::filesystem::path file = server.Folder() / "ledger.jsonl";
    // What the server makes must not hang on the mask of whoever started it.
    const mode_t mask = ::umask(0);
    server.KeepLedger(file);
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Clock and tables are set again here because turning the ledger on discards the earlier
    // settings.
    server->SetTime(kMidnight);
    server->SetTable("GameDataChestBox", R"([{"id":2,"buyPoint":10}])");
    server->SetTable("GameDataSystem", R"([{"id":1,"battle":{"continueDiamond":5}}])");
    // Of the requests from here on, four are written down: this purchase, the continue, the login
    // and the save. The purchase of the unknown box 99 is refused and must leave no line.
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{2}), None);
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{99}), ResponseError);
    EXPECT_EQ(me.Post(kContinue), None);
    me.SignIn(kPhone);
    EXPECT_EQ(me.Post(kSave, RTSaveUserDataRequest{5, {"twelve bytes"}}), None);

    std::ifstream ledger(file);
    std::vector<engine::Value> lines;
    for (std::string line; std::getline(ledger, line);) {
        // Only the start of the token is searched for, so a line that held it with another ending
        // would be found too.
        EXPECT_THAT(line, testing::Not(testing::HasSubstr(me.token.substr(0, 24)))) << "a token in the ledger";
        EXPECT_THAT(line, testing::Not(testing::HasSubstr(kPhone.id))) << "an account's id in the ledger";
        lines.push_back(engine::ParseJson(line));
    }
    ASSERT_EQ(lines.size(), 4u);
    const auto holdings = [](const engine::Value& value) { return engine::FromValue<Holdings>(value); };
    EXPECT_EQ(lines[0].At("route").AsString(), kBuyChestBox.path);
    EXPECT_EQ(lines[0].At("time").AsInt(), kMidnight);
    // The purchase takes 1000 from 1500 and adds box 2 to the bought shelf; the held box 1 is
    // untouched. The continue then spends the remaining 500.
    EXPECT_EQ(holdings(lines[0].At("before")), (Holdings{1500, {1}, {}}));
    EXPECT_EQ(holdings(lines[0].At("after")), (Holdings{500, {1}, {2}}));
    EXPECT_EQ(lines[0].At("request").At("boxId").AsInt(), 2);
    EXPECT_EQ(lines[0].At("answer").At("responseData").At("diamondPoint").AsInt(), 500);
    EXPECT_EQ(lines[1].At("route").AsString(), kContinue.path);
    EXPECT_EQ(holdings(lines[1].At("after")).diamondPoint, 0);
    EXPECT_EQ(lines[2].At("route").AsString(), kLogin.path);
    // The login's answer is written without its token data, and its account without the id: the
    // kind alone remains to be checked.
    EXPECT_EQ(lines[2].At("answer").Find("tokenData"), nullptr);
    EXPECT_EQ(lines[2].At("request").At("account").At("kind").AsInt(), static_cast<int>(kPhone.kind));
    EXPECT_EQ(holdings(lines[2].At("before")), holdings(lines[2].At("after")));
    // The save is recorded by the length of its base64 text, not its content: twelve bytes make 16
    // characters.
    EXPECT_EQ(lines[3].At("request").At("userdata").AsInt(), std::ssize(engine::ToBase64("twelve bytes")));
}

TEST_F(LocalServerTest, ThePlayersFileIsForItsOwnerAlone) {
    using std::filesystem::perms;
    const engine::TemporaryFolder folder;
    // Neither folder exists yet, so the server has to make both, and both are checked for their
    // permissions.
    const std::filesystem::path fresh = folder.Path() / "made" / "here";
    const std::filesystem::path earlier = folder.Path() / "earlier";
    std::filesystem::create_directories(earlier);
    // These files exist beforehand and can be read by others, so the server has to narrow
    // permissions and not merely create files with the right ones.
    for (const char* name : {"players.db", "players.db-wal"}) {
        std::ofstream(earlier / name).flush();
        std::filesystem::permissions(earlier / name, perms::group_read | perms::others_read,
                                     std::filesystem::perm_options::add);
    }
    // SQLite keeps the -wal and -shm files beside the database while it is open in WAL mode. They
    // hold or index the players' data as well, so they are checked too.
    const auto filesIn = [](const std::filesystem::path& data) {
        return std::vector{data / "players.db", data / "players.db-wal", data / "players.db-shm"};
    };
    const std::pair<std::filesystem::path, std::vector<std::filesystem::path>> cases[] = {
        {fresh, {fresh, fresh.parent_path()}},
        {earlier, {}},
    };

    // What the server makes must not hang on the mask of whoever started it.
    const mode_t mask = ::umask(0);
    // Copies the pair, because the list of paths is extended below. For the earlier folder it
    // begins empty, since the test itself made that folder.
    for (auto [data, kept] : cases) {
        // Hides the fixture's server of the same name. It has to live until the checks are done,
        // as SQLite normally removes the side files when the last connection closes.
        LocalServer server(ServerOptions::For(options, data));
        const engine::Form form{{{"authKey", me.accessKey}, {"requestData", R"({"account":{"kind":2,"id":"x"}})"}}};
        // Registering makes the server write. A file that is missing would fail the check below,
        // because its permissions are reported as perms::unknown, which has all these bits set.
        EXPECT_EQ(server.Answer({std::string(kRegister.path), form}).status, kOk);
        std::ranges::copy(filesIn(data), std::back_inserter(kept));
        for (const auto& path : kept) {
            EXPECT_EQ(std::filesystem::status(path).permissions() & (perms::group_all | perms::others_all), perms::none)
                << path;
        }
    }
    ::umask(mask);
}

TEST_F(LocalServerTest, ALedgerThatAnEarlierServerLeftOpenIsClosedToOthers) {
    const std::filesystem::path file = server.Folder() / "ledger.jsonl";
    std::ofstream(file) << "{}\n";
    std::filesystem::permissions(file, std::filesystem::perms::all);
    server.KeepLedger(file);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Nothing is on the shelf to use, yet the request succeeds and so gets its line. It has to
    // come after the "{}" that was there: an existing ledger is continued, not overwritten.
    EXPECT_EQ(me.Post(kUseChestBoxes), None);
    std::ifstream ledger(file);
    std::string first;
    std::string second;
    std::getline(ledger, first);
    std::getline(ledger, second);
    EXPECT_EQ(first, "{}");
    EXPECT_THAT(second, testing::HasSubstr(kUseChestBoxes.path));
}

TEST_F(LocalServerTest, OnlySocialAccountsAreLinked) {
    me.Grant(100);
    ServerClient other = NewClient();
    other.SignIn({RTUserKind::UniqueId, "other"});
    const ServerDataAccount others[] = {kPhone, {RTUserKind::Email, "mail"}, {RTUserKind::Custom, "bot"}};
    // These accounts need players of their own, so that the refusals below concern existing
    // accounts, just as with kPhone.
    NewClient().SignIn(others[1]);
    NewClient().SignIn(others[2]);
    for (const ServerDataAccount& account : others) {
        for (const RTSocialMode mode : {RTSocialMode::Setting, RTSocialMode::UseServer, RTSocialMode::UseMyData}) {
            EXPECT_EQ(other.Post(kSetSocialAccount, RTSetSocialAccountRequestData{mode, account, 9, {"other's"}}),
                      ResponseError)
                << account.id << " " << static_cast<int>(mode);
        }
    }
    // The refused requests must not have ended the sign-in of `me`, touched its diamonds or added
    // an account to the mail player.
    EXPECT_EQ(me.Post(kCheckToken), None);
    EXPECT_EQ(Stored().diamondPoint, 100);
    EXPECT_EQ(Stored({RTUserKind::Email, "mail"}).accounts.size(), 1u);
    // The same client can link a social account, so the refusals above were due to the kind of
    // account.
    EXPECT_EQ(other.Post(kSetSocialAccount, RTSetSocialAccountRequestData{RTSocialMode::Setting, kSocial, 9, {"x"}}),
              None);
}

TEST_F(LocalServerTest, ANameThatAnEarlierServerTookIsRankedAsNoName) {
    Rival("Ann", 300);
    me.Post(kAddScore, RTRankRequest{200, "English"});
    // Only `me` has no nickname, so only that row changes. The server is not restarted, so the
    // name must be judged when the ranking is read, not just at the start.
    Database(server.Folder() / "players.db", kSchema)
        .Execute("UPDATE players SET nickname = ? WHERE nickname IS NULL", "\u202Enuf\x01");
    const auto top = me.Ask<RTTopRankResult>(kTopRanks, RTTopRankRequest{0, 10});
    EXPECT_THAT(top.topRankDatas, ElementsAre(FieldsAre(1, "Ann_Korean", 300), FieldsAre(2, "Wanderer_English", 200)));
}

TEST_F(LocalServerTest, NoScoreBeatsTheDeepestLevelInNoTime) {
    // Two and three spot groups make five, and the highest level whose score is accepted is 6.
    server->SetTable("GameDataDungeon", R"([{"id":1,"spotGroupIds":[1,2]},{"id":2,"spotGroupIds":[3,4,5]}])");
    const float best = FormulaSystem::CalcScore(6, 0);
    // The best score itself is still allowed, and the very next float above it is not. Level 7 is
    // refused even with a long time.
    const std::pair<float, RTErrorCode> cases[] = {
        {FormulaSystem::CalcScore(6, 0.5f), None},
        {best, None},
        {std::nextafter(best, INFINITY), ResponseError},
        {FormulaSystem::CalcScore(7, 9999), ResponseError},
        {3.4e38f, ResponseError},
    };
    for (const auto& [score, code] : cases) {
        EXPECT_EQ(me.Post(kAddScore, RTRankRequest{score, "English"}), code) << score;
    }
    EXPECT_THAT(me.Ask<RTTopRankResult>(kTopRanks, RTTopRankRequest{0, 10}).topRankDatas,
                ElementsAre(FieldsAre(1, "Wanderer_English", best)));
}

TEST_F(LocalServerTest, AHistoryIsTakenWithoutTheBoxesThatTheTablesLack) {
    me.Grant(100, {1});
    // Boxes 98 and 99 are not in the table and are skipped, while the rest of the history counts:
    // 100 + 300 diamonds, held box 1 replaced by 2, and box 3 on the bought shelf. Sending it
    // twice must give the same answer.
    const RTOfflineHistoryReqeust history{.diamondHistory = 300,
                                          .addChestBoxes = {2, 99},
                                          .removeChestBoxes = {99, 1},
                                          .addBuyChestBoxes = {98, 3},
                                          .removeBuyChestBoxes = {98}};
    for (int send = 0; send < 2; ++send) {
        EXPECT_THAT(me.Ask<RTOfflineHistoryResult>(kOfflineHistory, history),
                    FieldsAre(400, Optional(ElementsAre(2)), Optional(ElementsAre(3))));
    }
    EXPECT_EQ(Stored().diamondPoint, 400);
}

TEST_F(LocalServerTest, NoRequestScansAWholeTableAndAShelfHasACap) {
    server->SetTable("GameDataAchievement", R"([{"id":1,"reward":{"kind":1001,"value":[1]}}])");
    const std::vector<int> full(kMostBoxesPerShelf, 1);
    const RTOfflineHistoryReqeust fill{.addChestBoxes = full, .addBuyChestBoxes = full};
    // The rivals fill both shelves, so that the boxes of all players together far exceed the two
    // shelves that the limit at the end allows for one request.
    for (int rival = 0; rival < 6; ++rival) {
        ServerClient other = NewClient();
        other.SignIn({RTUserKind::Custom, "rival" + std::to_string(rival)});
        EXPECT_EQ(other.Post(kOfflineHistory, fill), None);
    }
    EXPECT_EQ(me.Post(kOfflineHistory, fill), None);
    // The new sign-in makes the same history count again, so this one meets shelves that are
    // already full. They must stay at the cap and the request must still succeed.
    me.SignIn(kPhone);
    EXPECT_EQ(me.Post(kOfflineHistory, fill), None);
    EXPECT_EQ(Stored().hasChestBoxes->size(), full.size());
    EXPECT_EQ(Stored().buyChestBoxes->size(), full.size());
    // A full shelf takes nothing that would be lost on the way to it.
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{1}), ResponseError);
    // The claim succeeds although the held shelf has no room for its box.
    EXPECT_EQ(me.Post(kClearAchievement, RTClearAchievementRequest{1}), None);
    EXPECT_EQ(me.Post(kUseChestBoxes), None);
    // The player has no diamonds, so this purchase is paid with a held box 1. It works now only
    // because using the boxes emptied the bought shelf.
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{1}), None);
    EXPECT_EQ(me.Post(kCancelChestBox, RTBuyChestBoxCancelRequest{1}), None);

    // Removes one full shelf's worth. That nothing remains shows that the claim and the cancelled
    // purchase did not push the held shelf past its cap.
    const RTOfflineHistoryReqeust spend{.removeChestBoxes = full, .removeBuyChestBoxes = {1}};
    EXPECT_THAT(me.Ask<RTOfflineHistoryResult>(kOfflineHistory, spend),
                FieldsAre(0, Optional(IsEmpty()), Optional(IsEmpty())));
    EXPECT_EQ(me.Post(kDailyLogin), None);
    EXPECT_EQ(me.Post(kCheckToken), None);
    EXPECT_EQ(NewClient().Post(kCheckAccount, RTUserCheckRequestData{kPhone}), None);
    EXPECT_EQ(NewClient().Post(kRegister, RTUserRegisterRequestData{{RTUserKind::Custom, "rival0"}, true}), None);
    // What a request steps over is its own player's rows at most, not the table's.
    EXPECT_LE(server->Load().mostRowsScanned, 2 * kMostBoxesPerShelf);
}

TEST_F(LocalServerTest, AResendIsAnsweredFromItsReceiptWhateverCameBetween) {
    // Boxes of a long id make replies that list a shelf long.
    constexpr int kLongId = 2'000'000'000;
    const auto setTables = [&] {
        server->SetTable("GameDataChestBox", R"([{"id":1,"buyPoint":3},{"id":2,"buyPoint":10},{"id":2000000000}])");
    };
    setTables();
    // Two places are left free for the two purchases that `other` makes later, which fill its
    // bought shelf exactly to the cap. The long box has no price, so it is paid from the held
    // ones.
    const std::vector<int> longIds(kMostBoxesPerShelf - 2, kLongId);
    me.Grant(100000, longIds);
    ServerClient other = NewClient();
    other.SignIn({RTUserKind::Custom, "other"});
    EXPECT_EQ(
        other.Post(kOfflineHistory, RTOfflineHistoryReqeust{.addChestBoxes = longIds, .addBuyChestBoxes = longIds}),
        None);
    const std::function<void()> between[] = {
        [&] {
            server.Restart();
            setTables();
        },
        [&] {
            for (int i = 0; i < 100; ++i) EXPECT_EQ(other.Post(kDonation, RTDonationReqeust{}), None);
        },
        // Replies of some 200 KB each.
        [&] {
            for (int i = 0; i < 2; ++i) EXPECT_EQ(other.Post(kBuyChestBox, RTBuyChestBoxRequest{kLongId}), None);
        },
    };
    for (const auto& disturb : between) {
        // The token that the request went out with identifies a resend. The reply replaces it, so
        // it has to be kept here and put back afterwards.
        const std::string sent = me.token;
        const auto bought = engine::ToValue(me.Ask<RTBuyChestBoxResult>(kBuyChestBox, RTBuyChestBoxRequest{2}));
        const std::string renewed = me.token;
        disturb();
        me.token = sent;
        // The resend must give the same answer and the same renewed token as the first time, and
        // the stored diamonds show that the 1000 were taken once.
        EXPECT_EQ(engine::ToValue(me.Ask<RTBuyChestBoxResult>(kBuyChestBox, RTBuyChestBoxRequest{2})), bought);
        EXPECT_EQ(me.token, renewed);
        EXPECT_EQ(engine::Value(Stored().diamondPoint), bought.At("diamondPoint"));
    }

    // A serial that was never given out, or whose receipts are gone, is refused, not carried out.
    const std::string first = me.token;
    // Runs one request more than the number of receipts kept, which pushes out the one that
    // belongs to the token in `first`.
    for (std::size_t i = 0; i <= Receipts::kKeptPerSignIn; ++i) EXPECT_EQ(me.Post(kUseChestBoxes), None);
    const std::string latest = me.token;
    const int diamonds = Stored().diamondPoint;
    // The second token joins the current sign-in to a serial that was not issued. Both are refused
    // without spending anything, and the latest token goes on working.
    for (const std::string& token : {first, latest.substr(0, latest.find('.')) + ".0123456789abcdef"}) {
        me.token = token;
        EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{2}), TokenError);
    }
    EXPECT_EQ(Stored().diamondPoint, diamonds);
    me.token = latest;
    EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{2}), None);
}

// The device resends an act whose answer it did not hear under the act's id, from whatever sign-in it then holds.
TEST_F(LocalServerTest, AnActIsCarriedOutOnceWhateverSignInOrRestartItsResendComesUnder) {
    const auto setTables = [&] {
        server->SetTable("GameDataChestBox", R"([{"id":1,"buyPoint":3},{"id":2,"buyPoint":10}])");
        server->SetTable("GameDataDailyLoginReward", R"([{"id":1,"chestBoxId":1}])");
        server->SetTable("GameDataAchievement", R"([{"id":1,"reward":{"kind":2,"value":[1,2]}}])");
        server->SetTable("GameDataItem", R"([{"id":12,"price":{"donation":5}}])");
        server->SetTable("GameDataSystem", R"([{"id":1,"battle":{"continueDiamond":4}}])");
    };
    setTables();
    me.Grant(10000);
    // The acts that pay or spend, in an order where later ones build on earlier ones: box 2 is
    // bought before it is cancelled, and box 1 before the shelf is used.
    const std::pair<ServerRoute, std::optional<std::string>> acts[] = {
        {kDonation, R"({"items":[12,12],"equipItems":[]})"},
        {kClearAchievement, R"({"achievementId":1})"},
        {kBuyChestBox, R"({"boxId":2})"},
        {kCancelChestBox, R"({"boxId":2})"},
        {kBuyChestBox, R"({"boxId":1})"},
        {kUseChestBoxes, std::nullopt},
        {kContinue, std::nullopt},
        {kDailyLogin, std::nullopt},
        {kOfflineHistory, R"({"diamondHistory":300,"addChestBoxes":[1]})"},
    };
    // What may lie between an act and its resend: a new sign-in, a restart, or both. Tables are
    // set again after a restart because it drops them.
    const std::function<void()> between[] = {
        [&] { me.SignIn(kPhone); },
        [&] {
            server.Restart();
            setTables();
        },
        [&] {
            server.Restart();
            setTables();
            me.SignIn(kPhone);
        },
    };
    const auto holdings = [&] {
        const ServerDataPlayer stored = Stored();
        return engine::WriteJson(
            engine::ToValue(Holdings{stored.diamondPoint, *stored.hasChestBoxes, *stored.buyChestBoxes}));
    };
    for (std::size_t round = 0; round < std::size(between); ++round) {
        // Keeps the code along with the result, since an act may be refused in a later round, such
        // as the achievement claimed in the first. A refusal has to be repeated as faithfully as a
        // success.
        std::vector<std::pair<RTErrorCode, std::string>> answers;
        for (std::size_t act = 0; act < std::size(acts); ++act) {
            me.actId = fmt::format("round{}-act{}", round, act);
            answers.emplace_back(me.Post(acts[act].first, acts[act].second), engine::WriteJson(me.result));
        }
        const std::string paid = holdings();
        between[round]();
        // Resends the whole list after the disturbance, under the same ids but with whatever token
        // the client now holds. Neither the answers nor the holdings may differ.
        for (std::size_t act = 0; act < std::size(acts); ++act) {
            me.actId = fmt::format("round{}-act{}", round, act);
            EXPECT_EQ(me.Post(acts[act].first, acts[act].second), answers[act].first) << round << acts[act].first.path;
            EXPECT_EQ(engine::WriteJson(me.result), answers[act].second) << round << acts[act].first.path;
        }
        EXPECT_EQ(holdings(), paid) << round;
        // Where each reply renews the token, so did the resend's.
        me.actId.reset();
        EXPECT_EQ(me.Post(kBuyChestBox, RTBuyChestBoxRequest{1}), None) << round;
    }
}

TEST_F(LocalServerTest, AnActsIdNamesOneActOfOnePlayer) {
    server->SetTable("GameDataItem", R"([{"id":12,"price":{"donation":5}}])");
    const RTDonationReqeust donation{{12}, {}};
    me.actId = "donation-1";
    EXPECT_EQ(me.Post(kDonation, donation), None);
    // The same id with another body, no body or another route is refused instead of being answered
    // with the donation's receipt. The diamonds stay at 5.
    const std::pair<ServerRoute, std::optional<std::string>> others[] = {
        {kDonation, R"({"items":[12,12],"equipItems":[]})"},
        {kDonation, std::nullopt},
        {kBuyChestBox, R"({"boxId":1})"},
        {kContinue, std::nullopt},
    };
    for (const auto& [route, record] : others) EXPECT_EQ(me.Post(route, record), ResponseError) << route.path;
    EXPECT_EQ(Stored().diamondPoint, 5);
    // Two acts alike are two acts, also under one token, as when the device did not hear the first one's reply.
    const std::string sent = me.token;
    me.actId = "donation-2";
    EXPECT_EQ(me.Post(kDonation, donation), None);
    // With the token put back, only the new id tells this donation from a resend of the last one.
    // Three donations of 5 make 15.
    me.token = sent;
    me.actId = "donation-3";
    EXPECT_EQ(me.Post(kDonation, donation), None);
    EXPECT_EQ(Stored().diamondPoint, 15);

    // Another player's act of that id is another act.
    ServerClient other = NewClient();
    other.SignIn(kSocial);
    other.actId = me.actId;
    EXPECT_EQ(other.Post(kDonation, donation), None);
    EXPECT_EQ(Stored(kSocial).diamondPoint, 5);

    // No device makes these.
    const std::string unmade[] = {"", "a b", "../a", "caf\u00e9", std::string(ActReceipts::kLongestId + 1, 'a')};
    for (const std::string& id : unmade) {
        me.actId = id;
        EXPECT_EQ(me.Post(kDonation, donation), ResponseError) << id;
    }
    // Exactly the longest id allowed, made of the kinds of characters that are accepted. It brings
    // the total to 20.
    me.actId = "a_-" + std::string(ActReceipts::kLongestId - 3, 'Z');
    EXPECT_EQ(me.Post(kDonation, donation), None);
    // A route that neither pays nor spends takes no act, and an older game names none: each request is a deed of its
    // own.
    EXPECT_EQ(me.Post(kSave, RTSaveUserDataRequest{7, {"bytes"}}), None);
    // The act id is still set from the donation above, but a save ignores it, so the second save
    // is carried out too.
    EXPECT_EQ(me.Post(kSave, RTSaveUserDataRequest{8, {"other bytes"}}), None);
    me.actId.reset();
    EXPECT_EQ(me.Post(kDonation, donation), None);
    EXPECT_EQ(me.Post(kDonation, donation), None);
    EXPECT_EQ(Stored().diamondPoint, 30);
    EXPECT_EQ(Stored().savedTicks, 8);
}

TEST_F(LocalServerTest, ActReceiptsAreKeptWithinTheirBounds) {
    // Counts on a connection of its own, opened for the call. The -1 stands for a query without a
    // row and can match no expected count.
    const auto kept = [&] {
        Database players(server.Folder() / "players.db", kSchema);
        Rows row = players.Query("SELECT COUNT(*) FROM act_receipts");
        return row.Next() ? row.Int64(0) : -1;
    };
    const auto act = [&](std::string id, const RTDonationReqeust& donation = {}) {
        me.actId = std::move(id);
        return me.Post(kDonation, donation);
    };
    constexpr std::size_t kMore = 8;
    // With eight acts more than are kept, act0 to act7 are dropped and act8 is the oldest one
    // left.
    for (std::size_t i = 0; i < ActReceipts::kKeptPerPlayer + kMore; ++i) EXPECT_EQ(act(fmt::format("act{}", i)), None);
    EXPECT_EQ(kept(), static_cast<std::int64_t>(ActReceipts::kKeptPerPlayer));
    // The latest are still told from other acts; the oldest are forgotten.
    const RTDonationReqeust other{{}, {10006}};
    // A different donation shows what is remembered: act8 is known with other content and refused,
    // while act0 is forgotten and carried out as new.
    EXPECT_EQ(act(fmt::format("act{}", kMore), other), ResponseError);
    EXPECT_EQ(act("act0", other), None);

    // One second past the time that receipts are kept. The next act clears out the old ones, and
    // only its own remains.
    server->SetTime(kMidnight + ActReceipts::kKeptFor + 1);
    EXPECT_EQ(act("later"), None);
    EXPECT_EQ(kept(), 1);
}

TEST_F(LocalServerTest, TheLatestEndedSignInsOfAPlayerAreToldSoAndNoMoreAreKept) {
    ServerClient other = NewClient();
    std::vector<std::string> tokens;
    // Runs well past the number of ended sign-ins kept. The request after each sign-in leaves a
    // receipt, so the count below can show that receipts do not outlive their sign-in.
    for (std::size_t signIn = 0; signIn < kEndedSignInsKept + 18; ++signIn) {
        me.SignIn(kPhone);
        tokens.push_back(me.token);
        EXPECT_EQ(me.Post(kUseChestBoxes), None);
    }
    other.SignIn(kSocial);
    Database players(server.Folder() / "players.db", kSchema);
    const auto count = [&](const char* sql) {
        Rows row = players.Query(sql);
        return row.Next() ? row.Int(0) : -1;
    };
    // One sign-in for each player, with its latest ended ones: the other player's registration ended one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tokens"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ended_tokens"), static_cast<int>(kEndedSignInsKept) + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM receipts"), 1);

    // Counted back from the current sign-in. The one at exactly kEndedSignInsKept is the oldest
    // still remembered as replaced; the one before it is no different from a token the server
    // never knew.
    const std::pair<std::size_t, RTErrorCode> signInsAgo[] = {
        {1, TokenOtherLogined},
        {2, TokenOtherLogined},
        {kEndedSignInsKept, TokenOtherLogined},
        {kEndedSignInsKept + 1, TokenError},
    };
    for (const auto& [ago, code] : signInsAgo) {
        me.token = tokens[tokens.size() - 1 - ago];
        EXPECT_EQ(me.Post(kCheckToken), code) << ago;
        EXPECT_EQ(me.Post(kUseChestBoxes), code) << ago;
    }
    // A reset drops the player's ended sign-ins and leaves one current token for it, so the single
    // ended one that remains belongs to the other player.
    EXPECT_EQ(NewClient().Post(kRegister, RTUserRegisterRequestData{kPhone, /*reset=*/true}), None);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tokens"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ended_tokens"), 1);
}

}  // namespace
}  // namespace localserver
