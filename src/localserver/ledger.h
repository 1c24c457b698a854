#pragma once

#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/data/value.h"
#include "localserver/database.h"
#include "localserver/schema.h"

namespace localserver {

/// What a player holds that the server pays and takes.
struct Holdings {
    int diamondPoint = 0;
    std::vector<int> hasChestBoxes;
    std::vector<int> buyChestBoxes;
    FIELDS(diamondPoint, hasChestBoxes, buyChestBoxes)

    bool operator==(const Holdings&) const = default;
};

/// Every player's holdings, for a server of a few players.
std::map<PlayerId, Holdings> HoldingsOfEveryone(Database& database);

/// A line of JSON for every request that the server commits: the time by the server's clock, the route, the player whom
/// it served, that player's holdings before and after, the request's record and the answer. Save files are shown by
/// their length, accounts without their ids and tokens not at all, so that the ledger holds nothing that signs anyone
/// in. Still, it tells what each player did, so it is for its owner alone.
class Ledger {
public:
    /// Adds to the file, and closes it to everyone else if an earlier server left it open. Throws when it cannot be
    /// opened.
    explicit Ledger(const std::filesystem::path& file);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    void Write(UnixTime time, std::string_view route, PlayerId player, const Holdings& before, const Holdings& after,
               engine::Value request, engine::Value answer);

private:
    int descriptor_;
};

}  // namespace localserver
