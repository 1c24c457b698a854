/*
 * Joins up to three stages of signing in: the sign-in service vouches for an e-mail or social
 * user, the game server logs in or registers the account, and the device record keeps it for the
 * next start. Device and custom accounts skip the first stage. WithServiceUser carries the user id
 * from the service to the server, and RememberOnSuccess saves the account once the server accepts
 * it. The stages share the device record, which several operations change in memory before any
 * answer arrives. Service sign-ins succeed only after Init.
 */
#include "game/server/auth_manager.h"

#include "engine/services/device.h"
#include "engine/services/platform_services.h"
#include "engine/storage/files.h"
#include "engine/storage/key_store.h"
#include "game/core/time_helper.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

using SignInResultData = AuthManager::SignInResultData;

// Hands out the live record, so a write through it is seen at once by all who read the record
// here, but needs Save to reach the disk.
UserDataDevice& DeviceData() {
    return *UserDataManager::Instance().Device;
}

ServerDataAccount DeviceAccount() {
    return {RTUserKind::UniqueId, App().Service<Device>().UniqueId()};
}

/// Empty when the key store cannot keep its key; the next automatic sign-in then fails as with a wrong password.
std::string ProtectPassword(const std::string& password) {
    try {
        return KeyStore(App().Options().dataFolder).Protect(password);
    } catch (const StorageError& error) {
        LogError(error.what());
        return {};
    }
}

// A password that cannot be recovered becomes empty text, so an automatic e-mail sign-in still
// runs and reports its outcome through the usual callback.
std::string StoredPassword() {
    return KeyStore(App().Options().dataFolder).Recover(DeviceData().pw).value_or("");
}

/// The reply callback of a route that makes `account` the one this device signs in with.
auto RememberOnSuccess(ServerDataAccount account, OnCode onResult) {
    // The result parameter is generic because login and registration share this callback. Saving
    // comes before onResult, so a caller that hears None knows the account was also saved.
    return [account = std::move(account), onResult = std::move(onResult)](RTErrorCode code, const auto& /*result*/) {
        // The next e-mail sign-in needs the address, not the service's user id.
        if (code == RTErrorCode::None &&
            !AuthManager::Instance().Save(account.kind,
                                          account.kind == RTUserKind::Email ? DeviceData().id : account.id)) {
            // The server has accepted the account by now; only the device failed, and the caller
            // must not take that for a full success.
            code = RTErrorCode::DeviceRefused;
        }
        if (onResult) onResult(code);
    };
}

/// The service callback that goes on to the game server with the user it was given.
template <class Continue>
AuthManager::OnSignIn WithServiceUser(RTUserKind kind, OnCode onResult, Continue next) {
    // A failed service sign-in ends here with SignInServiceError, and the game server is never
    // asked.
    return [kind, onResult = std::move(onResult), next](const SignInResultData& result) {
        if (result.success) {
            next(ServerDataAccount{kind, result.user.userId}, onResult);
        } else if (onResult) {
            onResult(RTErrorCode::SignInServiceError);
        }
    };
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle across the wait.
Routine ReportUser(SignInService::UserAnswer answer, AuthManager::OnSignIn onResult) {
    co_await answer.Arrival();
    onResult({answer.Get().has_value(), answer.Get().value_or(SignInUser{})});
}

// Social sign-in takes two waits: first the provider's credential, then the service's user for it.
// Without a credential the second is skipped and the default result, whose success is false, is
// reported.
Routine SignInThrough(SignInService* service, SocialProvider provider, AuthManager::OnSignIn onResult) {
    const auto credential = service->RequestCredential(provider);
    co_await credential.Arrival();
    if (credential.Get()) {
        co_await ReportUser(service->SignInWithCredential(provider, *credential.Get()), std::move(onResult));
    } else {
        onResult({});
    }
}

}  // namespace

REGISTER_TYPE(AuthManager, Component)

void AuthManager::Init() {
    // Only borrowed: PlatformServices keeps ownership, so the pointer is good no longer than that
    // service lives.
    signInAuth_ = App().Service<PlatformServices>().signIn.get();
    signInAuth_->Initialize();
}

// Acts on entering a pause, not on leaving it. The null test covers a pause that comes before
// Init.
void AuthManager::OnPause(bool paused) {
    if (paused && signInAuth_) signInAuth_->SignOut();
}

std::string AuthManager::Reset() {
    return UserDataManager::Instance().ResetData();
}

bool AuthManager::Save() {
    return UserDataManager::Instance().SaveDeviceData();
}

bool AuthManager::Save(RTUserKind kind, std::string id) {
    // Copied before either field changes, so that a refused save puts kind and id back together
    // and memory never pairs one account's kind with another's id.
    const UserDataDevice before = DeviceData();
    DeviceData().kind = kind;
    DeviceData().id = std::move(id);
    if (Save()) return true;
    DeviceData() = before;
    return false;
}

bool AuthManager::IsFirstLogin() const {
    return DeviceData().kind == RTUserKind::None;
}

void AuthManager::AutoLogin(OnCode onResult) {
    if (!RestAPI::Instance().IsConnected) return onResult(RTErrorCode::None);

    const UserDataDevice& device = DeviceData();
    // A record of kind None, as on a new device, falls to the default and registers a device
    // account.
    switch (device.kind) {
        case RTUserKind::Email: return EmailLogin(device.id, StoredPassword(), std::move(onResult));
        case RTUserKind::UniqueId: return MobileLogin(std::move(onResult));
        case RTUserKind::GooglePlaygame:
        case RTUserKind::AppleGamecenter:
        case RTUserKind::Facebook: return SocialLogin(device.kind, std::move(onResult));
        // Uses Login rather than BotLogin, so a custom account unknown to the server reports
        // NotFoundUser instead of being registered anew.
        case RTUserKind::Custom: return Login({RTUserKind::Custom, device.id}, std::move(onResult));
        default: return FirstStart(std::move(onResult));
    }
}

void AuthManager::FirstStart(OnCode onResult) {
    StartRoutine(FirstStartRoutine(std::move(onResult)));
}

Routine AuthManager::FirstStartRoutine(OnCode onResult) {
    // Turns the registration callback into something the routine can wait for.
    const Completion<RTErrorCode> registered;
    MobileRegister(/*isResetData=*/false, registered.Callback());
    const RTErrorCode code = co_await registered;
    // The caller hears the code before the follow-up check starts, so SameRegisterUserId arrives
    // ahead of either onSameRegisterd callback. onResult must hold a function here.
    onResult(code);
    if (code != RTErrorCode::SameRegisterUserId) co_return;

    co_await RestAPI::Instance().UserCheckAccountRoutine(
        {DeviceAccount()}, [this](RTErrorCode checkCode, const std::optional<RTUserCheckResultData>& result) {
            if (result && onSameRegisterdUserData) onSameRegisterdUserData(*result);
            if (!result && onSameRegisterdUserCheckFailed) onSameRegisterdUserCheckFailed(checkCode);
        });
}

void AuthManager::MobileRegister(bool isResetData, OnCode onComplete) {
    // An id that this device could not keep would be made afresh at the next start, and each start a new player.
    if (!App().Service<Device>().IsUniqueIdKept()) {
        if (onComplete) onComplete(RTErrorCode::DeviceRefused);
        return;
    }
    // The kind changes in memory first and the old one is kept for the callback. For example, None
    // becomes UniqueId; if the server or the disk then refuses, the callback sets None again and
    // IsFirstLogin stays true.
    const RTUserKind previous = std::exchange(DeviceData().kind, RTUserKind::UniqueId);
    Register(DeviceAccount(), isResetData, [previous, onComplete](RTErrorCode code) {
        // Saved as a device account that the server never made, this player would be unknown to it at the next start,
        // and everything played in between would be deleted.
        if (code != RTErrorCode::None) DeviceData().kind = previous;
        if (onComplete) onComplete(code);
    });
}

void AuthManager::MobileLogin(OnCode onComplete) {
    DeviceData().kind = RTUserKind::UniqueId;
    Login(DeviceAccount(), std::move(onComplete));
}

void AuthManager::EmailRegister(std::string email, std::string password, OnCode onComplete) {
    // Registration waits for the service because the server account is built from the user id that
    // the service returns, not from the address.
    EmailAuth(/*isCreate=*/true, std::move(email), std::move(password),
              WithServiceUser(RTUserKind::Email, std::move(onComplete), [this](auto account, auto onResult) {
                  Register(account, /*isResetData=*/true, onResult);
              }));
}

void AuthManager::EmailLogin(std::string email, std::string password, OnCode onComplete) {
    EmailAuth(/*isCreate=*/false, std::move(email), std::move(password),
              [this, onComplete = std::move(onComplete)](const SignInResultData& result) {
                  if (!result.success) {
                      if (onComplete) onComplete(RTErrorCode::SignInServiceError);
                      return;
                  }
                  const ServerDataAccount account{RTUserKind::Email, result.user.userId};
                  if (!result.user.formerUserId) return Login(account, onComplete);
                  // The present id is tried first, so a player already moved never takes the
                  // detour. With present id B and former id A: B gives NotFoundUser, A signs in,
                  // and the server is asked to attach B. Once that works, the next sign-in finds B
                  // directly. Other codes, None included, go straight to the caller.
                  Login(account, [this, account, former = *result.user.formerUserId, onComplete](RTErrorCode code) {
                      if (code != RTErrorCode::NotFoundUser) {
                          if (onComplete) onComplete(code);
                          return;
                      }
                      MoveEmailAccount({RTUserKind::Email, former}, account, onComplete);
                  });
              });
}

void AuthManager::MoveEmailAccount(ServerDataAccount former, ServerDataAccount account, OnCode onComplete) {
    // Signed in under the id that the address gives, the player takes the account's own id in its place. The save
    // stays where it is: the reconciliation after the sign-in moves it.
    Login(std::move(former), [account = std::move(account), onComplete](RTErrorCode code) {
        if (code != RTErrorCode::None) {
            if (onComplete) onComplete(code);
            return;
        }
        // This route needs a token, which is why the login under the former id has to succeed
        // first.
        RestAPI::Instance().SetSocialAccount(
            {RTSocialMode::Setting, account, 0, {}},
            [onComplete](RTErrorCode /*moved*/, const std::optional<RTSetSocialAccountResultData>& result) {
                // A move that failed is tried again at the next sign-in, which finds the account's id unknown again.
                if (result) RestAPI::Instance().ServerUserData = result->playerData;
                // The player is already signed in under the former id, so a failed move does not
                // make the sign-in a failure.
                if (onComplete) onComplete(RTErrorCode::None);
            });
    });
}

void AuthManager::GooglePlayLogin(OnCode onResult) {
    SocialLogin(RTUserKind::GooglePlaygame, std::move(onResult));
}

void AuthManager::FacebookLogin(OnCode onResult) {
    SocialLogin(RTUserKind::Facebook, std::move(onResult));
}

void AuthManager::AppleGamecenterLogin(OnCode onResult) {
    SocialLogin(RTUserKind::AppleGamecenter, std::move(onResult));
}

void AuthManager::SocialLogin(RTUserKind kind, OnCode onResult) {
    DeviceData().kind = kind;
    SocialAuth(kind, WithServiceUser(kind, std::move(onResult), std::bind_front(&AuthManager::Login, this)));
}

void AuthManager::BotLogin(std::string botId, OnCode onResult) {
    const ServerDataAccount account{RTUserKind::Custom, std::move(botId)};
    // Registers only on NotFoundUser; any other failure is passed on, so a passing server error
    // cannot reset an existing bot's data.
    Login(account, [this, account, onResult](RTErrorCode code) {
        if (code == RTErrorCode::NotFoundUser) return Register(account, /*isResetData=*/true, onResult);
        if (onResult) onResult(code);
    });
}

void AuthManager::Register(ServerDataAccount account, bool isResetData, OnCode onResult) {
    const auto timezone = static_cast<int>(TimeHelper::UTCHours());
    // The account is copied into both arguments, not moved, because C++ leaves their evaluation
    // order open and a move could empty the other's copy.
    RestAPI::Instance().UserRegister({account, isResetData, timezone}, RememberOnSuccess(account, std::move(onResult)));
}

void AuthManager::Login(ServerDataAccount account, OnCode onResult) {
    RestAPI::Instance().UserLogin({account}, RememberOnSuccess(account, std::move(onResult)));
}

void AuthManager::GooglePlayAuth(OnSignIn onResult) {
    SocialAuth(RTUserKind::GooglePlaygame, std::move(onResult));
}

void AuthManager::FacebookAuth(OnSignIn onResult) {
    SocialAuth(RTUserKind::Facebook, std::move(onResult));
}

void AuthManager::AppleGamecenterAuth(OnSignIn onResult) {
    SocialAuth(RTUserKind::AppleGamecenter, std::move(onResult));
}

void AuthManager::SocialAuth(RTUserKind kind, OnSignIn onResult) {
    // Calls back before returning when it refuses. Past this test only two kinds remain, which
    // lets the next line choose the provider with a single comparison.
    if (!signInAuth_ || (kind != RTUserKind::GooglePlaygame && kind != RTUserKind::Facebook)) return onResult({});
    const auto provider = kind == RTUserKind::Facebook ? SocialProvider::Facebook : SocialProvider::GooglePlayGames;
    StartRoutine(SignInThrough(signInAuth_, provider, std::move(onResult)));
}

// The address goes into the record before onResult can run, since RememberOnSuccess reads it back
// from there when it saves an e-mail account. The callback may run before this function returns.
void AuthManager::EmailAuth(bool isCreate, std::string email, std::string password, OnSignIn onResult) {
    DeviceData().kind = RTUserKind::Email;
    DeviceData().id = email;
    DeviceData().pw = ProtectPassword(password);
    if (!signInAuth_) return onResult({});
    if (const auto signInUser = signInAuth_->CurrentUser()) return onResult({true, *signInUser});

    StartRoutine(ReportUser(
        isCreate ? signInAuth_->CreateEmailAccount(email, password) : signInAuth_->SignInWithEmail(email, password),
        std::move(onResult)));
}

void AuthManager::LinkSocialAccount(RTSocialMode mode, ServerDataAccount account,
                                    OnRecord<RTSetSocialAccountResultData> onResult) {
    const UserDataManager& userData = UserDataManager::Instance();
    // The local save and its time go along whatever the mode. The device record changes only after
    // the server agrees, so a refused link leaves the old account in place.
    RestAPI::Instance().SetSocialAccount({mode, account, userData.Player->lastSaveTicks, {userData.SaveFileBytes()}},
                                         [this, account, onResult](RTErrorCode code, const auto& result) {
                                             if (code == RTErrorCode::None && !Save(account.kind, account.id))
                                                 code = RTErrorCode::DeviceRefused;
                                             // The server's result is handed on even with
                                             // DeviceRefused, since the link itself has then been
                                             // made.
                                             if (onResult) onResult(code, result);
                                         });
}

}  // namespace game
