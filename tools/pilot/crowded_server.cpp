/*
 * Fills a players' database in bulk, with SQL that generates the rows inside SQLite instead of
 * sending them one by one. One transaction adds players with consecutive ids, and the accounts,
 * tokens and boxes then find the new players by the first of those ids. The journal settings are
 * changed before and after it, because SQLite can't switch them within a transaction.
 */
#include "pilot/crowded_server.h"

#include "localserver/database.h"
#include "localserver/schema.h"

namespace pilot {

// The id must match the one that FillCrowd builds in SQL, where the first new player gets
// "crowd-0".
game::ServerDataAccount CrowdAccount(int n) {
    return {game::RTUserKind::Custom, "crowd-" + std::to_string(n)};
}

void FillCrowd(const std::filesystem::path& dataFolder, const Crowd& crowd) {
    localserver::Database database(dataFolder / "players.db", localserver::kSchema);
    // A file that is being filled from nothing needs no journal.
    database.Execute("PRAGMA journal_mode = OFF");
    database.Execute("PRAGMA synchronous = OFF");
    {
        localserver::Transaction transaction(database);
        // The first free id: an empty table gives 0 + 1 = 1. If players 1 to 5 exist, the crowd
        // starts at 6, and player 6 is "crowd-0".
        localserver::Rows last = database.Query("SELECT COALESCE(MAX(id), 0) FROM players");
        const std::int64_t base = last.Next() ? last.Int64(0) + 1 : 1;
        database.Execute(
            "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2) "
            "INSERT INTO players (id, registered_at, signed_in_at, timezone, diamonds) "
            "SELECT ?1 + i, 0, 0, 0, 100000 FROM n",
            base, crowd.players);
        database.Execute(
            "INSERT INTO accounts (kind, id, display_name, player) "
            "SELECT ?2, 'crowd-' || (id - ?1), '', id FROM players WHERE id >= ?1",
            base, game::RTUserKind::Custom);
        // The digest is 32 random bytes written as 64 hex digits, so it belongs to no token that
        // anyone was given.
        database.Execute(
            "INSERT INTO tokens (digest, player) SELECT lower(hex(randomblob(32))), id FROM players "
            "WHERE id >= ?",
            base);
        // Each round adds one token without a player for each member of the crowd: by default 2
        // rounds of 1,000,000 rows.
        for (int ended = 0; ended < crowd.endedSignIns; ++ended) {
            database.Execute(
                "INSERT INTO tokens (digest, player) SELECT lower(hex(randomblob(32))), NULL FROM players "
                "WHERE id >= ?",
                base);
        }
        // The cross join yields a row for each player, shelf and count: by default 200 × 2 ×
        // 10,000 = 4,000,000 boxes.
        database.Execute(
            "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?3), "
            "shelves (shelf) AS (VALUES (0), (1)) "
            "INSERT INTO boxes (player, shelf, box) "
            "SELECT id, shelf, ?4 FROM players, shelves, n WHERE id >= ?1 AND id < ?1 + ?2",
            base, crowd.fullPlayers, crowd.boxesPerShelf, crowd.box);
        transaction.Commit();
    }
    // Must follow the block above, whose end closes the transaction. SQLite keeps WAL mode in the
    // file, so later connections find it set.
    database.Execute("PRAGMA journal_mode = WAL");
}

}  // namespace pilot
