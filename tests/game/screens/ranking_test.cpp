/*
 * Checks the season ranking from posted scores to the rows on screen, against a test server that
 * several clients share. Rivals sign in as separate players and post scores, the day is moved
 * forward to end a season, and the game is then started to see what it pays and lists. Scores must
 * be posted before the day moves, since the day decides the season they belong to. Failed and
 * offline requests are covered as well.
 */
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "game/battle/formula_system.h"
#include "game/screens/ranking/system_menu_box_rank.h"
#include "game/screens/ranking/ui_popup_confirm_season_reward.h"
#include "game/screens/ranking/ui_popup_ranking.h"
#include "game/screens/ranking/ui_ranking_items.h"
#include "support/meta_test.h"

namespace game {
namespace {

using testing::ElementsAre;

constexpr int kSeasonDays = 14;

class RankingTest : public MetaTest {
public:
    static void Score(ServerClient player, int floor, float hours, std::string origin) {
        // The score is worked out by the game's own formula from floor and hours, so the tests
        // speak of play results and never of raw scores.
        const RTRankRequest request{FormulaSystem::CalcScore(floor, hours), std::move(origin)};
        ASSERT_EQ(player.Post(routes::kAddScore, request), RTErrorCode::None);
    }

    ServerClient Rival(const std::string& nickname) {
        ServerClient rival = NewClient();
        // The device id is built from the nickname, so each nickname is a player of its own and
        // using one twice would sign in as the same player.
        rival.SignIn({RTUserKind::UniqueId, "device of " + nickname});
        rival.Post(routes::kSetNickname, RTSetNicknameRequest{nickname});
        return rival;
    }

    static Ref<UIPopupRanking> OpenRanking() {
        Tap(MenuBox<SystemMenuBoxRank>());
        return Shown<UIPopupRanking>();
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto row : AllUnder<UIRankingPlayerItem>(UIPopupRanking::Popup())) {
            names.push_back(row->playerNameText->Text());
        }
        return names;
    }

    static void ChooseTab(int index) {
        Tap(UIPopupRanking::Popup()->tabs.at(index));
        RunSeconds(0.5f);
    }
};

TEST_F(RankingTest, AFinishedSeasonPaysByRankAndKeepsItsList) {
    Register();
    // The floor counts before the time: 20 hours beat 31.5 on floor 4, and a single hour on floor
    // 3 still comes last. That makes Tester second.
    Score(Rival("Quick"), 4, 20, "Korean");
    Score(Me(), 4, 31.5f, "English");
    Score(Rival("Shallow"), 3, 1, "JP");
    // Two season lengths on, so a whole season without scores lies in between. The first season's
    // list is therefore behind tab 2, not tab 1.
    SetDay(2 * kSeasonDays);
    for (const char* name : {"Aster", "Briar", "달빛기사"}) Score(Rival(name), 9, 50, "Korean");
    Score(Me(), 4, 31.5f, "English");

    Launch(kWorldScene, Link::Online);
    const auto reward = Shown<UIPopupConfirmSeasonReward>();
    EXPECT_EQ(reward->rankText->Text(), TextHelper::Get("시즌최종순위", 2));
    EXPECT_EQ(AllUnder<UISeasonRewardBox>(reward).size(), 3u);
    Inspect(reward, "season_reward");
    StepBack();
    Tap(Shown<UIPopupDailyLogin>()->closeButton);
    EXPECT_THAT(Player().hasChestBoxes, ElementsAre(1, 5, 3, 2, 4));
    EXPECT_EQ(MenuBox<SystemMenuBoxRank>()->myRankText->Text(), "4th");

    const auto popup = OpenRanking();
    ASSERT_EQ(popup->tabs.size(), 3u);
    EXPECT_THAT(Names(), ElementsAre("Aster", "Briar", "달빛기사", "Tester"));
    // The 31.5 hours are shown split up as 1 day, 7 hours, 30 minutes and 0 seconds, after the
    // floor, 4.
    EXPECT_EQ(popup->myBox->scoreText->Text(), TextHelper::Get("시즌기록표시", 4, 1, 7, 30, 0));
    Inspect(popup, "ranking");

    server.ForgetRequests();
    // Three taps but two requests: the second visit to tab 2 is served from the list already
    // fetched. Earlier requests are forgotten first so that they do not count.
    for (const int tab : {2, 1, 2}) ChooseTab(tab);
    EXPECT_EQ(server.Forms(routes::kTopRanks.path).size(), 2u);
    EXPECT_THAT(Names(), ElementsAre("Quick", "Tester", "Shallow"));
    EXPECT_FALSE(popup->myBox->GetObject()->IsActiveSelf());
    Inspect(popup, "ranking_past");

    EnterTitleRoom(Link::Online);
    EXPECT_EQ(Dungeon().state(), State::Title) << "a season pays once";
    EXPECT_EQ(Player().hasChestBoxes.size(), 5u);
}

TEST_F(RankingTest, ANameEndsAtItsLastUnderscoreAndAFlagComesOnlyFromTheTable) {
    Register();
    EnterTitleRoom(Link::Online);
    // One row is reused for all the cases, so the default flag of Nameless also has to replace the
    // flag of Japan set just before it.
    const auto row = game::Spawn(OpenRanking()->itemTemplate);
    Inspect(UIPopupRanking::Popup(), "ranking_empty");
    const char* kDefault = "United States of America";
    // The part after the last underscore is looked up as a code or a language. Without an
    // underscore the whole entry is the name, and a suffix that is not in the table, even one
    // shaped like a path, gets the default flag.
    const std::array<const char*, 3> cases[] = {{"Dusk_Walker_KR", "Dusk_Walker", "South Korea"},
                                                {"Rei_Japanese", "Rei", "Japan"},
                                                {"Nameless", "Nameless", kDefault},
                                                {"Sly_../emblems/chest", "Sly", kDefault},
                                                {"Lost_ZZ", "Lost", kDefault}};
    for (const auto& [entry, name, nation] : cases) {
        row->Setting({1234, entry, 50000 - 1});
        EXPECT_EQ(row->playerNameText->Text(), name);
        EXPECT_EQ(row->nationImage->sprite, Sprite::Find(std::string("Flags/") + nation)) << entry;
    }
    EXPECT_EQ(row->rankText->Text(), "1,234");
}

TEST_F(RankingTest, AFailedRequestIsSaidAndLeavesAWayOut) {
    Register();
    Score(Rival("Early"), 5, 10, "English");
    SetDay(kSeasonDays);
    Me().Post(routes::kDailyLogin);
    EnterTitleRoom(Link::Online);
    const auto popup = OpenRanking();

    // The canned error serves one request, so the next one gets the real list.
    server.CanJson(routes::kTopRanks.path, R"({"errorCode": 2})", 1);
    ChooseTab(1);
    EXPECT_EQ(AlertText(), TextHelper::Get("랭킹불러오기실패"));
    Answer();
    // The popup goes back to the first tab, which makes the following tap on tab 1 a real change
    // that asks again. The failure must not be kept as that season's list.
    EXPECT_TRUE(popup->tabs[0]->toggle->IsOn());
    ChooseTab(1);
    EXPECT_THAT(Names(), ElementsAre("Early"));
    StepBack();
    EXPECT_EQ(Dungeon().state(), State::Title);

    EnterTitleRoom(Link::Offline);
    OpenRanking();
    // Offline the very first list fails, so there is no tab to go back to and answering the alert
    // leads to the title.
    EXPECT_EQ(AlertText(), TextHelper::Get("랭킹불러오기실패"));
    Answer();
    EXPECT_TRUE(Reach(State::Title, 1));
}

}  // namespace
}  // namespace game
