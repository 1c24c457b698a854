#include <fmt/ranges.h>

#include "engine/net/web_request.h"
#include "engine/storage/save_file.h"
#include "engine/ui/image.h"
#include "game/app/ui_popup_pause.h"
#include "game/app/ui_popup_setting.h"
#include "game/app/ui_popup_social_login.h"
#include "game/app/ui_social_link.h"
#include "game/app/ui_social_login_button.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/gamedata/data_file_list.h"
#include "game/gamedata/table_file.h"
#include "game/screens/chest_boxes/ui_chest_box_button.h"
#include "game/screens/chest_boxes/ui_chest_box_item.h"
#include "game/screens/chest_boxes/ui_popup_buy_chest_box.h"
#include "game/screens/inventory/ui_inventory.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/ranking/system_menu_box_rank.h"
#include "game/screens/store/trade_dialogs.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/server/rest_api.h"
#include "pilot/observer.h"
#include "support/bag_test.h"
#include "trial_test.h"

namespace game {
namespace {

using namespace routes;
using Method = EnumDataBattleSpotMethod;
using Step = std::function<void()>;

constexpr int kPotion = 10;
/// Shows that a save is still the one that the trial began with.
constexpr int kCardsGained = 77;
constexpr float kSlowSeconds = 12;
constexpr float kSilenceSeconds = 15;
/// Longer than any wait between two sends.
constexpr float kQuietSeconds = 3;
/// Frames of the fixed step past any patience of the game's.
constexpr std::int64_t kPastAnyPatience = 1'000'000;

/// Everything that a player does with a server.
ENUM(Errand, Install, FetchTable, FirstSignIn, Start, Reinstall, CatchUp, ReportOfflinePlay, NewDay, Resume,
     SaveAndQuit, GoHome, ViewRanking, ClaimAchievement, BuyBox, ReturnBox, StartWithBoxes, Donate, Continue, BeatBoss,
     LinkAccount, SignIn)

/// The routes on which diamonds or chest boxes change hands.
constexpr std::string_view kPayingRoutes[] = {kClearAchievement.path, kBuyChestBox.path, kCancelChestBox.path,
                                              kUseChestBoxes.path,    kDonation.path,    kContinue.path,
                                              kDailyLogin.path,       kCheckSeason.path, kOfflineHistory.path};

bool Pays(std::string_view route) {
    return std::ranges::count(kPayingRoutes, route) > 0;
}

bool IsSignIn(std::string_view route) {
    return route == kLogin.path || route == kRegister.path;
}

/// The server has acted, and its answer is lost on the way.
bool IsAfterActing(LineFault fault) {
    return fault >= LineFault::Dropped;
}

/// Faults that only a route that pays, or signs in, is put to: whether the server refused, or acted and was not
/// heard, is then what the player is worth.
bool IsAfterTheFact(LineFault fault) {
    return fault == LineFault::ErrorCode || IsAfterActing(fault);
}

/// Where the game is killed: after the errand has gone quiet, or as soon as the faulty route has been asked.
ENUM(KillPoint, AfterTheErrand, AtTheFault)

/// The fields of the player record that a play sets by the clock or counts afresh at each start, how many saves wrote
/// it, the acts of a start that are still on their way, and what a kill may leave unshown: the alarms that a play got
/// as far as showing, and the advertisement that leaving a finished run by its button asks for.
constexpr std::string_view kByTheClock[] = {"lastSaveTicks", "saveCount",   "openedFreeboxTicks",     "registeredTicks",
                                            "createItemId",  "pendingActs", "clearedSituationAlrams", "isStartAD"};

/// What the player is worth at a start.
struct Worth {
    /// The diamonds and chest boxes of the server's own record.
    std::string held;
    /// What the game holds: the same, with the boxes that the run has taken along and the potions of a run that stays.
    std::string whole;
    /// The whole player record, but for what the clock sets.
    std::string record;
};

/// Runs an errand in the real game while one of its routes misbehaves. The game must go on, or end by the button of its
/// notice; and the next start must find the errand either done or not done, and nothing else changed. What the server
/// refused is never paid, and what it did is paid once.
class ServerFaultTest : public TrialTest {
public:
    struct Plan {
        std::vector<std::string_view> routes;
        /// From the title room of a known player to where the errand begins.
        Step prepare;
        /// What is done to the disk before the start.
        std::function<void(Disk&)> tamper;
        /// Without it the start itself is the errand.
        Step act;
        /// The player has earned it already, so no fault may undo it.
        bool mustBeDone = false;
        /// What must be done ends the run whatever the server says, and a refusal takes only the payment away.
        bool endsRun = false;
        bool keepsRun = false;
    };

    ServerFaultTest() { options.settings.Set("requestTimeoutSeconds", 3); }

    void Try(Errand errand, const std::vector<LineFault>& faults) {
        errand_ = errand;
        plan_ = PlanOf(errand);
        Disk disk = Prepare();
        if (plan_.tamper) plan_.tamper(disk);

        plain_ = Run(disk, plan_.routes.front(), LineFault::None, KillPoint::AfterTheErrand);
        undone_ = refused_;
        if (!plan_.mustBeDone) undone_ = WorthAfterStart(disk);

        int cases = 0;
        for (const std::string_view route : plan_.routes) {
            for (const LineFault fault : faults) {
                if (IsAfterTheFact(fault) && !Pays(route) && !(IsAfterActing(fault) && IsSignIn(route))) continue;
                for (const KillPoint kill : {KillPoint::AfterTheErrand, KillPoint::AtTheFault}) {
                    if (kill == KillPoint::AtTheFault && !IsAfterActing(fault)) continue;
                    SCOPED_TRACE(fmt::format("{} at {}, killed {}", EnumName(fault), route, EnumName(kill)));
                    Judge(fault, Run(disk, route, fault, kill));
                    ++cases;
                }
            }
        }
        fmt::print("server: {}: {} faults, {} ended by a notice\n", EnumName(errand), cases, notices_);
    }

private:
    void Judge(LineFault fault, const Worth& worth) {
        if (fault == LineFault::ErrorCode) {
            EXPECT_EQ(worth.whole, undone_.value_or(plain_).whole) << "a refusal was paid";
            return;
        }
        if (!IsAfterActing(fault)) {
            std::set<std::string> sound{plain_.whole};
            if (undone_) sound.insert(undone_->whole);
            EXPECT_THAT(sound, testing::Contains(worth.whole));
            return;
        }
        // The server has acted. Its word may come late, after resends under the act's id or at the next start, but
        // the next start must find the player as the play through a line that loses nothing left them.
        EXPECT_EQ(worth.held, plain_.held) << "what the server did was paid otherwise than once";
        EXPECT_EQ(worth.whole, plain_.whole);
        EXPECT_EQ(worth.record, plain_.record) << "the player record is not the plain play's";
    }

    Plan PlanOf(Errand errand) {
        const auto atStore = [this] { PrepareRun(PlaceOf(Method::Store, {1}), State::MenuSelect); };
        const auto withBox = [] {
            BuyBox();
            RunSeconds(1);
        };
        switch (errand) {
            case Errand::Install:
                return {.routes = {kCheckServer.path, kDataListRoute, kRegister.path},
                        .tamper = [](Disk& disk) { disk.files.clear(); }};
            case Errand::FetchTable: return {.routes = {kDataListRoute, kDataDownloadRoute}};
            case Errand::FirstSignIn:
                return {.routes = {kRegister.path, kSetNickname.path, kCheckToken.path, kSave.path}};
            case Errand::Start:
                return {.routes = {kCheckServer.path, kLogin.path, kSave.path, kCheckSeason.path},
                        .prepare = atStore,
                        .keepsRun = true};
            case Errand::Reinstall:
                return {.routes = {kRegister.path, kCheckAccount.path, kLogin.path, kLoad.path},
                        .tamper = [](Disk& disk) { disk.files.erase(SaveFile().Path()); }};
            case Errand::CatchUp: return {.routes = {kLoad.path}, .prepare = PutServerAhead};
            case Errand::ReportOfflinePlay:
                return {.routes = {kOfflineHistory.path, kSave.path},
                        .prepare =
                            [] {
                                Player().offlineHistory = {-500, {kArmoryBox}, {kWoodenBox}};
                            },
                        .mustBeDone = true};
            case Errand::NewDay:
                return {.routes = {kCheckSeason.path, kDailyLogin.path},
                        .tamper = [](Disk& disk) { disk.time += localserver::kSecondsPerDay * kTicksPerSecond; }};
            case Errand::Resume:
                return {.routes = {kCheckToken.path, kCheckSeason.path, kDailyLogin.path},
                        .prepare = atStore,
                        .act = Resume,
                        .keepsRun = true};
            case Errand::SaveAndQuit:
                return {.routes = {kCheckToken.path, kSave.path},
                        .prepare = atStore,
                        .act = [] { AskInPause(&UIPopupPause::saveAndQuitButton); },
                        .keepsRun = true};
            case Errand::GoHome:
                return {.routes = {kCheckToken.path, kSave.path}, .prepare = atStore, .act = [] {
                            AskInPause(&UIPopupPause::homeButton);
                        }};
            case Errand::ViewRanking:
                return {.routes = {kTopRanks.path}, .act = [] { Tap(MenuBox<SystemMenuBoxRank>()); }};
            case Errand::ClaimAchievement:
                return {.routes = {kClearAchievement.path},
                        .prepare = [] { Progress(1).isCompleted = true; },
                        .act = [] { TapInList(AchievementRow(1)->completeButton); }};
            case Errand::BuyBox: return {.routes = {kBuyChestBox.path}, .act = BuyBox};
            case Errand::ReturnBox: return {.routes = {kCancelChestBox.path}, .prepare = withBox, .act = ReturnBox};
            case Errand::StartWithBoxes:
                return {.routes = {kUseChestBoxes.path}, .prepare = withBox, .act = [this] { StartRun(); }};
            case Errand::Donate:
                return {.routes = {kDonation.path}, .prepare = atStore, .act = Donate, .keepsRun = true};
            case Errand::Continue:
                return {.routes = {kContinue.path},
                        .prepare = [this] { PrepareRun(BattleAt(1), State::Turn); },
                        .act = LoseAndContinue};
            case Errand::BeatBoss:
                return {.routes = {kDonation.path, kAddScore.path},
                        .prepare = [this] { PrepareRun(BattleAt(BossSpot()), State::Turn); },
                        .act = KillAll,
                        .mustBeDone = true,
                        .endsRun = true};
            case Errand::LinkAccount:
                return {.routes = {kCheckAccount.path, kSetSocialAccount.path}, .act = LinkAccount};
            case Errand::SignIn: return {.routes = {kLogin.path, kLoad.path}, .prepare = LinkAccount, .act = SignIn};
        }
        return {};
    }

    Disk Prepare() {
        WealthyVeteran();
        Player().gameSystem.totalGetCardCount = kCardsGained;
        EXPECT_TRUE(User().SaveLocalData());
        if (errand_ == Errand::FirstSignIn) return Snapshot();

        SwitchOn(Snapshot(), Link::Online);
        const auto player = JoinPilot();
        player->startsRuns = false;
        EXPECT_TRUE(RunUntil([&] { return User().isPauseAndSave && IsFree(); }, 120));
        player->GetObject()->SetActive(false);
        if (plan_.prepare) plan_.prepare();
        if (plan_.endsRun) refused_ = WorthNow(/*withRun=*/false);
        App().SetPaused(true);
        return Snapshot();
    }

    /// Quiet places follow, so that the pilot gains nothing while a reply is awaited.
    void PrepareRun(const UserDataBattleSpot& spot, State state) {
        StartRun({spot, PlaceOf(Method::Rest), PlaceOf(Method::Rest), PlaceOf(Method::Rest), PlaceOf(Method::Rest)});
        ASSERT_TRUE(Reach(state, 120));
        User().AddItem(kPotion, 3, /*isCallUpdate=*/true);
    }

    /// What the player is worth at the next start.
    Worth Run(const Disk& disk, std::string_view route, LineFault fault, KillPoint kill) {
        SwitchOn(disk, Link::Online);
        if (errand_ == Errand::Install) std::filesystem::remove_all(TableCacheFolder());
        if (errand_ == Errand::FetchTable) std::filesystem::remove(CachedTablePath("GameDataSystem"));
        if (plan_.act) EXPECT_TRUE(RunUntil(IsFree, 60)) << "before the errand";
        if (plan_.act) RunSeconds(2);

        line.Break(route, fault);
        const float delay = fault == LineFault::Slow ? kSlowSeconds : fault == LineFault::Silent ? kSilenceSeconds : 0;
        App().Service<ReplyDelays>().secondsByPath[std::string(route)] = delay;
        if (fault == LineFault::Held || fault == LineFault::AlwaysHeld) {
            App().Service<HeldReplies>().byPath[std::string(route)] = {.frames = kPastAnyPatience,
                                                                       .count = fault == LineFault::Held ? 1 : -1};
        }
        if (plan_.act) plan_.act();
        if (kill == KillPoint::AtTheFault) {
            // The server has acted by then, and the game has not heard it.
            JoinPilot()->startsRuns = false;
            EXPECT_TRUE(RunUntil([this] { return line.Acted() > 0 || App().IsQuitting(); }, 180))
                << pilot::Observer::Whereabouts();
            RunFrames(2);
            line.Break({}, LineFault::None);
            return WorthAfterStart(Snapshot());
        }
        EXPECT_TRUE(PlayThrough(delay + kQuietSeconds))
            << pilot::Observer::Whereabouts() << ", asked " << line.Hits() << " times";
        if (App().IsQuitting() && UIPopupAlertBox::Popup()->okButton->GetObject()->IsActiveSelf()) ++notices_;

        line.Break({}, LineFault::None);
        App().SetPaused(true);
        return WorthAfterStart(Snapshot());
    }

    /// Whether, once the route has been asked for and has gone quiet, the player is in control or has left.
    bool PlayThrough(float quietSeconds) {
        JoinPilot()->startsRuns = false;
        int hits = 0;
        double lastHit = 0;
        const auto isThrough = [&] {
            if (const int now = line.Hits(); std::exchange(hits, now) != now) lastHit = Time::UnscaledElapsed();
            if (hits == 0 || App().IsQuitting()) return hits > 0;
            const bool isQuiet = Time::UnscaledElapsed() - lastHit > quietSeconds;
            return isQuiet && IsFree() && User().isPauseAndSave;
        };
        return RunUntil(isThrough, 180);
    }

    /// Until the title room has stood free for a while, with every act of the start heard.
    static bool SettleInTheTitleRoom() {
        std::optional<double> calmSince;
        return RunUntil(
            [&] {
                if (!IsFree() || !User().isPauseAndSave || !Player().pendingActs.empty()) {
                    calmSince.reset();
                    return false;
                }
                if (!calmSince) calmSince = Time::UnscaledElapsed();
                return Time::UnscaledElapsed() - *calmSince > kQuietSeconds;
            },
            120);
    }

    static bool IsFree() {
        return (IsIn(State::Title) || IsIn(State::Turn) || IsIn(State::MenuSelect)) && !pilot::TopPopup() &&
               !UIHistory::Get().IsBackDisabled() && Time::Scale() == 1 &&
               !Dungeon().fadeImage->GetObject()->IsActiveSelf();
    }

    Worth WorthAfterStart(const Disk& disk) {
        SwitchOn(disk, Link::Online);
        JoinPilot()->startsRuns = false;
        EXPECT_TRUE(RunUntil(IsInWorld, 60));
        // A start in the title room goes on there by itself: the nickname, the season's reward and the day's are its
        // own, and a start after a kill must come to them as the plain play did.
        const auto isPlaced = [] { return IsFree() || (IsIn(State::Title) && pilot::TopPopup()); };
        EXPECT_TRUE(RunUntil(isPlaced, 60)) << pilot::Observer::Whereabouts();
        if (IsIn(State::Title) && Player().HasCleared(TutorialCode::CheckFirstDungeon)) {
            EXPECT_TRUE(SettleInTheTitleRoom()) << pilot::Observer::Whereabouts();
        }
        if (errand_ != Errand::Install)
            EXPECT_GE(Player().gameSystem.totalGetCardCount, kCardsGained) << "the save is gone";
        EXPECT_EQ(plan_.keepsRun && User().Dungeon && User().GetItem(kPotion), plan_.keepsRun) << "the run is gone";
        return WorthNow(/*withRun=*/true);
    }

    Worth WorthNow(bool withRun) const {
        std::vector<int> forRun = Player().buyChestBoxes;
        if (errand_ == Errand::StartWithBoxes && User().Dungeon) {
            const UserDataBattleSpot& first = *CurrentRun().playingBattleSpots.front();
            if (first.method == Method::Chest) std::ranges::copy(first.customDatas, std::back_inserter(forRun));
        }
        const auto potions = withRun && plan_.keepsRun && User().Dungeon ? User().GetItem(kPotion) : nullptr;
        const auto& server = RestAPI::Instance().ServerUserData;
        Value record = ToValue(Player());
        for (const std::string_view field : kByTheClock) record.Erase(field);
        if (Value* played = record.Find("gameSystem")) played->Erase("totalPlayTime");
        return {.held = server ? fmt::format("{} diamonds, owns {}, bought {}", server->diamondPoint,
                                             Sorted(server->hasChestBoxes.value_or(std::vector<int>{})),
                                             Sorted(server->buyChestBoxes.value_or(std::vector<int>{})))
                               : "no server record",
                .whole = fmt::format("{} diamonds, owns {}, bought {}, {} potions", User().Diamond(),
                                     Sorted(Player().hasChestBoxes), forRun, potions ? potions->count : 0),
                .record = WriteJson(record)};
    }

    static int BossSpot() {
        const auto& spots = Tables().gameDataBattleSpot;
        return std::ranges::find_if(spots, [](const auto& spot) { return spot.enemyKind == EnumDataEnemyKind::Boss; })
            ->id;
    }

    static void PutServerAhead() {
        const std::string older = User().SaveFileBytes();
        User().Save(/*showNoticePopup=*/false, /*forceToServer=*/true);
        RunSeconds(1);
        EXPECT_TRUE(User().ReplaceSaveFile(older));
        User().isPauseAndSave = false;
    }

    static void Resume() {
        App().SetPaused(true);
        App().SetPaused(false);
    }

    static void AskInPause(Ref<Button> UIPopupPause::*button) {
        Tap(Hud().pauseButton);
        Tap((*Shown<UIPopupPause>()).*button);
        Answer();
    }

    static Ref<UIChestBoxItem> FirstSlot() {
        Tap(Dungeon().panelPlayer->chestBoxButton);
        return Shown<UIPopupBuyChestBox>()->items.front();
    }
    static void BuyBox() {
        Tap(FirstSlot());
        TapInList(AllUnder<UIChestBoxBuyItem>(Shown<UIPopupBuyChestBoxSelect>()).at(kArmoryBox - 1));
        Answer();
    }
    static void ReturnBox() {
        Tap(FirstSlot()->removeButton);
        Answer();
    }

    static void Donate() {
        BagTest::Choose(EnumDataNaviMenuKind::Donation);
        Tap(Shown<UIPopupDonation>()->myInventory->GetItem(kPotion));
        Tap(Shown<UIPopupConfirmTradeItem>()->tradeButton);
        Tap(UIPopupDonation::Popup()->tradeButton);
        Answer();
    }

    static void LoseAndContinue() {
        for (const auto hero : Dungeon().characters) {
            hero->SetHP(0);
            hero->Dead(1);
        }
        Tap(Shown<UIPopupStageFailure>()->continueButton);
        Answer();
    }

    static Ref<UIPopupSetting> OpenSettings() {
        Tap(Dungeon().panelPlayer->GetTransform()->FindDescendant("Settings"));
        return Shown<UIPopupSetting>();
    }
    static void LinkAccount() {
        const auto settings = OpenSettings();
        const auto panel = settings->linkFrame;
        Tap(*std::ranges::find(settings->socialButtons, RTUserKind::Facebook,
                               [](auto row) { return row->socialKind; }));
        Tap(panel->connectButton);
        const auto wayOut = [&] {
            return panel->completeButton->IsActiveSelf() ? panel->completeButton : panel->failureButton;
        };
        ASSERT_TRUE(RunUntil([&] { return wayOut()->IsActiveSelf() || UIPopupAlertBox::Popup()->IsOpen(); }, 60));
        if (wayOut()->IsActiveSelf()) Tap(wayOut());
    }
    static void SignIn() {
        Tap(OpenSettings()->signInButton);
        Tap(Shown<UIPopupSocialLogin>()->GetTransform()->FindDescendant("Facebook"));
        Answer();
    }

    Errand errand_{};
    Plan plan_;
    /// What the player is worth when the server refuses to pay for a run that ends all the same.
    std::optional<Worth> refused_;
    /// At the next start after the errand with plain answers, and after no errand, or a refused one.
    Worth plain_;
    std::optional<Worth> undone_;
    int notices_ = 0;
};

// The four ways of losing an answer after the server has acted, at the routes that spend, pay and sign in.
TEST_F(ServerFaultTest, APurchaseIsPaidForOnceWhateverBecomesOfItsAnswer) {
    Try(Errand::BuyBox, {LineFault::ErrorCode, LineFault::AlwaysDropped, LineFault::Held, LineFault::AlwaysFailed});
}

TEST_F(ServerFaultTest, TheBossPaysWhatTheServerPaidOnceAndNothingWhenItRefused) {
    Try(Errand::BeatBoss, {LineFault::Refused, LineFault::ErrorCode, LineFault::AlwaysCutOff, LineFault::AlwaysHeld});
}

TEST_F(ServerFaultTest, TheBoxesOfARunAndAnOfflineHistoryAreGivenOnceWhateverBecomesOfTheirAnswers) {
    Try(Errand::StartWithBoxes, {LineFault::AlwaysDropped});
    Try(Errand::ReportOfflinePlay, {LineFault::AlwaysDropped});
}

TEST_F(ServerFaultTest, ASignInWhoseAnswerIsLostLeavesThePlayerAsTheyWere) {
    Try(Errand::Start, {LineFault::AlwaysDropped});
}

TEST_F(ServerFaultTest, ANewPlayerIsNotHeldAtTheNicknameByAServerThatHangsUp) {
    Try(Errand::FirstSignIn, {LineFault::Refused});
}

class LongServerFaultTest : public ServerFaultTest, public testing::WithParamInterface<int> {};

TEST_P(LongServerFaultTest, EveryFaultAtEveryRouteLeavesAWayOnAndTheSaveWhole) {
    using enum LineFault;
    Try(static_cast<Errand>(GetParam()), {Refused, Silent, Slow, Status500, Html, Garbage, NotJson, ErrorCode, Dropped,
                                          AlwaysDropped, Held, AlwaysHeld, CutOff, AlwaysCutOff, Failed, AlwaysFailed});
}

INSTANTIATE_TEST_SUITE_P(, LongServerFaultTest, testing::Range(0, static_cast<int>(Errand::SignIn) + 1),
                         [](const auto& test) { return EnumName(static_cast<Errand>(test.param)); });

}  // namespace
}  // namespace game
