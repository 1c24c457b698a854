#include "engine/data/json.h"
#include "engine/storage/save_file.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/server/auth_manager.h"
#include "game/server/rest_api.h"
#include "pilot/player.h"
#include "support/meta_test.h"

namespace game {
namespace {

/// The player record as the disk holds it.
std::optional<UserDataPlayer> SavedPlayer() {
    const auto value = SaveFile().Load(UserDataPlayer::Name);
    return value ? std::optional(FromValue<UserDataPlayer>(*value)) : std::nullopt;
}

/// A pause, as far as the disk is concerned, in a play that then goes on unbroken.
std::string PauseOnTheSide() {
    EXPECT_TRUE(UserDataManager::Instance().SaveLocalData());
    return UserDataManager::SaveFileBytes();
}

/// What a player record counts and has learnt, for two plays of the same steps to be compared by.
std::string Counts(const UserDataPlayer& player) {
    const Value record = ToValue(player);
    Value progress = Value::Map{};
    for (const char* field : {"achievements", "clearedTutorialCodes", "clearedControlGuides", "clearedSituationAlrams",
                              "clearedMissionIds", "isEnteredDungeon"}) {
        progress.Set(field, record.At(field));
    }
    Value totals = record.At("gameSystem");
    // The time played goes on while the game is up, whatever it does.
    totals.Erase("totalPlayTime");
    progress.Set("gameSystem", std::move(totals));
    return WriteJson(progress);
}

class SaveMomentTest : public MetaTest {
public:
    [[nodiscard]] static bool PilotUntil(const std::function<bool()>& condition, float seconds = 400) {
        const Ref<pilot::Player> player = pilot::Player::Join(pilot::Policy::careful, 1);
        const bool reached = RunUntil(condition, seconds);
        player->GetObject()->SetActive(false);
        return reached;
    }

    static bool IsOffered() { return UIPopupStageClear::Popup()->IsOpen(); }
    static std::vector<int> Offer() {
        std::vector<int> ids;
        for (const auto card : UIPopupStageClear::Popup()->cards) ids.push_back(card->id);
        return ids;
    }
    static bool IsWon() {
        return Dungeon().IsBattleDecided() && Dungeon().nowBattleSpot &&
               Dungeon().nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0;
    }

    /// Starts again from the bytes that a pause left, which before the first battle is won hold no player yet.
    void StartAgainFrom(const std::string& pausedAt) {
        ASSERT_TRUE(SaveFile().ReplaceRawBytes(pausedAt));
        Boot();
    }

    /// Starts again from the bytes of a pause, and plays to the offer of the battle that was under way.
    void ComeBackToTheOffer(const std::string& pausedAt) {
        StartAgainFrom(pausedAt);
        ASSERT_TRUE(PilotUntil(IsOffered)) << "no offer after the restart";
    }
};

TEST_F(SaveMomentTest, ACardTakenAfterABattleIsCountedOnceThoughTheGameStopsBeforeTheClearIsSaved) {
    StartRun({BattleAt(kSpotWithFiveFoes)});
    ASSERT_TRUE(PilotUntil(IsOffered));
    const UserDataGameSystem before = Player().gameSystem;
    // The pilot takes a card, and the clear goes on to the open door, where it is saved.
    ASSERT_TRUE(PilotUntil([] { return !IsOffered() && Dungeon().CheckState(State::FarmingItem); }));
    ASSERT_EQ(Player().gameSystem.totalGetCardCount, before.totalGetCardCount + 1) << "the pilot took no card";
    const std::string pausedAt = PauseOnTheSide();

    ComeBackToTheOffer(pausedAt);
    EXPECT_EQ(Player().gameSystem.totalGetCardCount, before.totalGetCardCount);
    EXPECT_EQ(Player().gameSystem.gettedCardIds, before.gettedCardIds);
}

// From its winning blow the first battle is kept, and a kill comes back to its clear: its fixed offer comes back, and
// what the battle counted is counted once.
TEST_F(SaveMomentTest, TheFirstBattleComesBackWithItsOfferAndCountsOnceFromAPauseAfterItsWinningBlow) {
    Boot();
    const auto play = [](const std::function<bool()>& pauseWhen) {
        std::string pausedAt;
        EXPECT_TRUE(PilotUntil([&] {
            if (pausedAt.empty() && pauseWhen()) pausedAt = PauseOnTheSide();
            return IsOffered();
        })) << "the first battle was not won";
        return pausedAt;
    };
    const std::string atWinningBlow = play(IsWon);
    const std::vector<int> firstOffer = Offer();
    const std::string progress = Counts(Player());
    std::string atOffer;
    ASSERT_TRUE(PilotUntil([&] {
        if (IsOffered()) atOffer = PauseOnTheSide();
        return !IsOffered();
    }));

    for (const auto& [pausedAt, moment] : {std::pair{atWinningBlow, "the winning blow"}, {atOffer, "the offer"}}) {
        SCOPED_TRACE(moment);
        ASSERT_FALSE(pausedAt.empty());
        ComeBackToTheOffer(pausedAt);
        EXPECT_EQ(Offer(), firstOffer);
        EXPECT_EQ(Counts(Player()), progress);
    }
}

TEST_F(SaveMomentTest, APauseWhileAReloadWaitsForAnotherAccountsSaveKeepsThisPlayersWalletAndName) {
    Register(/*diamonds=*/30);
    EnterTitleRoom(Link::Online);
    const std::string mySave = PauseOnTheSide();
    const UserDataPlayer mine = SavedPlayer().value();
    ASSERT_EQ(mine.diamondPoint, 30);

    const ServerDataAccount other{RTUserKind::Custom, "another-player"};
    ServerClient them = NewClient();
    them.SignIn(other);
    them.Grant(70);
    ASSERT_EQ(them.Post(routes::kSetNickname, RTSetNicknameRequest{"Another"}), RTErrorCode::None);
    ASSERT_EQ(them.Post(routes::kSave, RTSaveUserDataRequest{.savedTicks = 1, .userdata = {mySave}}),
              RTErrorCode::None);

    // As the sign-in popup does.
    std::optional<RTErrorCode> signedIn;
    RestAPI::Instance().UserLogin({other}, [&signedIn](RTErrorCode code, const auto&) { signedIn = code; });
    ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
    ASSERT_EQ(*signedIn, RTErrorCode::None);
    const auto leftPlayer = User().Player;
    AuthManager::Instance().StartRoutine(Dungeon().ReloadRoutine(other.kind, other.id));

    int pauses = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (User().Player != leftPlayer) return true;
        ++pauses;
        PauseOnTheSide();
        const UserDataPlayer saved = SavedPlayer().value();
        EXPECT_EQ(saved.nickname, mine.nickname) << "pause " << pauses;
        EXPECT_EQ(saved.diamondPoint, mine.diamondPoint) << "pause " << pauses;
        return false;
    }));
    EXPECT_GT(pauses, 0);
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_EQ(Player().nickname, "Another");
}

TEST_F(SaveMomentTest, ALostFirstRunCountsAsFinishedFromItsDefeat) {
    StartFirstRunAtATurn();
    for (const auto& hero : Dungeon().characters) {
        hero->SetHP(0);
        hero->Dead(1);
    }
    ASSERT_TRUE(RunUntil([] { return !Player().isEnteredDungeon; }));
    const std::string atDefeat = PauseOnTheSide();
    const auto popup = Shown<UIPopupStageFailure>();
    // Still the first run for what its defeat offers.
    EXPECT_FALSE(popup->continueButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(popup->recordText->GetObject()->IsActiveSelf());

    StartAgainFrom(atDefeat);
    EXPECT_FALSE(User().Dungeon);
    EXPECT_TRUE(Player().HasCleared(TutorialCode::CheckFirstDungeon));
}

/// What a clear has put in the bag, with no ids that a second roll would renew.
std::string Loot(const UserDataDungeon& run) {
    Value loot = Value::List{run.coin};
    for (const auto& piece : run.equipItems) loot.Append(Value::List{piece->id, piece->level, EnumName(piece->attr)});
    for (const auto& item : run.items) loot.Append(Value::List{item->id, item->count});
    return WriteJson(loot);
}

/// The wins that the perfect-win achievements have counted.
std::string PerfectWins(const UserDataPlayer& player) {
    Value wins = Value::List{};
    for (const auto& record : player.achievements) {
        const auto& row = GameDataManager::GetData().gameDataAchievement[record->id];
        if (row.condition.kind == EnumDataAchiKind::PerfectWin) wins.Append(ToValue(*record));
    }
    return WriteJson(wins);
}

// Where a new player once closed the window after the guided battle's winning blow and was sent back to it.
TEST_F(SaveMomentTest, AWonFirstBattleIsTakenUpAgainAtTheMomentOfItsRewardsAfterAClose) {
    constexpr int kNotAScratch = 13;
    struct Close {
        const char* moment;
        std::function<bool()> isReached;
        /// Whether the disk then holds the rewards' seed, so that the loot comes again as it was.
        bool isSeeded;
        std::string pausedAt;
    };
    std::vector<Close> closes{
        {"right after the perfect win is announced", [] { return Progress(kNotAScratch).isCompleted; }, false},
        {"during the talk after the battle",
         [] { return Dungeon().CheckState(State::FarmingItem) && Dungeon().CheckState(State::Dialog); }, true},
        {"at the first item found", [] { return Hud().panelGetItem->GetObject()->IsActiveSelf(); }, true},
    };
    Boot();
    ASSERT_TRUE(PilotUntil([&closes] {
        for (Close& close : closes) {
            if (close.pausedAt.empty() && close.isReached()) close.pausedAt = PauseOnTheSide();
        }
        return IsOffered();
    })) << "the first battle was not won";
    const std::vector<int> offer = Offer();
    const std::string loot = Loot(CurrentRun());
    const std::string progress = Counts(Player());
    const std::string wins = PerfectWins(Player());

    for (const Close& close : closes) {
        SCOPED_TRACE(close.moment);
        ASSERT_FALSE(close.pausedAt.empty()) << "never reached";
        StartAgainFrom(close.pausedAt);
        ASSERT_TRUE(User().Dungeon);
        EXPECT_TRUE(Progress(kNotAScratch).isCompleted);
        bool isGuidedAgain = false;
        ASSERT_TRUE(PilotUntil([&isGuidedAgain] {
            isGuidedAgain = isGuidedAgain || Dungeon().state() == State::Title;
            return IsOffered();
        }));
        EXPECT_FALSE(isGuidedAgain) << "the guided battle was played again";
        EXPECT_EQ(Offer(), offer);
        EXPECT_EQ(PerfectWins(Player()), wins);
        if (close.isSeeded) {
            EXPECT_EQ(Loot(CurrentRun()), loot);
            EXPECT_EQ(Counts(Player()), progress);
        }
    }
}

// Before its winning blow the guided battle is played again, but what the player record held outside it stays.
TEST_F(SaveMomentTest, APauseInsideTheGuidedBattleKeepsThePlayerRecordAsTheBattleFoundIt) {
    Boot();
    ASSERT_TRUE(Reach(State::Title));
    const std::string beforeTheBattle = Counts(Player());
    ASSERT_TRUE(PilotUntil([] { return Dungeon().state() == State::Turn; }));
    // As the settings would, had the guided battle a way to them.
    QualityManager::Instance().SetQualitySetting(Quality::Low);
    const std::string inTheBattle = PauseOnTheSide();

    StartAgainFrom(inTheBattle);
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_TRUE(Dungeon().panelPlayer->firstDungeonInTitle->IsActiveSelf()) << "not the guided battle again";
    EXPECT_EQ(Player().graphicQuality, Quality::Low);
    EXPECT_EQ(Counts(Player()), beforeTheBattle);
}

}  // namespace
}  // namespace game
