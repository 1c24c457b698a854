#include <fmt/ranges.h>

#include "engine/storage/save_file.h"
#include "game/battle/battle_spot.h"
#include "game/dungeon/guides/control_guide.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "pilot/observer.h"
#include "support/game_test.h"
#include "trial_test.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using Method = EnumDataBattleSpotMethod;

constexpr float kLongestPlay = 3 * 3600;

std::string Describe(const UserDataEquipItem& piece) {
    return fmt::format("piece {} level {} {}", piece.id, piece.level, EnumName(piece.attr));
}

Lines Bag(const UserDataDungeon& run) {
    Lines bag{fmt::format("{} coins", run.coin)};
    for (const auto& item : run.items) bag.push_back(fmt::format("{} of item {}", item->count, item->id));
    for (const auto& piece : run.equipItems) bag.push_back(Describe(*piece));
    return bag;
}

Lines Experience(const UserDataDungeon& run) {
    Lines lines;
    for (const auto& character : run.characters) {
        if (character->team != BattleTeam::My) continue;
        lines.push_back(fmt::format("level {} with {} experience", character->level, character->exp));
    }
    return lines;
}

/// The bag, and what lies about for the party to take.
Lines Holdings(const UserDataDungeon& run) {
    Lines lines = Bag(run);
    lines.push_back(fmt::format("at spot {} of {}", run.playingDungeonSpotIndex, run.playingBattleSpots.size()));
    for (const auto& spot : run.playingBattleSpots) {
        if (spot->method == Method::Chest) lines.push_back(fmt::format("chests {}", spot->customDatas));
    }
    for (const auto& character : run.characters) {
        for (const auto& drop : character->dropItems) {
            lines.push_back(
                fmt::format("drop {} {}", drop->itemId, drop->equipItemData ? Describe(*drop->equipItemData) : ""));
        }
    }
    return lines;
}

template <class Record>
std::optional<Record> Saved() {
    const auto value = SaveFile().Load(Record::Name);
    return value ? std::optional(FromValue<Record>(*value)) : std::nullopt;
}

/// Plays a run, and then starts the game again from every save that it wrote and from pauses in all of its states.
class KillTest : public TrialTest {
public:
    /// After `OneRun` all guides but the first are still to come, the portal's among them.
    enum class Past { None, OneRun, EveryGuide };

    struct Plan {
        std::uint64_t seed = 1;
        Past past = Past::None;
        Link link = Link::Offline;
        std::size_t pauses = 0;
        /// Where the play ends, if not in the title room after the run.
        std::optional<int> lastSpot;
    };

    struct Moment {
        Disk disk;
        std::string situation;
        std::int64_t frame = 0;
        /// Whether a run was going on. Open while one is being ended.
        std::optional<bool> hasRun;
        bool isBattleWon = false;
        /// After a won battle: the run with which the unbroken play came to the open door.
        std::optional<Value> runAtDoor;
    };

    void Try(const Plan& plan) {
        plan_ = plan;
        options.seed = plan.seed;
        const Disk start = DiskAfter(plan.past);
        SeedTableCache();

        std::map<std::string, std::vector<std::int64_t>> framesBySituation;
        Play(start, /*keepsSaves=*/true, [&] {
            if (User().isPauseAndSave) framesBySituation[Situation()].push_back(Time::FrameCount());
        });
        const std::size_t written = moments_.size();

        // The same play once more, now that it is known which frames are the rare ones.
        const std::set<std::int64_t> pauses = Spread(framesBySituation, plan.pauses);
        Play(start, /*keepsSaves=*/false, [&] {
            if (!pauses.contains(Time::FrameCount())) return;
            // All that the app's pause does to the disk; its other effects would change the play.
            User().SaveLocalData();
            Keep();
        });
        EXPECT_EQ(moments_.size(), written + plan.pauses);

        for (const Moment& moment : moments_) {
            SCOPED_TRACE(fmt::format("killed in {} at frame {}", moment.situation, moment.frame));
            Revive(moment);
            fmt::print("restarted in {}\n", moment.situation);
            Shutdown();
        }
        fmt::print("kill: seed {}: {} saves, {} pauses in {} situations, {} rewards compared, {} defeats\n", plan.seed,
                   written, moments_.size() - written, framesBySituation.size(), rewardsCompared_, defeats_);
    }

private:
    Disk DiskAfter(Past past) {
        if (past != Past::None) WealthyVeteran({kWoodenBox, kArmoryBox});
        if (past == Past::OneRun) {
            Player().clearedControlGuides = {ControlGuideKind::FirstTurn};
            User().SaveLocalData();
        }
        return Snapshot();
    }

    static bool IsAtOpenDoor() { return IsIn(State::MenuSelect) && CurrentRun().dungeonClearedBattle; }
    static bool HasArrivedAt(int spot) {
        return User().Dungeon && CurrentRun().playingDungeonSpotIndex >= spot &&
               (IsIn(State::Turn) || IsIn(State::MenuSelect));
    }

    static std::string Situation() {
        if (!IsInWorld()) return "the start";
        Lines parts;
        for (const State state : Dungeon().stateStack) parts.push_back(EnumName(state));
        if (const auto popup = pilot::TopPopup()) parts.push_back(TypeInfo::Of(*popup).Name());
        if (const auto guide = TutorialManager::Instance().RunningGuide()) {
            parts.push_back(EnumName(guide->kind));
        }
        if (User().Dungeon && CurrentRun().playingSubDungeonSpot) parts.emplace_back("beyond a portal");
        return fmt::format("{}", fmt::join(parts, " "));
    }

    /// Each situation gets the same share, as far as its frames last, spaced evenly over them.
    static std::set<std::int64_t> Spread(const std::map<std::string, std::vector<std::int64_t>>& framesBySituation,
                                         std::size_t count) {
        std::vector<std::vector<std::int64_t>> groups;
        for (const auto& [situation, frames] : framesBySituation) groups.push_back(frames);
        std::ranges::stable_sort(groups, {}, [](const auto& frames) { return frames.size(); });

        std::set<std::int64_t> chosen;
        std::size_t groupsLeft = groups.size();
        for (const auto& frames : groups) {
            const std::size_t share = std::min(frames.size(), (count - chosen.size()) / groupsLeft--);
            for (std::size_t i = 0; i < share; ++i) chosen.insert(frames[(2 * i + 1) * frames.size() / (2 * share)]);
        }
        return chosen;
    }

    void Play(const Disk& start, bool keepsSaves, const std::function<void()>& afterFrame) {
        SwitchOn(start, plan_.link);
        if (keepsSaves) App().Service<SaveWatch>().onWritten = [this] { Keep(); };
        const auto player = JoinPilot(plan_.seed);
        pilot::Observer observer;
        std::size_t rewarded = moments_.size();
        const auto isOver = [&] {
            observer.Look();
            afterFrame();
            for (; IsAtOpenDoor() && rewarded < moments_.size(); ++rewarded) {
                if (moments_[rewarded].isBattleWon) moments_[rewarded].runAtDoor = ToValue(CurrentRun());
            }
            player->startsRuns = observer.runs.empty();
            return plan_.lastSpot ? HasArrivedAt(*plan_.lastSpot)
                                  : !player->startsRuns && player->IsRestingInTitleRoom();
        };
        do {
            RunFrames();
            ASSERT_FALSE(observer.IsStalled()) << pilot::Observer::Whereabouts();
        } while (!isOver());
        Shutdown();
    }

    void Keep() {
        Moment& moment = moments_.emplace_back(Moment{Snapshot(), Situation(), Time::FrameCount()});
        if (!IsInWorld() || Dungeon().CheckState(State::Ending)) return;
        moment.hasRun = Player().isEnteredDungeon && Player().HasCleared(TutorialCode::CheckFirstBattle);
        moment.isBattleWon = *moment.hasRun && Dungeon().IsBattleDecided() &&
                             Dungeon().nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0;
    }

    void Revive(const Moment& moment) {
        SwitchOn(moment.disk, plan_.link);
        const auto savedPlayer = Saved<UserDataPlayer>().value_or(UserDataPlayer());
        const auto savedRun = Saved<UserDataDungeon>();
        const bool isPastFirstBattle = savedPlayer.HasCleared(TutorialCode::CheckFirstBattle);
        const bool hasRun = moment.hasRun.value_or(isPastFirstBattle && savedPlayer.isEnteredDungeon && savedRun);

        const auto player = JoinPilot(plan_.seed);
        player->startsRuns = false;
        ASSERT_TRUE(RunUntil(IsInWorld, 60));
        ExpectWalletOf(savedPlayer, /*mayHaveGift=*/plan_.link == Link::Online &&
                                        (moment.situation == "Title" || moment.situation == "EnteredDungen"));
        ASSERT_TRUE(RunUntil([] { return User().isPauseAndSave; }, 60)) << pilot::Observer::Whereabouts();
        if (isPastFirstBattle) ASSERT_EQ(User().Dungeon != nullptr, hasRun);
        if (hasRun) {
            EXPECT_EQ(Holdings(CurrentRun()), Holdings(savedRun.value()));
            EXPECT_EQ(Experience(CurrentRun()), Experience(*savedRun));
        }

        player->startsRuns = true;
        PlayOn(hasRun ? savedRun->playingDungeonSpotIndex + 1 : isPastFirstBattle ? 0 : 1, moment.runAtDoor);
    }

    /// The server holds the day's gift a moment before the game shows it.
    static void ExpectWalletOf(const UserDataPlayer& saved, bool mayHaveGift) {
        EXPECT_EQ(User().Diamond() + Player().openClaim.amount, saved.diamondPoint + saved.openClaim.amount);
        EXPECT_EQ(Sorted(Player().buyChestBoxes), Sorted(saved.buyChestBoxes));
        std::vector<int> owned = Player().hasChestBoxes;
        if (mayHaveGift && owned.size() > saved.hasChestBoxes.size()) owned.pop_back();
        EXPECT_EQ(Sorted(owned), Sorted(saved.hasChestBoxes));
    }

    /// To that spot, or through the run's end to the title room.
    void PlayOn(int spot, std::optional<Value> runAtDoor) {
        // Who gets the experience is open until the rewards have their seed.
        const bool isSeeded =
            runAtDoor && CurrentRun().dungeonClearSeed == FromValue<UserDataDungeon>(*runAtDoor).dungeonClearSeed;
        pilot::Observer observer;
        const auto isThere = [&] {
            observer.Look();
            if (runAtDoor && IsAtOpenDoor()) {
                const auto unbroken = FromValue<UserDataDungeon>(*std::exchange(runAtDoor, {}));
                EXPECT_EQ(Bag(CurrentRun()), Bag(unbroken));
                if (isSeeded) EXPECT_EQ(Experience(CurrentRun()), Experience(unbroken));
                ++rewardsCompared_;
            }
            return observer.IsStalled() || (observer.runs.empty() ? HasArrivedAt(spot) : IsIn(State::Title));
        };
        EXPECT_TRUE(RunUntil(isThere, kLongestPlay) && !observer.IsStalled()) << pilot::Observer::Whereabouts();
        if (!observer.runs.empty() && !observer.runs.front().won) ++defeats_;
    }

    Plan plan_;
    std::vector<Moment> moments_;
    int rewardsCompared_ = 0;
    int defeats_ = 0;
};

TEST_F(KillTest, ANewPlayerComesBackFromEverySaveOfTheGuidedFirstBattle) {
    Try({.link = Link::Online, .pauses = 4, .lastSpot = 1});
}

using KillFindTest = MetaTest;

TEST_F(KillFindTest, LootIsSettledAtDeathAndCollectedInAnOrderThatARestartKeeps) {
    StartRun({BattleAt(kSpotWithFiveFoes)});
    ASSERT_TRUE(Reach(State::Turn));
    std::ranges::reverse(Dungeon().nowBattleSpot->characters);
    for (const auto foe : Foes()) {
        foe->dropId = foe->characterUserData->dropId = Tables().gameDataChestBox[TrialTest::kArmoryBox].dropId;
    }
    KillAll();
    User().SaveLocalData();
    const std::string beforeLootAppears = User().SaveFileBytes();
    const auto isCollected = [] { return UIPopupStageClear::Popup()->IsOpen(); };
    TrialTest::JoinPilot();
    ASSERT_TRUE(RunUntil(isCollected, 200)) << pilot::Observer::Whereabouts();
    const Lines bag = Bag(CurrentRun());
    ASSERT_GE(CurrentRun().equipItems.size(), 8u);

    ASSERT_TRUE(User().ReplaceSaveFile(beforeLootAppears));
    Boot();
    TrialTest::JoinPilot();
    ASSERT_TRUE(RunUntil(isCollected, 200)) << pilot::Observer::Whereabouts();
    EXPECT_EQ(Bag(CurrentRun()), bag);
}

TEST_F(KillFindTest, BoxesAskedForAtARunsStartAreThereOnceWhetherOrNotTheServerHeard) {
    Register(/*diamonds=*/5000);
    Me().Post(routes::kBuyChestBox, RTBuyChestBoxRequest{TrialTest::kArmoryBox});
    for (const bool isHeard : {false, true}) {
        EnterTitleRoom(Link::Online);
        server.Break(routes::kUseChestBoxes.path, ServerFault::Status500);
        StartRun();
        if (isHeard) Me().Post(routes::kUseChestBoxes);

        Boot(Link::Online);
        ASSERT_TRUE(User().Dungeon);
        EXPECT_EQ(CurrentRun().GetPlayingBattleSpot()->method == Method::Chest, isHeard);
        EXPECT_EQ(Player().buyChestBoxes.empty(), isHeard);
        Dungeon().GoTitle();
        ASSERT_TRUE(Reach(State::Title));
    }
}

class LongKillTest : public KillTest, public testing::WithParamInterface<int> {};

TEST_P(LongKillTest, EverySaveOfARunAndTwoHundredPausesComeBackWhole) {
    const int seed = GetParam();
    Try({.seed = static_cast<std::uint64_t>(seed),
         .past = seed <= 2   ? Past::None
                 : seed <= 6 ? Past::OneRun
                             : Past::EveryGuide,
         .link = seed % 2 == 1 ? Link::Online : Link::Offline,
         .pauses = 200});
}

INSTANTIATE_TEST_SUITE_P(, LongKillTest, testing::Range(1, 11), testing::PrintToStringParamName());

}  // namespace
}  // namespace game
