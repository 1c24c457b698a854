/*
 * Turns save bytes into base64 text and back, and tells whether a player has an account other than
 * the device's own.
 */
#include "game/server/rt_records.h"

#include <algorithm>

#include "engine/storage/codecs.h"

namespace game {

void SaveBytes::ReadFrom(const engine::Value& value, engine::ReadContext& /*context*/) {
    auto decoded = value.IsNull() ? std::string() : engine::FromBase64(value.AsString());
    // The next line relies on `Fail` not returning, since it dereferences `decoded`.
    if (!decoded) value.Fail("a save must be base64 text");
    bytes = std::move(*decoded);
}

engine::Value SaveBytes::ToValue() const {
    return bytes.empty() ? engine::Value() : engine::ToBase64(bytes);
}

bool ServerDataPlayer::IsSocialLogined() const {
    return std::ranges::any_of(accounts, [](const auto& account) { return account.kind != RTUserKind::UniqueId; });
}

}  // namespace game
