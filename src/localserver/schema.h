/*
 * Sets the id and time types, the shared limits and the SQL that brings the players' file to the
 * present layout. The script can run on a new file as well as on one already in use: tables and
 * indexes are created only where they are absent, and rows carried over from older tables are
 * inserted with duplicates ignored. One transaction spans it all, so a file is never left between
 * two layouts. Nearly every table hangs off `players`, whose deletion is meant to take the
 * player's rows along.
 */
#pragma once

#include <cstdint>

namespace localserver {

using PlayerId = std::int64_t;
using UnixTime = std::int64_t;

// Typed as `UnixTime`, so that longer spans built from it are worked out in 64 bits.
inline constexpr UnixTime kSecondsPerHour = 3600;
// This is 86,400, and as Unix time counts no leap seconds, a time modulo this is the seconds since
// midnight, UTC.
inline constexpr UnixTime kSecondsPerDay = 24 * kSecondsPerHour;
/// The most boxes that a player keeps on each shelf. Play brings a few dozen; an offline history of the longest kind
/// fills a shelf, and what it adds past that is left out.
inline constexpr int kMostBoxesPerShelf = 10000;

// `IF NOT EXISTS` leaves a table that is there untouched, so a column added to a `CREATE TABLE`
// here does not reach existing files; they need a statement of their own. Order matters near the
// end: `ended_sign_ins` is created even for a new file so that the copy out of it can run,
// `ended_tokens` must exist before that copy, and the drop comes last. SQLite lets any number of
// rows hold a NULL nickname despite UNIQUE, and its NOCASE folds ASCII letters only. The
// REFERENCES clauses take effect only on connections with foreign keys switched on, which SQLite
// by default leaves off.
inline constexpr const char* kSchema = R"sql(
BEGIN;

CREATE TABLE IF NOT EXISTS players (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    registered_at INTEGER NOT NULL,
    signed_in_at  INTEGER NOT NULL,
    timezone      INTEGER NOT NULL,
    nickname      TEXT UNIQUE COLLATE NOCASE,
    is_testbot    INTEGER NOT NULL DEFAULT 0,
    diamonds      INTEGER NOT NULL DEFAULT 0,
    login_count   INTEGER NOT NULL DEFAULT 0,
    login_day     INTEGER NOT NULL DEFAULT -1
);

CREATE TABLE IF NOT EXISTS accounts (
    kind         INTEGER NOT NULL,
    id           TEXT NOT NULL,
    display_name TEXT NOT NULL,
    player       INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    UNIQUE (kind, id)
);

-- A token outlives its sign-in, with no player, so that its holder can be told why it stopped working.
CREATE TABLE IF NOT EXISTS tokens (
    digest TEXT PRIMARY KEY,
    player INTEGER REFERENCES players ON DELETE SET NULL
);

CREATE TABLE IF NOT EXISTS saves (
    player INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    ticks  INTEGER NOT NULL,
    bytes  BLOB NOT NULL
);

CREATE TABLE IF NOT EXISTS boxes (
    id     INTEGER PRIMARY KEY,
    player INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    shelf  INTEGER NOT NULL,
    box    INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS claims (
    player      INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    achievement INTEGER NOT NULL,
    PRIMARY KEY (player, achievement)
);

-- The last offline history of each player's present sign-in.
CREATE TABLE IF NOT EXISTS histories (
    player INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    json   TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS calendar (
    first_season_at INTEGER NOT NULL
);

-- Of two equal scores the one with the lower id, the earlier one, ranks higher.
CREATE TABLE IF NOT EXISTS scores (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    season   INTEGER NOT NULL,
    player   INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    score    REAL NOT NULL,
    language TEXT NOT NULL,
    is_paid  INTEGER NOT NULL DEFAULT 0,
    UNIQUE (season, player)
);

-- A season's reward goes to each player once, whatever becomes of the score that earned it.
CREATE TABLE IF NOT EXISTS paid_seasons (
    player INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    season INTEGER NOT NULL,
    PRIMARY KEY (player, season)
);
INSERT OR IGNORE INTO paid_seasons (player, season) SELECT player, season FROM scores WHERE is_paid;

-- What a route reads by player, so that no request's cost grows with the other players' rows.
CREATE INDEX IF NOT EXISTS boxes_by_player ON boxes (player, shelf, box);
CREATE INDEX IF NOT EXISTS accounts_by_player ON accounts (player);
CREATE INDEX IF NOT EXISTS tokens_by_player ON tokens (player);
CREATE INDEX IF NOT EXISTS scores_by_player ON scores (player);

-- Where an earlier server kept the token of each player's sign-in before the present one; its rows move to
-- ended_tokens below. Tokens that sign no one in are deleted.
CREATE TABLE IF NOT EXISTS ended_sign_ins (
    player INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    digest TEXT NOT NULL UNIQUE
);
DELETE FROM tokens WHERE player IS NULL;

-- What a sign-in's latest requests that spend or earn were answered, under the digest of its token.
CREATE TABLE IF NOT EXISTS receipts (
    id            INTEGER PRIMARY KEY,
    sign_in       TEXT NOT NULL REFERENCES tokens ON DELETE CASCADE,
    serial_used   TEXT NOT NULL,
    serial_issued TEXT NOT NULL,
    digest        BLOB NOT NULL,
    -- Gzipped JSON.
    reply         BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS receipts_by_sign_in ON receipts (sign_in, digest);

-- What each nickname looks like, so that no two players are shown names that look alike.
CREATE TABLE IF NOT EXISTS nickname_skeletons (
    player   INTEGER PRIMARY KEY REFERENCES players ON DELETE CASCADE,
    skeleton TEXT NOT NULL UNIQUE
);

-- The tokens of each player's latest sign-ins before the present one, so that their holders can be told why they
-- stopped working.
CREATE TABLE IF NOT EXISTS ended_tokens (
    id     INTEGER PRIMARY KEY,
    player INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    digest TEXT NOT NULL UNIQUE
);
CREATE INDEX IF NOT EXISTS ended_tokens_by_player ON ended_tokens (player);
INSERT OR IGNORE INTO ended_tokens (player, digest) SELECT player, digest FROM ended_sign_ins;
DROP TABLE ended_sign_ins;

-- What each player's latest acts that pay or spend were answered, by the id that the device gave each act.
CREATE TABLE IF NOT EXISTS act_receipts (
    id      INTEGER PRIMARY KEY,
    player  INTEGER NOT NULL REFERENCES players ON DELETE CASCADE,
    act     TEXT NOT NULL,
    made_at INTEGER NOT NULL,
    digest  BLOB NOT NULL,
    -- Gzipped JSON, without a token.
    reply   BLOB NOT NULL,
    UNIQUE (player, act)
);
CREATE INDEX IF NOT EXISTS act_receipts_by_player ON act_receipts (player);

COMMIT;
)sql";

}  // namespace localserver
