#include <fmt/format.h>

#include <fstream>
#include <numeric>

#include "engine/data/json.h"
#include "game/gamedata/records/meta_records.h"
#include "game/screens/store/ui_popup_donation.h"
#include "localserver/ledger.h"
#include "pilot/observer.h"
#include "pilot/player.h"
#include "support/price_list.h"
#include "trial_test.h"

namespace game {
namespace {

using namespace routes;
using localserver::Holdings;

constexpr Ticks kDay = localserver::kSecondsPerDay * kTicksPerSecond;
/// Longer than any run of the careful pilot.
constexpr float kLongestDay = 6 * 3600;

/// One start of the game.
struct Day {
    /// Days since the career began.
    int date = 0;
    /// 0 or 1: which of the two save folders of the account.
    int device = 0;
    HandTest::Link link = HandTest::Link::Online;
    /// How far the device's clock is from the true time.
    Ticks clockOff = 0;
    int runs = 1;
};

/// What the server's ledger comes to.
struct Tally {
    std::int64_t donations = 0, claims = 0, purchases = 0, continues = 0, offline = 0;
    int lines = 0, gifts = 0, seasonsPaid = 0, achievementsPaid = 0, historiesTold = 0;
    std::set<std::int64_t> giftDays;
    std::set<int> paidSeasons, paidAchievements;
};

std::vector<int> IntsOf(const engine::Value* list) {
    std::vector<int> ints;
    if (list && list->IsList()) {
        for (const auto& item : list->AsList()) ints.push_back(static_cast<int>(item.AsInt()));
    }
    return ints;
}

/// The boxes of `after` that `before` lacks, and the other way round, as sorted lists.
std::pair<std::vector<int>, std::vector<int>> Moved(std::vector<int> before, std::vector<int> after) {
    std::ranges::sort(before);
    std::ranges::sort(after);
    std::vector<int> gained, lost;
    std::ranges::set_difference(after, before, std::back_inserter(gained));
    std::ranges::set_difference(before, after, std::back_inserter(lost));
    return {gained, lost};
}

/// The boxes of `before` with `added` put in and `removed` taken out, sorted.
std::vector<int> Replayed(std::vector<int> before, const std::vector<int>& added, const std::vector<int>& removed) {
    before.insert(before.end(), added.begin(), added.end());
    for (const int box : removed) {
        if (const auto found = std::ranges::find(before, box); found != before.end()) before.erase(found);
    }
    std::ranges::sort(before);
    return before;
}

const PriceList& Prices() {
    return PriceList::OfContent();
}

/// A veteran's days against the real server, whose ledger must then add up: every diamond and box explained by what
/// was earned less what was spent, at the prices and rewards that the tables' sources give, each day's gift once, each
/// season's reward once, each achievement once. At every start online the game's view is the server's, and so it is
/// at the end of every day online, before the next start copies the server in; at the end of a day offline, what the
/// device holds is what it held that morning with the day's history played over it.
class CareerTest : public TrialTest {
public:
    CareerTest() { ledger = ledgerFolder_.Path() / "ledger.jsonl"; }

    void Live(const std::vector<Day>& days) {
        SaveVeteran();
        std::map<std::filesystem::path, std::string> devices[2] = {Snapshot().files, {}};
        Disk server;
        const Ticks firstDay = Time::UtcNow();
        int runs = 0;
        for (std::size_t index = 0; index < days.size(); ++index) {
            const Day& day = days[index];
            SCOPED_TRACE(fmt::format("day {} on device {}", day.date, day.device));
            Disk disk{.files = devices[day.device], .time = firstDay + day.date * kDay + day.clockOff};
            for (const auto& [file, bytes] : server.files) disk.files[file] = bytes;
            SwitchOn(disk, day.link);

            const auto player = JoinPilot(index + 1);
            player->startsRuns = false;
            ASSERT_TRUE(RunUntil([&] { return player->IsRestingInTitleRoom(); }, 300))
                << "the start: " << pilot::Observer::Whereabouts();
            if (day.link == Link::Online) ExpectTheServersView("at the start");
            if (day.link == Link::Offline) offlineDays_.push_back(index);
            const Morning morning{GamesView(), Player().offlineHistory};

            const int entered = Player().gameSystem.totalDungeonEnteredCount;
            player->startsRuns = true;
            bool wasDonating = false;
            const auto isDone = [&] {
                // A later answer that carries the server's balance would hide a donation credited otherwise.
                const bool isDonating = IsDonating();
                if (day.link == Link::Online && wasDonating && !isDonating && IsDonationOpen()) {
                    ExpectTheServersView("after a donation");
                    ++donationsWatched_;
                }
                wasDonating = isDonating;
                return Player().gameSystem.totalDungeonEnteredCount >= entered + day.runs &&
                       !Player().isEnteredDungeon && player->IsRestingInTitleRoom();
            };
            ASSERT_TRUE(RunUntil(isDone, kLongestDay)) << "the runs: " << pilot::Observer::Whereabouts();
            runs += Player().gameSystem.totalDungeonEnteredCount - entered;
            if (day.link == Link::Online) {
                ExpectTheServersView("at the end of the day");
                EXPECT_TRUE(Player().offlineHistory.IsEmpty()) << "an online day left a history to tell";
            } else {
                ExpectTheDaysHistoryPlayedOver(morning);
                ExpectOfflineHistory();
            }
            App().SetPaused(true);

            const Disk left = Snapshot();
            devices[day.device].clear();
            server.files.clear();
            for (const auto& [file, bytes] : left.files) {
                const bool isServers = file.string().starts_with((dataFolder.Path() / "server").string());
                (isServers ? server.files : devices[day.device])[file] = bytes;
            }
            // The second device begins as a copy of the first after its first day, and so signs in to the same
            // account, and holds an older save whenever it comes back.
            if (index == 0) devices[1] = devices[0];
        }
        AddUp(days.size(), runs);
    }

private:
    /// What the server has last committed for the player.
    Holdings LastCommitted() const {
        std::ifstream file(*ledger);
        Holdings last;
        for (std::string line; std::getline(file, line);) {
            const engine::Value entry = engine::ParseJson(line);
            if (entry.At("player").AsInt() != 0) last = engine::FromValue<Holdings>(entry.At("after"));
        }
        return last;
    }

    static bool IsDonationOpen() {
        const auto popup = UIPopupDonation::Popup();
        return popup && popup->IsOpen();
    }
    /// Asked of the server from the donation popup, and not yet answered.
    static bool IsDonating() { return Player().openClaim.amount != 0 && IsDonationOpen(); }

    static Holdings GamesView() { return {User().Diamond(), Player().hasChestBoxes, Player().buyChestBoxes}; }

    void ExpectTheServersView(const char* when) const {
        Holdings server = LastCommitted(), game = GamesView();
        for (auto* boxes : {&server.hasChestBoxes, &server.buyChestBoxes, &game.hasChestBoxes, &game.buyChestBoxes})
            std::ranges::sort(*boxes);
        EXPECT_EQ(game.diamondPoint, server.diamondPoint) << "the game's diamonds are not the server's " << when;
        EXPECT_EQ(game.hasChestBoxes, server.hasChestBoxes) << "the game's boxes are not the server's " << when;
        EXPECT_EQ(game.buyChestBoxes, server.buyChestBoxes) << "the game's bought boxes are not the server's " << when;
    }

    /// What an offline day began with.
    struct Morning {
        Holdings holdings;
        UserDataOfflineHistory history;
    };

    /// Every change of the day is in the history, once.
    static void ExpectTheDaysHistoryPlayedOver(const Morning& morning) {
        const UserDataOfflineHistory& history = Player().offlineHistory;
        const Holdings now = GamesView();
        EXPECT_EQ(now.diamondPoint - morning.holdings.diamondPoint,
                  history.diamondHistory - morning.history.diamondHistory)
            << "the diamonds of the day are not those of its history";
        const auto since = [](const std::vector<int>& evening, const std::vector<int>& morning) {
            std::vector<int> added = evening;
            for (const int box : morning) {
                if (const auto found = std::ranges::find(added, box); found != added.end()) added.erase(found);
            }
            return added;
        };
        EXPECT_EQ(Sorted(now.hasChestBoxes),
                  Replayed(morning.holdings.hasChestBoxes,
                           since(history.addChestBoxHistory, morning.history.addChestBoxHistory),
                           since(history.removeChestBoxHistory, morning.history.removeChestBoxHistory)))
            << "the boxes of the day are not those of its history";
        EXPECT_EQ(Sorted(now.buyChestBoxes),
                  Replayed(morning.holdings.buyChestBoxes,
                           since(history.addBuyChestBoxHistory, morning.history.addBuyChestBoxHistory),
                           since(history.removeBuyChestBoxHistory, morning.history.removeBuyChestBoxHistory)))
            << "the bought boxes of the day are not those of its history";
    }

    /// What an offline day leaves for the server to hear: its claims are claimed again, the rest told in a history.
    void ExpectOfflineHistory() {
        const UserDataOfflineHistory& history = Player().offlineHistory;
        int untold = history.diamondHistory;
        for (const int id : history.claimedAchievementIds) untold -= Prices().AchievementReward(id).diamonds;
        untoldDiamonds_ += untold;
        offlineClaims_ += static_cast<int>(history.claimedAchievementIds.size());
    }

    void AddUp(std::size_t days, int runs) {
        std::ifstream file(*ledger);
        Tally tally;
        std::optional<Holdings> last, first;
        for (std::string text; std::getline(file, text);) {
            const engine::Value line = engine::ParseJson(text);
            if (line.At("player").AsInt() == 0) continue;
            ++tally.lines;
            const auto before = engine::FromValue<Holdings>(line.At("before"));
            const auto after = engine::FromValue<Holdings>(line.At("after"));
            const std::string route = line.At("route").AsString();
            SCOPED_TRACE(text);
            if (!first) first = before;
            if (last) {
                EXPECT_EQ(before, *last) << "changed between two commits";
            }
            last = after;
            Explain(route, line, before, after, tally);
        }
        ASSERT_TRUE(first && last) << "nothing in the ledger";
        const std::int64_t explained =
            first->diamondPoint + tally.donations + tally.claims + tally.offline - tally.purchases - tally.continues;
        EXPECT_EQ(explained, last->diamondPoint);
        EXPECT_EQ(tally.offline, untoldDiamonds_) << "an offline history was lost, or told more than once";
        EXPECT_GE(tally.seasonsPaid, 1) << "no season ended with a reward";
        fmt::print(
            "career: {} days, {} runs, {} committed changes: donations {} plus claims {} plus offline {} less "
            "purchases "
            "{} and continues {} is the server's {} (hundredths); {} daily gifts on {} days; {} seasons paid; {} "
            "achievements paid, {} of them claimed offline; {} offline histories told; {} donations from the popup "
            "online\n",
            days, runs, tally.lines, tally.donations, tally.claims, tally.offline, tally.purchases, tally.continues,
            last->diamondPoint, tally.gifts, tally.giftDays.size(), tally.seasonsPaid, tally.achievementsPaid,
            offlineClaims_, tally.historiesTold, donationsWatched_);
    }

    void Explain(const std::string& route, const engine::Value& line, const Holdings& before, const Holdings& after,
                 Tally& tally) {
        const engine::Value& request = line.At("request");
        const engine::Value& answer = line.At("answer");
        const engine::Value* result = answer.Find("responseData");
        const std::int64_t gained = after.diamondPoint - before.diamondPoint;
        const auto [ownedIn, ownedOut] = Moved(before.hasChestBoxes, after.hasChestBoxes);
        const auto [boughtIn, boughtOut] = Moved(before.buyChestBoxes, after.buyChestBoxes);
        const bool isStill =
            gained == 0 && ownedIn.empty() && ownedOut.empty() && boughtIn.empty() && boughtOut.empty();

        if (route == kDonation.path) {
            const std::int64_t price =
                Prices().Donation(IntsOf(request.Find("items")), IntsOf(request.Find("equipItems")));
            EXPECT_EQ(gained, price) << "a donation paid otherwise than at its price";
            EXPECT_EQ(result->At("getDiamondCount").AsInt(), price) << "a donation reported otherwise than its price";
            tally.donations += gained;
        } else if (route == kClearAchievement.path) {
            const int id = static_cast<int>(request.At("achievementId").AsInt());
            const PriceList::Reward& reward = Prices().AchievementReward(id);
            EXPECT_TRUE(tally.paidAchievements.insert(id).second) << "achievement " << id << " paid twice";
            EXPECT_EQ(gained, reward.diamonds);
            EXPECT_EQ(ownedIn, Sorted(reward.boxes));
            tally.claims += gained;
            ++tally.achievementsPaid;
        } else if (route == kBuyChestBox.path) {
            const int box = static_cast<int>(request.At("boxId").AsInt());
            EXPECT_EQ(boughtIn, std::vector{box});
            if (ownedOut.empty()) {
                EXPECT_EQ(-gained, Prices().BoxPrice(box));
            } else {
                EXPECT_EQ(ownedOut, std::vector{box});
                EXPECT_EQ(gained, 0);
            }
            tally.purchases -= gained;
        } else if (route == kContinue.path) {
            EXPECT_EQ(-gained, Prices().ContinuePrice());
            tally.continues -= gained;
        } else if (route == kDailyLogin.path) {
            const bool isGift = result->At("newLoginCount").AsInt() > 0;
            EXPECT_EQ(ownedIn.size(), isGift ? 1u : 0u);
            EXPECT_EQ(gained, 0);
            if (isGift) {
                ++tally.gifts;
                EXPECT_TRUE(tally.giftDays.insert(line.At("time").AsInt() / localserver::kSecondsPerDay).second)
                    << "two daily gifts in a day";
            }
        } else if (route == kCheckSeason.path) {
            std::vector<int> rewards;
            for (const auto& season : result->At("seasonDatas").AsList()) {
                const std::vector<int> ids = IntsOf(season.Find("rewardIds"));
                if (ids.empty()) continue;
                EXPECT_TRUE(tally.paidSeasons.insert(static_cast<int>(season.At("season").AsInt())).second)
                    << "a season paid twice";
                ++tally.seasonsPaid;
                rewards.insert(rewards.end(), ids.begin(), ids.end());
            }
            std::ranges::sort(rewards);
            EXPECT_EQ(ownedIn, rewards);
            EXPECT_EQ(gained, 0);
        } else if (route == kOfflineHistory.path) {
            ++tally.historiesTold;
            EXPECT_EQ(gained, request.At("diamondHistory").AsInt());
            tally.offline += gained;
        } else if (route == kCancelChestBox.path || route == kUseChestBoxes.path) {
            EXPECT_EQ(gained, 0);
        } else if (route != kRegister.path) {
            EXPECT_TRUE(isStill) << route << " changed what the player holds";
        }
    }

    TemporaryFolder ledgerFolder_;
    std::vector<std::size_t> offlineDays_;
    std::int64_t untoldDiamonds_ = 0;
    int offlineClaims_ = 0;
    int donationsWatched_ = 0;
};

/// One account on two devices that take turns, the second every fourth day. On the day after the first season ends, the
/// second device plays offline with its clock a day and an hour behind, so that its save is older than the server's,
/// and online the next day with the clock right. On the day after the second season ends, the first device plays online
/// with its clock a day and an hour behind, back in the season just paid, and the next day with the clock right.
std::vector<Day> CareerOn(const std::vector<int>& dates, int runsADay) {
    constexpr int kFirstSeasonEnd = 14, kSecondSeasonEnd = 28;
    std::vector<Day> days;
    for (const int date : dates) {
        Day& day = days.emplace_back(Day{.date = date, .device = date % 4 == 3 ? 1 : 0, .runs = runsADay});
        if (date == kFirstSeasonEnd + 1 || date == kFirstSeasonEnd + 2) day.device = 1;
        if (date == kFirstSeasonEnd + 1) day.link = HandTest::Link::Offline;
        if (date == kFirstSeasonEnd + 1 || date == kSecondSeasonEnd + 1) day.clockOff = -kDay - kDay / 24;
        if (date == kSecondSeasonEnd + 1) day.device = 0;
    }
    return days;
}

/// The last start is the first season check after the score of the clock set back.
TEST_F(CareerTest, SevenStartsOverThirtyDaysAddUp) {
    Live(CareerOn({0, 14, 15, 16, 28, 29, 30}, 1));
}

class LongCareerTest : public CareerTest {};

TEST_F(LongCareerTest, ThirtyThreeDaysOfTwoRunsAddUp) {
    std::vector<int> dates(33);
    std::iota(dates.begin(), dates.end(), 0);
    Live(CareerOn(dates, 2));
}

}  // namespace
}  // namespace game
