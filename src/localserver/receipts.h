#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/data/value.h"
#include "engine/net/form.h"
#include "game/server/protocol.h"

namespace localserver {

/// Keeps a request that spends or earns from being carried out again when the game resends it after a lost reply.
///
/// The reply to such a request renews the serial number at the end of the token. So the same request with the same
/// token comes from a game that never got the reply, and is given that reply once more.
class Receipts {
public:
    /// The form's token without its serial number.
    static std::string_view SignInOf(const engine::Form& form);

    /// The reply that this very request has had, or null.
    const engine::Value* Find(game::ServerRoute route, const engine::Form& form) const;
    /// Adds the renewed token to the reply, and keeps it. Nothing for a route that is safe to repeat.
    void Issue(game::ServerRoute route, const engine::Form& form, engine::Value& reply);

private:
    struct Receipt {
        std::string_view path;
        decltype(engine::Form::fields) fields;
        engine::Value reply;
    };

    std::deque<Receipt> recent_;
};

}  // namespace localserver
