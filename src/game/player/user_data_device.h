#pragma once

#include <string>

#include "engine/data/fields.h"
#include "game/player/user_data.h"
#include "game/server/protocol.h"

namespace game {

/// The settings and the sign-in account of this installation.
struct UserDataDevice : UserData {
    static constexpr const char* Name = "UserDataDevice";
    static constexpr int kSystemLanguage = 999999;

    int language = kSystemLanguage;
    bool music = true;
    bool sound = true;
    RTUserKind kind = RTUserKind::None;
    std::string deviceId;
    std::string id;
    /// An e-mail account's password, only ever as `AuthManager` has enciphered it.
    std::string pw;
    FIELDS(language, music, sound, kind, deviceId, id, pw, version)
};

}  // namespace game
