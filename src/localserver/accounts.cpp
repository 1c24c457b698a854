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

/// A player whom no other account leads to goes with the account, and so do the player's tokens. Only those: the
/// tokens that an earlier server left without a player are deleted at the start, in steps.
void Detach(Call& call, const ServerDataAccount& account, PlayerId owner) {
    call.database.Execute("DELETE FROM accounts WHERE kind = ? AND id = ?", account.kind, account.id);
    const bool isLeft = call.database.Query("SELECT 1 FROM accounts WHERE player = ?", owner).Next();
    if (isLeft) return;
    call.database.Execute("DELETE FROM tokens WHERE player = ?", owner);
    call.database.Execute("DELETE FROM players WHERE id = ?", owner);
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
    // The latest earlier sign-ins are remembered, to tell their holders; older ones are deleted.
    call.database.Execute(
        "INSERT OR IGNORE INTO ended_tokens (player, digest) SELECT player, digest FROM tokens WHERE player = ?",
        player);
    call.database.Execute("DELETE FROM tokens WHERE player = ?", player);
    call.database.Execute(
        "DELETE FROM ended_tokens WHERE player = ?1 AND id <= "
        "(SELECT id FROM ended_tokens WHERE player = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)",
        player, kEndedSignInsKept);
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

std::vector<int> ClaimsOf(Call& call, PlayerId player) {
    std::vector<int> claims;
    Rows rows = call.database.Query("SELECT achievement FROM claims WHERE player = ? ORDER BY achievement", player);
    while (rows.Next()) claims.push_back(rows.Int(0));
    return claims;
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
            .savedTicks = row.Int64(4),
            .claimedAchievementIds = ClaimsOf(call, player)};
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

/// An e-mail account made before accounts had ids of their own is known by the id that its address gives, which
/// anyone who knows the address can name. Its player, signed in under that id, takes the account's own id in its
/// place, and the former id names no one from then on. No other account is linked this way: the new id must be
/// nobody's, and the player must hold an e-mail account already.
void MoveEmailAccount(Call& call, const game::RTSetSocialAccountRequestData& request) {
    Require(request.mode == RTSocialMode::Setting && request.userdata.bytes.empty());
    Require(!OwnerOf(call, request.account).has_value(), RTErrorCode::SameRegisterUserId);
    const bool holdsEmail =
        call.database.Query("SELECT 1 FROM accounts WHERE player = ? AND kind = ?", call.player, RTUserKind::Email)
            .Next();
    Require(holdsEmail);
    call.database.Execute("DELETE FROM accounts WHERE player = ? AND kind = ?", call.player, RTUserKind::Email);
    Attach(call, request.account);
}

}  // namespace

PlayerId HolderOf(Database& database, std::string_view token) {
    const std::string digest = DigestOf(token);
    // A token that an earlier server kept without a player signs no one in, until the start has deleted it.
    Rows row = database.Query("SELECT player FROM tokens WHERE digest = ? AND player IS NOT NULL", digest);
    if (row.Next()) return row.Int64(0);
    const bool ended = database.Query("SELECT 1 FROM ended_tokens WHERE digest = ?", digest).Next();
    throw Refusal(ended ? RTErrorCode::TokenOtherLogined : RTErrorCode::TokenError);
}

std::string SignInDigestOf(std::string_view token) {
    return DigestOf(token);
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
    if (request.account.kind == RTUserKind::Email) {
        MoveEmailAccount(call, request);
    } else if (request.mode == RTSocialMode::UseServer) {
        Require(IsSocial(request.account.kind));
        SignIn(call, RequireOwnerOf(call, request.account));
    } else {
        Require(IsSocial(request.account.kind));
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
    const std::string skeleton = game::NicknameSkeleton(request.nickname);
    const bool taken = call.database
                           .Query(
                               "SELECT 1 FROM players WHERE nickname = ?1 AND id != ?2 UNION ALL "
                               "SELECT 1 FROM nickname_skeletons WHERE skeleton = ?3 AND player != ?2",
                               request.nickname, call.player, skeleton)
                           .Next();
    Require(!taken, RTErrorCode::NicknameReduplication);
    call.database.Execute("UPDATE players SET nickname = ? WHERE id = ?", request.nickname, call.player);
    call.database.Execute("INSERT OR REPLACE INTO nickname_skeletons (player, skeleton) VALUES (?, ?)", call.player,
                          skeleton);
}

bool NoteNicknameSkeletons(Database& database, PlayerId& notedUpTo, int playersPerStep) {
    if (notedUpTo == 0) {
        const bool sameKind = [&] {
            Rows kind = database.Query("SELECT kind FROM nickname_skeleton_kind");
            return kind.Next() && kind.Int(0) == game::kNicknameSkeletonKind;
        }();
        if (!sameKind) {
            database.Execute("DELETE FROM nickname_skeletons");
            database.Execute("DELETE FROM nickname_skeleton_kind");
            database.Execute("INSERT INTO nickname_skeleton_kind (kind) VALUES (?)", game::kNicknameSkeletonKind);
        }
    }
    std::vector<std::pair<PlayerId, std::string>> unnoted;
    int read = 0;
    {
        Rows rows = database.Query(
            "SELECT id, nickname, nickname IS NOT NULL AND NOT EXISTS (SELECT 1 FROM nickname_skeletons WHERE player = "
            "id) "
            "FROM players WHERE id > ? ORDER BY id LIMIT ?",
            notedUpTo, playersPerStep);
        for (; rows.Next(); ++read) {
            notedUpTo = rows.Int64(0);
            if (rows.Int(2) != 0) unnoted.emplace_back(rows.Int64(0), rows.Bytes(1));
        }
    }
    // Of two names that an earlier server let look alike, the one noted first keeps the look.
    for (const auto& [player, nickname] : unnoted) {
        database.Execute("INSERT OR IGNORE INTO nickname_skeletons (player, skeleton) VALUES (?, ?)", player,
                         game::NicknameSkeleton(nickname));
    }
    return read == playersPerStep;
}

void SetTestbot(Call& call) {
    call.database.Execute("UPDATE players SET is_testbot = 1 WHERE id = ?", call.player);
}

}  // namespace localserver
