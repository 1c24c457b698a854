#include "localserver/dead_tokens.h"

#include <gtest/gtest.h>

#include "localserver/schema.h"
#include "pilot/crowded_server.h"
#include "support/engine/engine_test.h"
#include "tokens_table.h"

namespace localserver {
namespace {

/// An earlier server kept the token of every sign-in that had ended. Taking each one out where it stands reads a page
/// of the file for nearly every token; what the start reads must stay a small part of that, however many there are.
TEST(DeadTokensTest, TheTokensAnEarlierServerKeptAreDeletedInOnePassOverTheFile) {
    const engine::TemporaryFolder folder;
    const pilot::Crowd crowd{.players = 50'000, .endedSignIns = 2, .fullPlayers = 0};
    pilot::FillCrowd(folder.Path(), crowd);
    Database database(folder.Path() / "players.db", kSchema);
    database.Execute(
        "INSERT INTO receipts (sign_in, serial_used, serial_issued, digest, reply) "
        "SELECT digest, '', '', 'dead', '' FROM tokens WHERE player IS NULL LIMIT 1");
    database.Execute(
        "INSERT INTO receipts (sign_in, serial_used, serial_issued, digest, reply) "
        "SELECT digest, '', '', 'live', '' FROM tokens WHERE player = 7");
    const std::int64_t dead = Count(database, "SELECT COUNT(*) FROM tokens WHERE player IS NULL");
    ASSERT_EQ(dead, crowd.players * crowd.endedSignIns);

    const std::int64_t before = database.PagesRead();
    DeleteDeadTokens(database);
    const std::int64_t read = database.PagesRead() - before;
    RecordProperty("pagesRead", std::to_string(read));
    EXPECT_LT(read, dead / 4);

    ExpectOnlyLiveTokens(database);
    EXPECT_EQ(Count(database, "SELECT COUNT(DISTINCT player) FROM tokens"), crowd.players);
    database.Execute("DELETE FROM players WHERE id = 7");
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM tokens WHERE player IS NULL"), 1) << "ON DELETE SET NULL";
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM receipts WHERE digest = 'live'"), 1);

    // A few, such as a deleted player's, go where they stand, with their receipts.
    DeleteDeadTokens(database);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM tokens WHERE player IS NULL"), 0);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM receipts"), 0);
}

}  // namespace
}  // namespace localserver
