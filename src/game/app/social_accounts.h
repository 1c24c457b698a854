#pragma once

#include <string>
#include <string_view>

#include "game/server/rt_records.h"

// What the screens that deal with accounts have in common.

namespace game {

/// Whether the game can sign in with that outside service.
bool IsSocialKindOffered(RTUserKind kind);
/// The text of `key`, with the service's name in it.
std::string SocialText(std::string_view key, RTUserKind kind);
std::string SocialName(RTUserKind kind);

/// The three lines of a card that shows one of the server's players.
std::string PlayerTitleText(std::string_view key, const ServerDataPlayer& player);
std::string PlayerInfoText(const ServerDataPlayer& player);
std::string PlayerLastLoginText(const ServerDataPlayer& player);

}  // namespace game
