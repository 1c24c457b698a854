/*
 * Appends one line of JSON to a file for each call of `Write`, through a descriptor that the
 * constructor opens and the destructor closes. `Write` strips secrets from the request and the
 * answer before it joins them with the holdings. Those come from `HoldingsOfEveryone`, which the
 * server calls before and after a request's deed.
 */
#include "localserver/ledger.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>

#include "engine/data/json.h"
#include "localserver/wallet.h"

namespace localserver {
namespace {

constexpr mode_t kOwnerOnly = 0600;

/// An account's id is what signs its player in.
void LeaveOutId(engine::Value& account) {
    if (account.IsMap()) account.Erase("id");
}

/// Save files by their length and accounts without their ids, wherever they are in a record.
void LeaveOutSecrets(engine::Value& value) {
    // Searches lists and maps to any depth. A "userdata" string of 2048 bytes becomes the number
    // 2048.
    if (value.IsList()) {
        for (engine::Value& item : value.AsList()) LeaveOutSecrets(item);
    } else if (value.IsMap()) {
        for (auto& [key, member] : value.AsMap()) {
            if (key == "userdata" && member.IsString()) {
                member = static_cast<std::int64_t>(member.AsString().size());
            } else if (key == "account") {
                LeaveOutId(member);
            } else if (key == "accounts" && member.IsList()) {
                for (engine::Value& account : member.AsList()) LeaveOutId(account);
            } else {
                LeaveOutSecrets(member);
            }
        }
    }
}

}  // namespace

std::map<PlayerId, Holdings> HoldingsOfEveryone(Database& database) {
    std::vector<PlayerId> players;
    // The ids are gathered first, so that this query is over before any `Wallet` is built.
    for (Rows rows = database.Query("SELECT id FROM players"); rows.Next();) players.push_back(rows.Int64(0));
    std::map<PlayerId, Holdings> everyone;
    for (const PlayerId player : players) {
        const Wallet wallet(database, player);
        everyone[player] = {wallet.Diamonds(), wallet.Boxes(Shelf::Owned), wallet.Boxes(Shelf::Bought)};
    }
    return everyone;
}

Ledger::Ledger(const std::filesystem::path& file)
    : descriptor_(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnly)) {
    // The mode given to `open` counts only for a file that it creates, so `fchmod` sets it on an
    // existing one too.
    if (descriptor_ >= 0 && ::fchmod(descriptor_, kOwnerOnly) == 0) return;
    const std::string reason = std::generic_category().message(errno);
    // The destructor does not run when the constructor throws. `errno` was read above because
    // `close` may change it.
    if (descriptor_ >= 0) ::close(descriptor_);
    throw std::runtime_error("the ledger " + file.string() + " cannot be written: " + reason);
}

Ledger::~Ledger() {
    ::close(descriptor_);
}

void Ledger::Write(UnixTime time, std::string_view route, PlayerId player, const Holdings& before,
                   const Holdings& after, engine::Value request, engine::Value answer) {
    // `LeaveOutSecrets` does not look for this key.
    answer.Erase("tokenData");
    LeaveOutSecrets(request);
    LeaveOutSecrets(answer);
    const engine::Value line = engine::Value::Map{{"time", time},
                                                  {"route", route},
                                                  {"player", player},
                                                  {"before", engine::ToValue(before)},
                                                  {"after", engine::ToValue(after)},
                                                  {"request", std::move(request)},
                                                  {"answer", std::move(answer)}};
    // A line that the disk will not take is left out: the ledger watches, and stops no request.
    const std::string whole = engine::WriteJson(line) + '\n';
    std::string_view text = whole;
    while (!text.empty()) {
        // A write may take only part of the text: if 120 of 300 bytes went, the next round sends
        // the other 180. An interrupted one is tried again.
        const ssize_t written = ::write(descriptor_, text.data(), text.size());
        if (written < 0 && errno != EINTR) return;
        if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace localserver
