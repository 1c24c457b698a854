/*
 * Runs the ranking on top of the `scores` table. Each route first works out the current season
 * from the single calendar row, then builds the standings anew from the database, where a rank is
 * simply a place in the sorted result. Adding a score stores it only if it beats the player's own
 * for that season. Checking the seasons pays out the finished ones, with `paid_seasons` as the
 * record that keeps a reward from being given twice.
 */
#include "localserver/seasons.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/server/nickname.h"
#include "localserver/refusal.h"
#include "localserver/wallet.h"

namespace localserver {
namespace {

constexpr std::size_t kMaxLanguageSize = 32;
/// The first run ends before its player is asked for a nickname.
constexpr std::string_view kNameless = "Wanderer";

struct Standing {
    PlayerId player;
    game::RTRankData entry;
};
using Standings = std::vector<Standing>;

/// A name that an earlier server let through stands, unless it is unsafe to show every player: then it is shown as no
/// name at all.
std::string ShownName(std::string nickname) {
    return !nickname.empty() && game::IsShownSafely(nickname) ? nickname : std::string(kNameless);
}

UnixTime FirstSeasonStart(Call& call) {
    // The first request of any ranking route writes this row, and every season's number and dates
    // are counted from it afterwards.
    if (Rows row = call.database.Query("SELECT first_season_at FROM calendar"); row.Next()) return row.Int64(0);
    // At 200,000 the remainder is 27,200, which gives 172,800, the start of the third day.
    const UnixTime midnight = call.now - call.now % kSecondsPerDay;
    call.database.Execute("INSERT INTO calendar (first_season_at) VALUES (?)", midnight);
    return midnight;
}

int CurrentSeason(Call& call) {
    // Second 1,209,599 after the start is still season 1 and the next one opens season 2. The
    // `max` keeps a clock set back before the start in season 1.
    return static_cast<int>(std::max<UnixTime>(0, call.now - FirstSeasonStart(call)) / kSeasonLength) + 1;
}

/// Best first.
Standings StandingsOf(Call& call, int season) {
    Standings standings;
    // Test bots are left out before ranks are counted, so they take up no place and have no entry
    // of their own.
    Rows rows = call.database.Query(
        "SELECT player, nickname, language, score "
        "FROM scores JOIN players ON players.id = player "
        "WHERE season = ? AND NOT is_testbot ORDER BY score DESC, scores.id",
        season);
    while (rows.Next()) {
        const int rank = static_cast<int>(standings.size()) + 1;
        const std::string name = ShownName(rows.Bytes(1)) + "_" + rows.Bytes(2);
        standings.push_back({rows.Int64(0), {rank, name, static_cast<float>(rows.Real(3))}});
    }
    return standings;
}

std::optional<game::RTRankData> EntryOf(PlayerId player, const Standings& standings) {
    const auto found = std::ranges::find(standings, player, &Standing::player);
    return found != standings.end() ? std::optional(found->entry) : std::nullopt;
}

/// A better score takes the place of the player's earlier one, and ranks after those that reached it first.
bool KeepIfBest(Call& call, int season, const game::RTRankRequest& request) {
    // REPLACE deletes the old row, found by its unique season and player, and the new one gets a
    // higher id, which puts it behind equal scores. An equal or lower score selects nothing, so no
    // row changes and the result is false.
    return call.database.Execute(
               "INSERT OR REPLACE INTO scores (season, player, score, language) SELECT ?1, ?2, ?3, ?4 "
               "WHERE NOT EXISTS (SELECT 1 FROM scores WHERE season = ?1 AND player = ?2 AND score >= ?3)",
               season, call.player, double{request.newScore}, request.languageCode) > 0;
}

/// A clock set back may bring a score to a season that has been paid, which changes the standings alone.
std::vector<int> UnpaidSeasonsBefore(Call& call, int season) {
    // The list is read to its end before any payout, since `PayOut` writes to the table that this
    // query reads.
    std::vector<int> seasons;
    Rows rows = call.database.Query(
        "SELECT season FROM scores WHERE player = ?1 AND season < ?2 "
        "AND NOT EXISTS (SELECT 1 FROM paid_seasons WHERE player = ?1 AND paid_seasons.season = scores.season) "
        "ORDER BY season",
        call.player, season);
    while (rows.Next()) seasons.push_back(rows.Int(0));
    return seasons;
}

std::optional<game::RTCheckSeasonResult::SeasonData> PayOut(Call& call, int season) {
    // The season is marked even if no entry or tier is found below, so it is not looked at again.
    call.database.Execute("INSERT INTO paid_seasons (player, season) VALUES (?, ?)", call.player, season);
    const auto entry = EntryOf(call.player, StandingsOf(call, season));
    if (!entry) return std::nullopt;

    for (const Rules::SeasonTier& tier : call.rules.seasonTiers) {
        // A tier without a last rank compares the rank with itself, which never excludes it: rank
        // 40 fits a tier from 11 on. The first tier that fits wins.
        if (entry->rank < tier.firstRank || entry->rank > tier.lastRank.value_or(entry->rank)) continue;
        for (const int box : tier.boxes) Wallet(call.database, call.player).Put(Shelf::Owned, box);
        return {{season, entry->rank, tier.boxes}};
    }
    return std::nullopt;
}

}  // namespace

game::RTRankResult AddScore(Call& call, const game::RTRankRequest& request) {
    Require(std::isfinite(request.newScore) && request.newScore > 0 && request.newScore <= call.rules.bestScore);
    Require(request.languageCode.size() <= kMaxLanguageSize);
    // Taking `unsigned char` matters, since `isalpha` is undefined for negative values. An empty
    // code passes.
    Require(std::ranges::all_of(request.languageCode, [](unsigned char c) { return std::isalpha(c) != 0; }));

    const int season = CurrentSeason(call);
    game::RTRankResult result{.rank = 1, .isNewRecord = KeepIfBest(call, season, request)};
    for (const auto& [player, entry] : StandingsOf(call, season)) {
        // With others at 90, 70 and 50, a 60 passes two entries and stops at the third: rank 3,
        // next above it the 70 at rank 2. The player's own better score is skipped, so a weaker
        // run is ranked as though it stood alone.
        if (entry.score < request.newScore || (player == call.player && entry.score == request.newScore)) break;
        if (player == call.player) continue;
        result.nextRank = entry;
        result.nextRank->rank = result.rank++;
    }
    return result;
}

game::RTTopRankResult TopRanks(Call& call, const game::RTTopRankRequest& request) {
    const int current = CurrentSeason(call);
    Require(request.season >= 0 && request.season <= current && request.topCount >= 0);

    const int season = request.season == 0 ? current : request.season;
    const Standings standings = StandingsOf(call, season);
    const UnixTime start = FirstSeasonStart(call) + (season - 1) * kSeasonLength;
    // The player's own entry is looked up in the full standings, so it is present even below
    // `topCount`.
    game::RTTopRankResult result{season, {}, EntryOf(call.player, standings), start, start + kSeasonLength};
    for (const Standing& standing : standings) {
        if (standing.entry.rank <= request.topCount) result.topRankDatas.push_back(standing.entry);
    }
    return result;
}

game::RTCheckSeasonResult CheckSeason(Call& call) {
    const int current = CurrentSeason(call);
    game::RTCheckSeasonResult result;
    for (const int season : UnpaidSeasonsBefore(call, current)) {
        if (auto payout = PayOut(call, season)) result.seasonDatas.push_back(std::move(*payout));
    }
    if (const auto entry = EntryOf(call.player, StandingsOf(call, current))) {
        // The current season carries no boxes, as it is not paid yet.
        result.seasonDatas.push_back({current, entry->rank, std::nullopt});
    }
    return result;
}

}  // namespace localserver
