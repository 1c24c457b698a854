#pragma once

#include <cstddef>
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
/// token comes from a game that never got the reply, and is given that reply once more. Only a digest of each request
/// is kept, with its reply, so a request padded to the size limit costs no more to remember than any other.
class Receipts {
public:
    /// The form's token without its serial number.
    static std::string_view SignInOf(const engine::Form& form);
    /// Whether requests of the route are remembered at all.
    static bool Guards(game::ServerRoute route);
    /// What tells one request from another: its route and the fields that the server reads, whatever else it carries.
    static std::string DigestOf(game::ServerRoute route, const engine::Form& form);

    /// The reply, as JSON, that the request with this digest has had, or null.
    const std::string* Find(std::string_view digest) const;
    /// Adds the renewed token to the reply, and keeps it under the digest. Nothing for a route that is safe to repeat.
    void Issue(game::ServerRoute route, std::string_view signIn, std::string digest, engine::Value& reply);

    /// The bytes of the digests and replies kept.
    std::size_t KeptBytes() const { return keptBytes_; }
    std::size_t KeptCount() const { return recent_.size(); }

private:
    struct Receipt {
        std::string digest;
        std::string reply;
        std::size_t Size() const { return digest.size() + reply.size(); }
    };

    std::deque<Receipt> recent_;
    std::size_t keptBytes_ = 0;
};

}  // namespace localserver
