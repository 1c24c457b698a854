#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/services/sign_in_service.h"
#include "game/core/mono_singleton.h"
#include "game/server/rest_api.h"

namespace game {

/// Signs the player in to the game server, with the device's own account or one that the sign-in service vouches for.
/// Every operation calls back exactly once, on the main thread, unless the server's reply is fatal.
class AuthManager : public MonoSingleton<AuthManager> {
public:
    struct SignInResultData {
        bool success = false;
        engine::SignInUser user;
    };
    using OnSignIn = std::function<void(const SignInResultData&)>;

    void Init();
    /// Keeps the local save aside and starts over as a new player. Returns the name that the save is kept under; empty
    /// when there was none or the disk would not move it.
    std::string Reset();
    /// Saves the device record. False when the disk refused it.
    [[nodiscard]] bool Save();
    /// Makes the account the one this device signs in with. When the disk refuses, the device keeps the one it had:
    /// false then.
    [[nodiscard]] bool Save(RTUserKind kind, std::string id);
    bool IsFirstLogin() const;

    /// Signs in with the kind of account that the device record names. Offline it reports `None` at once.
    void AutoLogin(OnCode onResult);
    void FirstStart(OnCode onResult);
    engine::Routine FirstStartRoutine(OnCode onResult);

    void MobileRegister(bool isResetData, OnCode onComplete);
    void MobileLogin(OnCode onComplete);
    void EmailRegister(std::string email, std::string password, OnCode onComplete);
    void EmailLogin(std::string email, std::string password, OnCode onComplete);
    void GooglePlayLogin(OnCode onResult);
    void FacebookLogin(OnCode onResult);
    void AppleGamecenterLogin(OnCode onResult);
    void BotLogin(std::string botId, OnCode onResult);
    void Register(ServerDataAccount account, bool isResetData, OnCode onResult);
    void Login(ServerDataAccount account, OnCode onResult);

    /// These sign in to the service only, not to the game server.
    void GooglePlayAuth(OnSignIn onResult);
    void FacebookAuth(OnSignIn onResult);
    void AppleGamecenterAuth(OnSignIn onResult);
    /// Whichever of the three `kind` names; any other kind fails.
    void SocialAuth(RTUserKind kind, OnSignIn onResult);
    void EmailAuth(bool isCreate, std::string email, std::string password, OnSignIn onResult);

    void LinkSocialAccount(RTSocialMode mode, ServerDataAccount account,
                           OnRecord<RTSetSocialAccountResultData> onResult);

    /// Follows a first start's `SameRegisterUserId` with the player whom the server holds for this device.
    std::function<void(const RTUserCheckResultData&)> onSameRegisterdUserData;
    /// Follows it instead when that player could not be fetched.
    OnCode onSameRegisterdUserCheckFailed;

private:
    void OnPause(bool paused) override;
    void SocialLogin(RTUserKind kind, OnCode onResult);
    /// Moves the player of an e-mail account that the server knows by its former id to the account's present one.
    void MoveEmailAccount(ServerDataAccount former, ServerDataAccount account, OnCode onComplete);

    /// None until `Init`, and then every operation of the service fails.
    engine::SignInService* signInAuth_ = nullptr;
};

}  // namespace game
