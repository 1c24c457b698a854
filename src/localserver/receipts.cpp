#include "localserver/receipts.h"

#include <algorithm>

#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "game/server/rt_records.h"

namespace localserver {
namespace {

using namespace game::routes;

/// Every route that pays or spends. The serial numbers of tokens guard those that would pay or spend again if repeated
/// within a sign-in.
constexpr std::string_view kActs[] = {kBuyChestBox.path, kCancelChestBox.path,   kUseChestBoxes.path, kDonation.path,
                                      kContinue.path,    kClearAchievement.path, kCheckSeason.path,   kGoddessGift.path,
                                      kDailyLogin.path,  kOfflineHistory.path};
constexpr std::string_view kUnsafeToRepeat[] = {kBuyChestBox.path, kCancelChestBox.path, kUseChestBoxes.path,
                                                kDonation.path,    kContinue.path,       kClearAchievement.path};
constexpr std::string_view kFieldsRead[] = {"authKey", "token", "requestData"};
constexpr char kSerialMark = '.';
constexpr std::size_t kSerialSize = 8;

/// Each field as its name, whether it is there, its length and its text, so that no two forms spell the same.
void AppendField(std::string& text, std::string_view name, std::optional<std::string_view> value) {
    text.append(name).push_back(value ? '=' : '-');
    if (!value) return;
    text.append(std::to_string(value->size())).push_back(':');
    text.append(*value);
}

}  // namespace

std::string_view Receipts::SignInOf(const engine::Form& form) {
    const std::string_view token = form.Find("token").value_or("");
    return token.substr(0, token.find(kSerialMark));
}

std::string_view Receipts::SerialOf(const engine::Form& form) {
    const std::string_view token = form.Find("token").value_or("");
    const std::size_t mark = token.find(kSerialMark);
    return mark == std::string_view::npos ? std::string_view() : token.substr(mark + 1);
}

bool Receipts::Guards(game::ServerRoute route) {
    return std::ranges::count(kUnsafeToRepeat, route.path) > 0;
}

std::string Receipts::DigestOf(game::ServerRoute route, const engine::Form& form) {
    std::string text(route.path);
    for (const std::string_view name : kFieldsRead) AppendField(text, name, form.Find(name));
    return engine::Sha256(text);
}

bool Receipts::Knows(std::string_view serial) const {
    // A sign-in keeps its receipts until it ends, so one without any has carried nothing out that a resend could
    // repeat; whatever serial it comes with was given out before this server kept receipts, or by nobody.
    Rows row = database_.Query(
        "SELECT EXISTS (SELECT 1 FROM receipts WHERE sign_in = ?1 AND (serial_used = ?2 OR serial_issued = ?2)), "
        "NOT EXISTS (SELECT 1 FROM receipts WHERE sign_in = ?1)",
        signIn_, serial);
    return row.Next() && (row.Int(0) != 0 || row.Int(1) != 0);
}

std::optional<std::string> Receipts::Find(std::string_view digest) const {
    Rows row = database_.Query("SELECT reply FROM receipts WHERE sign_in = ? AND digest = ?", signIn_, Blob{digest});
    return row.Next() ? engine::Gunzip(row.Bytes(0)) : std::nullopt;
}

void Receipts::Issue(std::string_view token, std::string_view serial, std::string_view digest, engine::Value& reply) {
    const std::string renewed = engine::ToHex(engine::SecureRandomBytes(kSerialSize));
    reply.Set("tokenData", engine::ToValue(game::RTUserLoginTokenData{std::string(token) + kSerialMark + renewed}));
    database_.Execute(
        "INSERT INTO receipts (sign_in, serial_used, serial_issued, digest, reply) VALUES (?, ?, ?, ?, ?)", signIn_,
        serial, renewed, Blob{digest}, Blob{engine::Gzip(engine::WriteJson(reply))});
    database_.Execute(
        "DELETE FROM receipts WHERE sign_in = ?1 AND id <= "
        "(SELECT id FROM receipts WHERE sign_in = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)",
        signIn_, kKeptPerSignIn);
}

std::optional<std::string_view> ActReceipts::IdOf(const engine::Form& form) {
    return form.Find(game::kActIdField);
}

bool ActReceipts::IsId(std::string_view id) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    return !id.empty() && id.size() <= kLongestId && std::ranges::all_of(id, allowed);
}

bool ActReceipts::Guards(game::ServerRoute route) {
    return std::ranges::count(kActs, route.path) > 0;
}

std::string ActReceipts::DigestOf(game::ServerRoute route, const engine::Form& form) {
    std::string text(route.path);
    AppendField(text, "requestData", form.Find("requestData"));
    return engine::Sha256(text);
}

std::optional<ActReceipts::Receipt> ActReceipts::Find(std::string_view id) const {
    Rows row = database_.Query("SELECT digest, reply FROM act_receipts WHERE player = ? AND act = ?", player_, id);
    if (!row.Next()) return std::nullopt;
    // A reply that cannot be read any more is empty, which refuses the resend rather than pay it again.
    return Receipt{row.Bytes(0), engine::Gunzip(row.Bytes(1)).value_or("")};
}

void ActReceipts::Keep(std::string_view id, std::string_view digest, const engine::Value& reply, UnixTime now) {
    engine::Value kept = reply;
    kept.Erase("tokenData");
    database_.Execute("INSERT INTO act_receipts (player, act, made_at, digest, reply) VALUES (?, ?, ?, ?, ?)", player_,
                      id, now, Blob{digest}, Blob{engine::Gzip(engine::WriteJson(kept))});
    database_.Execute(
        "DELETE FROM act_receipts WHERE player = ?1 AND (made_at < ?2 OR id <= "
        "(SELECT id FROM act_receipts WHERE player = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?3))",
        player_, now - kKeptFor, kKeptPerPlayer);
}

}  // namespace localserver
