#include "localserver/accounts.h"

#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "game/server/nickname.h"
#include "localserver/refusal.h"
#include "localserver/wallet.h"

namespace localserver {
namespace {

using game::RTErrorCode;
using game::RTSocialMode;
using game::RTUserKind;
using game::ServerDataAccount;

constexpr std::size_t kTokenSize = 24;
constexpr std::size_t kMaxAccountTextSize = 256;
constexpr int kMaxTimezoneHours = 14;

/// Only a token's digest is stored, so reading the database signs nobody in.
std::string DigestOf(std::string_view token) {
    return engine::ToHex(engine::Sha256(token));
}

std::optional<PlayerId> OwnerOf(Call& call, const ServerDataAccount& account) {
    Require(account.kind >= RTUserKind::Email && account.kind <= RTUserKind::Custom);
    Require(!account.id.empty() && account.id.size() <= kMaxAccountTextSize);
    Rows row = call.database.Query("SELECT player FROM accounts WHERE kind = ? AND id = ?", account.kind, account.id);
    return row.Next() ? std::optional(row.Int64(0)) : std::nullopt;
}

PlayerId RequireOwnerOf(Call& call, const ServerDataAccount& account) {
    const auto owner = OwnerOf(call, account);
    Require(owner.has_value(), RTErrorCode::NotFoundUser);
    return *owner;
}

/// A player whom no other account leads to goes with the account.
void Detach(Call& call, const ServerDataAccount& account, PlayerId owner) {
    call.database.Execute("DELETE FROM accounts WHERE kind = ? AND id = ?", account.kind, account.id);
    call.database.Execute("DELETE FROM players WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM accounts WHERE player = ?1)",
                          owner);
}

void Attach(Call& call, const ServerDataAccount& account) {
    const std::string displayName = account.displayName.value_or("");
    Require(displayName.size() <= kMaxAccountTextSize);
    call.database.Execute("INSERT OR REPLACE INTO accounts (kind, id, display_name, player) VALUES (?, ?, ?, ?)",
                          account.kind, account.id, displayName, call.player);
}

/// Ends the player's earlier sign-in, wherever that was.
void SignIn(Call& call, PlayerId player) {
    call.player = player;
    call.issuedToken = engine::ToHex(engine::SecureRandomBytes(kTokenSize));
    call.database.Execute("UPDATE tokens SET player = NULL WHERE player = ?", player);
    call.database.Execute("INSERT INTO tokens (digest, player) VALUES (?, ?)", DigestOf(*call.issuedToken), player);
    call.database.Execute("DELETE FROM histories WHERE player = ?", player);
    call.database.Execute("UPDATE players SET signed_in_at = ? WHERE id = ?", call.now, player);
}

std::vector<ServerDataAccount> AccountsOf(Call& call, PlayerId player) {
    std::vector<ServerDataAccount> accounts;
    Rows rows =
        call.database.Query("SELECT kind, id, display_name FROM accounts WHERE player = ? ORDER BY rowid", player);
    while (rows.Next()) {
        accounts.push_back({static_cast<RTUserKind>(rows.Int(0)), rows.Bytes(1)});
        if (std::string name = rows.Bytes(2); !name.empty()) accounts.back().displayName = std::move(name);
    }
    return accounts;
}

/// Everything but the save's bytes, which are large and have a route of their own.
game::ServerDataPlayer Describe(Call& call, PlayerId player) {
    Rows row = call.database.Query(
        "SELECT registered_at, signed_in_at, nickname, login_count, ticks "
        "FROM players LEFT JOIN saves ON player = id WHERE id = ?",
        player);
    Require(row.Next(), RTErrorCode::NotFoundUser);
    const Wallet wallet(call.database, player);
    return {.regDate = row.Int64(0),
            .joinDate = row.Int64(1),
            .accounts = AccountsOf(call, player),
            .nickname = row.Bytes(2),
            .dailyLoginCount = row.Int(3),
            .diamondPoint = wallet.Diamonds(),
            .hasChestBoxes = wallet.Boxes(Shelf::Owned),
            .buyChestBoxes = wallet.Boxes(Shelf::Bought),
            .savedTicks = row.Int64(4)};
}

/// The accounts that an outside service vouches for. A device account is its device's alone, so naming another
/// player's would take that player's sign-in and, once detached, delete the player.
bool IsSocial(RTUserKind kind) {
    return kind == RTUserKind::GooglePlaygame || kind == RTUserKind::AppleGamecenter || kind == RTUserKind::Facebook;
}

void Link(Call& call, const game::RTSetSocialAccountRequestData& request) {
    if (const auto owner = OwnerOf(call, request.account); owner && *owner != call.player) {
        Require(request.mode == RTSocialMode::UseMyData, RTErrorCode::SameRegisterUserId);
        Detach(call, request.account, *owner);
    }
    Attach(call, request.account);
    if (!request.userdata.bytes.empty()) Save(call, {request.savedTicks, request.userdata});
}

}  // namespace

PlayerId HolderOf(Database& database, std::string_view token) {
    Rows row = database.Query("SELECT player IS NOT NULL, player FROM tokens WHERE digest = ?", DigestOf(token));
    Require(row.Next(), RTErrorCode::TokenError);
    Require(row.Int(0) != 0, RTErrorCode::TokenOtherLogined);
    return row.Int64(1);
}

game::RTUserRegisterResultData Register(Call& call, const game::RTUserRegisterRequestData& request) {
    Require(request.timezone >= -kMaxTimezoneHours && request.timezone <= kMaxTimezoneHours);
    if (const auto owner = OwnerOf(call, request.account)) {
        Require(request.reset, RTErrorCode::SameRegisterUserId);
        Detach(call, request.account, *owner);
    }
    call.database.Execute("INSERT INTO players (registered_at, signed_in_at, timezone) VALUES (?1, ?1, ?2)", call.now,
                          request.timezone);
    SignIn(call, call.database.LastInsertedId());
    Attach(call, request.account);
    return {Describe(call, call.player)};
}

game::RTUserLoginResultData Login(Call& call, const game::RTUserLoginRequestData& request) {
    SignIn(call, RequireOwnerOf(call, request.account));
    return {Describe(call, call.player)};
}

game::RTUserCheckResultData CheckAccount(Call& call, const game::RTUserCheckRequestData& request) {
    return {Describe(call, RequireOwnerOf(call, request.account))};
}

game::RTSetSocialAccountResultData SetSocialAccount(Call& call, const game::RTSetSocialAccountRequestData& request) {
    Require(IsSocial(request.account.kind));
    if (request.mode == RTSocialMode::UseServer) {
        SignIn(call, RequireOwnerOf(call, request.account));
    } else {
        Require(request.mode == RTSocialMode::Setting || request.mode == RTSocialMode::UseMyData);
        Link(call, request);
    }
    game::ServerDataPlayer player = Describe(call, call.player);
    player.userdata = Load(call).userdata;
    return {std::move(player)};
}

void Save(Call& call, const game::RTSaveUserDataRequest& request) {
    Require(request.savedTicks >= 0 && !request.userdata.bytes.empty());
    call.database.Execute("INSERT OR REPLACE INTO saves (player, ticks, bytes) VALUES (?, ?, ?)", call.player,
                          request.savedTicks, Blob{request.userdata.bytes});
}

game::RTLoadUserDataResult Load(Call& call) {
    Rows row = call.database.Query("SELECT bytes FROM saves WHERE player = ?", call.player);
    return {{row.Next() ? row.Bytes(0) : std::string()}};
}

void SetNickname(Call& call, const game::RTSetNicknameRequest& request) {
    Require(!request.nickname.empty(), RTErrorCode::NicknameEmpty);
    Require(game::CheckNickname(request.nickname) == game::NicknameFault::None, RTErrorCode::UnavailableUserName);
    const bool taken =
        call.database.Query("SELECT 1 FROM players WHERE nickname = ? AND id != ?", request.nickname, call.player)
            .Next();
    Require(!taken, RTErrorCode::NicknameReduplication);
    call.database.Execute("UPDATE players SET nickname = ? WHERE id = ?", request.nickname, call.player);
}

void SetTestbot(Call& call) {
    call.database.Execute("UPDATE players SET is_testbot = 1 WHERE id = ?", call.player);
}

}  // namespace localserver
