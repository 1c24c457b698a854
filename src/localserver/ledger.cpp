#include "localserver/ledger.h"

#include "engine/data/json.h"
#include "localserver/wallet.h"

namespace localserver {
namespace {

/// Save files by their length, wherever they are in a record.
void Shorten(engine::Value& value) {
    if (value.IsList()) {
        for (engine::Value& item : value.AsList()) Shorten(item);
    } else if (value.IsMap()) {
        for (auto& [key, member] : value.AsMap()) {
            if (key == "userdata" && member.IsString()) {
                member = static_cast<std::int64_t>(member.AsString().size());
            } else {
                Shorten(member);
            }
        }
    }
}

}  // namespace

std::map<PlayerId, Holdings> HoldingsOfEveryone(Database& database) {
    std::vector<PlayerId> players;
    for (Rows rows = database.Query("SELECT id FROM players"); rows.Next();) players.push_back(rows.Int64(0));
    std::map<PlayerId, Holdings> everyone;
    for (const PlayerId player : players) {
        const Wallet wallet(database, player);
        everyone[player] = {wallet.Diamonds(), wallet.Boxes(Shelf::Owned), wallet.Boxes(Shelf::Bought)};
    }
    return everyone;
}

Ledger::Ledger(const std::filesystem::path& file) : file_(file, std::ios::app) {
    if (!file_) throw std::runtime_error("the ledger " + file.string() + " cannot be written");
}

void Ledger::Write(UnixTime time, std::string_view route, PlayerId player, const Holdings& before,
                   const Holdings& after, engine::Value request, engine::Value answer) {
    answer.Erase("tokenData");
    Shorten(request);
    Shorten(answer);
    const engine::Value line = engine::Value::Map{{"time", time},
                                                  {"route", route},
                                                  {"player", player},
                                                  {"before", engine::ToValue(before)},
                                                  {"after", engine::ToValue(after)},
                                                  {"request", std::move(request)},
                                                  {"answer", std::move(answer)}};
    file_ << engine::WriteJson(line) << '\n' << std::flush;
}

}  // namespace localserver
