#pragma once

#include <exception>

#include "game/server/protocol.h"

namespace localserver {

/// Ends a request with an error code. Whatever the request had changed so far is undone.
struct Refusal : std::exception {
    explicit Refusal(game::RTErrorCode code) : code(code) {}
    const char* what() const noexcept override { return "the request was refused"; }

    game::RTErrorCode code;
};

/// The default code is the answer to a malformed request.
inline void Require(bool condition, game::RTErrorCode otherwise = game::RTErrorCode::ResponseError) {
    if (!condition) throw Refusal(otherwise);
}

}  // namespace localserver
