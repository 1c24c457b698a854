#pragma once

#include <optional>
#include <string>

#include "game/server/rt_records.h"
#include "localserver/database.h"
#include "localserver/rules.h"
#include "localserver/schema.h"

namespace localserver {

/// What a route works with while it answers one request, inside that request's transaction.
struct Call {
    Database& database;
    const Rules& rules;
    /// What the server check answers.
    const game::RTCheckServerResultData& status;
    UnixTime now = 0;
    /// The holder of the token, on the routes that need one.
    PlayerId player = 0;
    /// Set by a route that signs a player in, to be sent with the reply.
    std::optional<std::string> issuedToken;
};

}  // namespace localserver
