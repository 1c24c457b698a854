#pragma once

#include <cstddef>
#include <string_view>

#include "game/server/rt_records.h"
#include "localserver/call.h"

// The routes about who a player is: accounts, sign-ins, the nickname and the stored save.

namespace localserver {

/// How many of a player's ended sign-ins are told apart from tokens that were never given: far more than a device's
/// session sees the player sign in elsewhere.
inline constexpr std::size_t kEndedSignInsKept = 32;

/// Refuses the request unless the token is that of a player's latest sign-in.
PlayerId HolderOf(Database& database, std::string_view token);
/// What the token is kept under.
std::string SignInDigestOf(std::string_view token);

game::RTUserRegisterResultData Register(Call& call, const game::RTUserRegisterRequestData& request);
game::RTUserLoginResultData Login(Call& call, const game::RTUserLoginRequestData& request);
game::RTUserCheckResultData CheckAccount(Call& call, const game::RTUserCheckRequestData& request);
game::RTSetSocialAccountResultData SetSocialAccount(Call& call, const game::RTSetSocialAccountRequestData& request);
void Save(Call& call, const game::RTSaveUserDataRequest& request);
game::RTLoadUserDataResult Load(Call& call);
void SetNickname(Call& call, const game::RTSetNicknameRequest& request);
/// Notes the look of the nicknames that an earlier server took, for the names taken from now on: those of the next
/// `playersPerStep` players after `notedUpTo`, which moves past them. From 0, the looks of another kind are forgotten
/// first. False once every player has been looked at.
bool NoteNicknameSkeletons(Database& database, PlayerId& notedUpTo, int playersPerStep);
/// Takes the player out of the rankings.
void SetTestbot(Call& call);

}  // namespace localserver
