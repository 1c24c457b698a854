#include "localserver/dead_tokens.h"

#include <algorithm>

#include "engine/data/json.h"

namespace localserver {
namespace {

/// The foreign keys unchecked for as long as it lives, which must be longer than the transaction that needs it.
class KeysUnchecked {
public:
    explicit KeysUnchecked(Database& database) : database_(database) { database_.Execute("PRAGMA foreign_keys = OFF"); }
    ~KeysUnchecked() { database_.Execute("PRAGMA foreign_keys = ON"); }
    KeysUnchecked(const KeysUnchecked&) = delete;
    KeysUnchecked& operator=(const KeysUnchecked&) = delete;

private:
    Database& database_;
};

/// The pages that a table leaves freed without being overwritten, for as long as it lives.
class FreedUnwritten {
public:
    explicit FreedUnwritten(Database& database) : database_(database) {
        Rows setting = database_.Query("PRAGMA secure_delete");
        if (setting.Next()) setting_ = setting.Int(0);
        database_.Execute("PRAGMA secure_delete = FAST");
    }
    ~FreedUnwritten() {
        constexpr const char* kSettings[] = {"PRAGMA secure_delete = OFF", "PRAGMA secure_delete = ON",
                                             "PRAGMA secure_delete = FAST"};
        database_.Execute(kSettings[setting_ >= 0 && setting_ <= 2 ? setting_ : 1]);
    }
    FreedUnwritten(const FreedUnwritten&) = delete;
    FreedUnwritten& operator=(const FreedUnwritten&) = delete;

private:
    Database& database_;
    int setting_ = 0;
};

bool IsCopying(Database& database) {
    return database.Query("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'live_tokens'").Next();
}

}  // namespace

bool DeadTokenSweep::Step(Database& database) {
    switch (stage_) {
        case Stage::Look: Begin(database); break;
        case Stage::Read: Read(database); break;
        case Stage::Sort: BetweenSteps(); [[fallthrough]];
        case Stage::Copy: Copy(database); break;
        case Stage::Swap: Swap(database); break;
        case Stage::Done: break;
    }
    return stage_ != Stage::Done;
}

void DeadTokenSweep::BetweenSteps() {
    if (stage_ != Stage::Sort) return;
    std::sort(live_.begin(), live_.end());
    stage_ = Stage::Copy;
}

void DeadTokenSweep::Begin(Database& database) {
    Transaction transaction(database);
    if (!IsCopying(database)) {
        std::int64_t dead = 0;
        {
            Rows counted = database.Query("SELECT COUNT(*) FROM (SELECT 1 FROM tokens WHERE player IS NULL LIMIT ?)",
                                          kFewDeadTokens + 1);
            if (counted.Next()) dead = counted.Int64(0);
        }
        if (dead <= kFewDeadTokens) {
            if (dead > 0) database.Execute("DELETE FROM tokens WHERE player IS NULL");
            transaction.Commit();
            stage_ = Stage::Done;
            return;
        }
        database.Execute(
            "CREATE TABLE live_tokens (digest TEXT PRIMARY KEY, player INTEGER REFERENCES players ON DELETE SET NULL)");
    }
    // Whatever the routes do to the tokens meanwhile, the copy does too. A copy that a kill cut short is kept up with
    // the same triggers, and is read again from the start, since which of its tokens were copied and which came with a
    // sign-in is not known.
    database.Execute(
        "CREATE TRIGGER IF NOT EXISTS live_tokens_insert AFTER INSERT ON tokens WHEN new.player IS NOT NULL BEGIN "
        "INSERT OR REPLACE INTO live_tokens (digest, player) VALUES (new.digest, new.player); END");
    database.Execute(
        "CREATE TRIGGER IF NOT EXISTS live_tokens_delete AFTER DELETE ON tokens BEGIN "
        "DELETE FROM live_tokens WHERE digest = old.digest; END");
    database.Execute(
        "CREATE TRIGGER IF NOT EXISTS live_tokens_update AFTER UPDATE OF player ON tokens BEGIN "
        "UPDATE live_tokens SET player = new.player WHERE digest = new.digest; END");
    transaction.Commit();
    stage_ = Stage::Read;
}

// Taking each dead token out of the middle of the table and of its digests' tree would read and write a page of the
// file for nearly every token. The live ones are read in the order of the table instead, sorted by their digests
// between steps, and copied in that order, which reads the digests' tree in its order and writes each page of the copy
// once.
void DeadTokenSweep::Read(Database& database) {
    std::int64_t rows = 0;
    {
        Rows read = database.Query("SELECT rowid, digest, player FROM tokens WHERE rowid > ? ORDER BY rowid LIMIT ?",
                                   readAfter_, rowsPerStep_);
        while (read.Next()) {
            ++rows;
            readAfter_ = read.Int64(0);
            // A token without a player reads as player 0, which is no player's id.
            if (read.Int64(2) != 0) live_.emplace_back(read.Bytes(1), read.Int64(2));
        }
    }
    if (rows < rowsPerStep_) stage_ = Stage::Sort;
}

void DeadTokenSweep::Copy(Database& database) {
    const std::size_t end = std::min(live_.size(), copied_ + static_cast<std::size_t>(rowsPerStep_));
    engine::Value::List batch;
    batch.reserve(end - copied_);
    for (std::size_t i = copied_; i < end; ++i) {
        batch.push_back(engine::Value::List{engine::Value(live_[i].first), engine::Value(live_[i].second)});
    }
    {
        // The players of the copy need no checking: a token outlives its player only where the routes delete neither.
        const KeysUnchecked keys(database);
        Transaction transaction(database);
        // A token that a sign-in has ended since it was read is not brought back.
        database.Execute(
            "INSERT OR IGNORE INTO live_tokens (digest, player) SELECT value ->> 0, value ->> 1 FROM json_each(?) "
            "WHERE EXISTS (SELECT 1 FROM tokens WHERE digest = value ->> 0)",
            engine::WriteJson(engine::Value(std::move(batch))));
        transaction.Commit();
    }
    copied_ = end;
    if (copied_ == live_.size()) {
        live_ = {};
        stage_ = Stage::Swap;
    }
}

/// The one step that is as long as the table: the copy takes the table's place, and the dead tokens' pages are freed.
void DeadTokenSweep::Swap(Database& database) {
    // Dropping the table with its keys checked would first delete every token, each receipt of each one with it.
    const KeysUnchecked keys(database);
    // Where SQLite is built to overwrite what it deletes, as Debian's is, it would write zeros over every page that the
    // table leaves: some 500 MB for a million players, five times what the copy wrote. Those pages hold digests of
    // tokens that sign no one in, and go to the free pages as they are.
    const FreedUnwritten freed(database);
    Transaction transaction(database);
    // Receipts are few, so they are matched with the tokens kept rather than the other way round.
    database.Execute(
        "DELETE FROM receipts WHERE NOT EXISTS (SELECT 1 FROM live_tokens WHERE live_tokens.digest = sign_in)");
    database.Execute("DROP TABLE tokens");
    database.Execute("ALTER TABLE live_tokens RENAME TO tokens");
    database.Execute("CREATE INDEX tokens_by_player ON tokens (player)");
    transaction.Commit();
    stage_ = Stage::Done;
}

void DeleteDeadTokens(Database& database) {
    DeadTokenSweep sweep;
    while (sweep.Step(database)) sweep.BetweenSteps();
}

}  // namespace localserver
