#pragma once

#include <functional>

#include "engine/data/value.h"
#include "game/server/protocol.h"
#include "localserver/call.h"

namespace localserver {

struct GameRoute {
    /// What the route does with a request whose record has been read: from the call to the reply's record, which may be
    /// null. Throws a `Refusal`.
    using Deed = std::function<engine::Value(Call&)>;

    game::ServerRoute route;
    /// Reads the request's record, which may be null, into the deed. It needs no lock, so that a large request keeps
    /// nobody waiting. Throws a `Refusal`, or a `DataError` for a record that cannot be read.
    std::function<Deed(const engine::Value&)> read;
};

/// Null for a path that is no route of the game server.
const GameRoute* FindGameRoute(std::string_view path);

}  // namespace localserver
