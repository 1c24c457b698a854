#pragma once

#include "localserver/database.h"

namespace localserver {

/// Deletes the tokens that sign no one in, those of deleted players and the millions that an earlier server kept, with
/// their receipts. Quick on a file of any size, so that a first start on an earlier server's file listens long before
/// the game gives up on it; at every later start it finds none.
void DeleteDeadTokens(Database& database);

}  // namespace localserver
