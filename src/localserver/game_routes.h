#pragma once

#include <functional>

#include "engine/data/value.h"
#include "game/server/protocol.h"
#include "localserver/call.h"

namespace localserver {

struct GameRoute {
    game::ServerRoute route;
    /// From the request's record to the reply's, either of which may be null. Throws a `Refusal`, or a `DataError` for
    /// a record that cannot be read.
    std::function<engine::Value(Call&, const engine::Value&)> answer;
};

/// Null for a path that is no route of the game server.
const GameRoute* FindGameRoute(std::string_view path);

}  // namespace localserver
