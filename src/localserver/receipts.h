#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/value.h"
#include "engine/net/form.h"
#include "game/server/protocol.h"
#include "localserver/database.h"
#include "localserver/schema.h"

namespace localserver {

/// Keeps a request that spends or earns from being carried out again when the game resends it after a lost reply.
///
/// The reply to such a request renews the serial number at the end of the token. So the same request with the same
/// token comes from a game that never got the reply, and is given that reply once more. Each sign-in keeps the
/// receipts of its latest such requests in the players' file, written in the request's own transaction, so a resend
/// is answered from its receipt after a restart of the server and whatever other players send. A serial that the
/// sign-in was never given, or whose receipts are gone, is refused rather than carried out. Only a digest of each
/// request is kept, with its reply, so a request padded to the size limit costs no more to remember than any other.
/// A request that names its act is judged by `ActReceipts` instead, and only takes its renewed token from here.
class Receipts {
public:
    /// How many receipts each sign-in keeps: the game has a few requests on the way at once at most.
    static constexpr std::size_t kKeptPerSignIn = 16;

    /// The form's token without its serial number.
    static std::string_view SignInOf(const engine::Form& form);
    /// The serial number at the end of the form's token; empty for the token that a sign-in hands out.
    static std::string_view SerialOf(const engine::Form& form);
    /// Whether requests of the route are remembered at all.
    static bool Guards(game::ServerRoute route);
    /// What tells one request from another: its route and the fields that the server reads, whatever else it carries.
    static std::string DigestOf(game::ServerRoute route, const engine::Form& form);

    /// `signIn` is the digest under which the sign-in's token is kept.
    Receipts(Database& database, std::string signIn) : database_(database), signIn_(std::move(signIn)) {}

    /// Whether the sign-in was given the serial and still keeps what it was given for, or has carried nothing out yet.
    bool Knows(std::string_view serial) const;
    /// The reply, as JSON, that the request with this digest has had, or nothing.
    std::optional<std::string> Find(std::string_view digest) const;
    /// Adds a renewed token to the reply and keeps the reply under the digest, as part of the request's transaction.
    void Issue(std::string_view token, std::string_view serial, std::string_view digest, engine::Value& reply);

private:
    Database& database_;
    std::string signIn_;
};

/// Keeps an act that pays or spends from happening twice, whatever sign-in its resend comes under.
///
/// The device names each such act with an id of its own before the request leaves, and resends a request whose answer
/// it did not hear under the same id, also after a restart of the game, of the server, or both. So the receipt is kept
/// by player and act id in the players' file, written in the act's own transaction, and a resend is given the reply
/// that the act had. The same id with another route or another record is no resend, and is refused. An act that was
/// refused changed nothing and leaves no receipt, so its resend is judged afresh.
class ActReceipts {
public:
    /// How many receipts each player keeps, the latest ones: far more than one session's acts, any of which a device
    /// may still be waiting to hear of at its next start.
    static constexpr std::size_t kKeptPerPlayer = 256;
    /// How long a receipt is kept, by the server's clock, once the player acts again: a device that resends past it has
    /// been away for three months.
    static constexpr UnixTime kKeptFor = 90 * kSecondsPerDay;
    static constexpr std::size_t kLongestId = 64;

    /// The form's act id, if it names one.
    static std::optional<std::string_view> IdOf(const engine::Form& form);
    /// Whether the text may name an act: 1 to 64 letters, digits, underscores and hyphens.
    static bool IsId(std::string_view id);
    /// Whether requests of the route are acts.
    static bool Guards(game::ServerRoute route);
    /// What a resend repeats: the route and the record, whatever token it comes with.
    static std::string DigestOf(game::ServerRoute route, const engine::Form& form);

    ActReceipts(Database& database, PlayerId player) : database_(database), player_(player) {}

    struct Receipt {
        std::string digest;
        /// As JSON, without a token; empty when the players' file no longer reads.
        std::string reply;
    };
    std::optional<Receipt> Find(std::string_view id) const;
    /// Keeps the reply, without its token, and lets go of the receipts past the bounds.
    void Keep(std::string_view id, std::string_view digest, const engine::Value& reply, UnixTime now);

private:
    Database& database_;
    PlayerId player_;
};

}  // namespace localserver
