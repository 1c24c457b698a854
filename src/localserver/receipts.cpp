#include "localserver/receipts.h"

#include <algorithm>

#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "game/server/rt_records.h"

namespace localserver {
namespace {

using namespace game::routes;

constexpr std::string_view kUnsafeToRepeat[] = {kBuyChestBox.path, kCancelChestBox.path, kUseChestBoxes.path,
                                                kDonation.path,    kContinue.path,       kClearAchievement.path};
constexpr char kSerialMark = '.';
constexpr std::size_t kSerialSize = 8;
constexpr std::size_t kKeptReceipts = 64;

}  // namespace

std::string_view Receipts::SignInOf(const engine::Form& form) {
    const std::string_view token = form.Find("token").value_or("");
    return token.substr(0, token.find(kSerialMark));
}

const engine::Value* Receipts::Find(game::ServerRoute route, const engine::Form& form) const {
    const auto found = std::ranges::find_if(
        recent_, [&](const Receipt& receipt) { return receipt.path == route.path && receipt.fields == form.fields; });
    return found == recent_.end() ? nullptr : &found->reply;
}

void Receipts::Issue(game::ServerRoute route, const engine::Form& form, engine::Value& reply) {
    if (std::ranges::count(kUnsafeToRepeat, route.path) == 0) return;
    const std::string serial = engine::ToHex(engine::SecureRandomBytes(kSerialSize));
    reply.Set("tokenData",
              engine::ToValue(game::RTUserLoginTokenData{std::string(SignInOf(form)) + kSerialMark + serial}));
    recent_.push_back({route.path, form.fields, reply});
    if (recent_.size() > kKeptReceipts) recent_.pop_front();
}

}  // namespace localserver
