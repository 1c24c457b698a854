#include "localserver/dead_tokens.h"

namespace localserver {
namespace {

/// Up to this many are deleted where they stand.
constexpr std::int64_t kFewDeadTokens = 10'000;

}  // namespace

void DeleteDeadTokens(Database& database) {
    std::int64_t dead = 0;
    {
        Rows counted = database.Query("SELECT COUNT(*) FROM tokens WHERE player IS NULL");
        if (counted.Next()) dead = counted.Int64(0);
    }
    if (dead == 0) return;
    if (dead <= kFewDeadTokens) {
        Transaction transaction(database);
        database.Execute("DELETE FROM tokens WHERE player IS NULL");
        transaction.Commit();
        return;
    }
    // Taking each one out of the middle of the table and of its digests' tree reads and writes a page of the file for
    // nearly every token. The live ones are copied instead, in the order of their digests, which writes each page of
    // the new table once. The receipts of the dead ones go with them by hand, since the keys are not checked meanwhile.
    database.Execute("PRAGMA foreign_keys = OFF");
    try {
        Transaction transaction(database);
        database.Execute(
            "CREATE TABLE live_tokens (digest TEXT PRIMARY KEY, player INTEGER REFERENCES players ON DELETE SET NULL)");
        database.Execute(
            "INSERT INTO live_tokens (digest, player) "
            "SELECT digest, player FROM tokens NOT INDEXED WHERE player IS NOT NULL ORDER BY +digest");
        // Receipts are few, so they are matched with the tokens kept rather than the other way round.
        database.Execute(
            "DELETE FROM receipts WHERE NOT EXISTS (SELECT 1 FROM live_tokens WHERE live_tokens.digest = sign_in)");
        database.Execute("DROP TABLE tokens");
        database.Execute("ALTER TABLE live_tokens RENAME TO tokens");
        database.Execute("CREATE INDEX tokens_by_player ON tokens (player)");
        transaction.Commit();
    } catch (...) {
        database.Execute("PRAGMA foreign_keys = ON");
        throw;
    }
    database.Execute("PRAGMA foreign_keys = ON");
}

}  // namespace localserver
