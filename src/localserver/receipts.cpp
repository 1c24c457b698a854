#include "localserver/receipts.h"

#include <algorithm>

#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "game/server/rt_records.h"

namespace localserver {
namespace {

using namespace game::routes;

constexpr std::string_view kUnsafeToRepeat[] = {kBuyChestBox.path, kCancelChestBox.path, kUseChestBoxes.path,
                                                kDonation.path,    kContinue.path,       kClearAchievement.path};
constexpr std::string_view kFieldsRead[] = {"authKey", "token", "requestData"};
constexpr char kSerialMark = '.';
constexpr std::size_t kSerialSize = 8;
/// A player's resend comes within seconds, so a few dozen requests of all players are plenty to look back on.
constexpr std::size_t kKeptReceipts = 64;
/// Replies list a player's boxes, which can grow long; past this, older receipts go first.
constexpr std::size_t kKeptBytes = std::size_t{256} << 10;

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

bool Receipts::Guards(game::ServerRoute route) {
    return std::ranges::count(kUnsafeToRepeat, route.path) > 0;
}

std::string Receipts::DigestOf(game::ServerRoute route, const engine::Form& form) {
    std::string text(route.path);
    for (const std::string_view name : kFieldsRead) AppendField(text, name, form.Find(name));
    return engine::Sha256(text);
}

const std::string* Receipts::Find(std::string_view digest) const {
    const auto found = std::ranges::find(recent_, digest, &Receipt::digest);
    return found == recent_.end() ? nullptr : &found->reply;
}

void Receipts::Issue(game::ServerRoute route, std::string_view signIn, std::string digest, engine::Value& reply) {
    if (!Guards(route)) return;
    const std::string serial = engine::ToHex(engine::SecureRandomBytes(kSerialSize));
    reply.Set("tokenData", engine::ToValue(game::RTUserLoginTokenData{std::string(signIn) + kSerialMark + serial}));
    recent_.push_back({std::move(digest), engine::WriteJson(reply)});
    keptBytes_ += recent_.back().Size();
    // The newest stays whatever its size, so that its resend is still answered.
    while (recent_.size() > kKeptReceipts || (keptBytes_ > kKeptBytes && recent_.size() > 1)) {
        keptBytes_ -= recent_.front().Size();
        recent_.pop_front();
    }
}

}  // namespace localserver
