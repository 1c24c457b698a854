#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "localserver/database.h"

namespace localserver {

/// The first column of the first row, or -1 without one.
inline std::int64_t Count(Database& database, const char* sql) {
    Rows rows = database.Query(sql);
    return rows.Next() ? rows.Int64(0) : -1;
}

/// The tokens as the schema makes them once the dead ones are gone: none without a player, no receipt of a dead one
/// left and the live one's kept, the keys checked again, and a player's tokens found by their index.
inline void ExpectOnlyLiveTokens(Database& database) {
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM tokens WHERE player IS NULL"), 0);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM receipts WHERE digest = 'dead'"), 0);
    EXPECT_EQ(Count(database, "SELECT COUNT(*) FROM receipts WHERE digest = 'live'"), 1);
    EXPECT_EQ(Count(database, "PRAGMA foreign_keys"), 1);
    EXPECT_FALSE(database.Query("PRAGMA foreign_key_check").Next());
    Rows plan = database.Query("EXPLAIN QUERY PLAN SELECT digest FROM tokens WHERE player = 7");
    ASSERT_TRUE(plan.Next());
    EXPECT_NE(plan.Bytes(3).find("tokens_by_player"), std::string::npos) << plan.Bytes(3);
}

}  // namespace localserver
