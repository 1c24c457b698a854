#pragma once

#include <string_view>

namespace game {

enum class RTErrorCode {
    /// No result yet: what a waiting routine presets.
    Init = -999999,
    None = 0,
    /// The route needs a sign-in and there has been none; nothing was sent.
    NotToken = 1,
    ResponseError = 2,
    TokenError = 3,
    /// To a caller: the server was not reached, or its reply made no sense.
    ServerError = 4,
    TokenExpirationOver = 5,
    TokenOtherLogined = 6,
    AuthKeyError = 7,
    NotFoundUser = 1000,
    SameRegisterUserId = 1001,
    PasswordConfirmError = 1002,
    /// Made by the client when the sign-in service fails.
    SignInServiceError = 1003,
    UnavailableUserName = 1004,
    NoMoney = 1005,
    /// Made by the client when this device would not keep what the server's answer asked it to.
    DeviceRefused = 1006,
    NicknameEmpty = 2000,
    NicknameReduplication = 2001,
    NicknameServerError = 2002,
    SameAchievementId = 3001,
    NotFoundCouponId = 8000,
    UsedCouponId = 8001,
    UsedDataIdCoupon = 8002,
};

enum class RTUserKind { None, Email, UniqueId, GooglePlaygame, AppleGamecenter, Facebook, Custom };

enum class RTSocialMode {
    /// Attach an account that the server does not know.
    Setting = 0,
    /// Become the player that the server holds for the account.
    UseServer = 1,
    /// Keep this device's player and move the account over to it.
    UseMyData = 2,
    /// The player closed the link screen. Never sent.
    Cancel = 999,
};

enum class RTServerState { None, ClientUpdate, Maintainance, VersionError };
enum class RTPlatform { PCAndConsole = 1, Android = 2, IOS = 3 };
enum class RTServerMode { Release = 1, Devolopment = 2 };

/// The form field that names an act that pays or spends. The device writes the act with its id before the request
/// leaves and resends a request whose answer it did not hear under the same id; the server answers such a resend from
/// the player's receipt of that id, whatever sign-in it comes with.
inline constexpr std::string_view kActIdField = "actId";

struct ServerRoute {
    std::string_view path;
    bool needsToken = true;
};

namespace routes {

inline constexpr ServerRoute kCheckServer{"/kvarn/system/server/check", false};
inline constexpr ServerRoute kRegister{"/kvarn/user/register", false};
inline constexpr ServerRoute kLogin{"/kvarn/user/login", false};
inline constexpr ServerRoute kCheckAccount{"/kvarn/user/check", false};
inline constexpr ServerRoute kCheckToken{"/kvarn/token/check"};
inline constexpr ServerRoute kSetSocialAccount{"/kvarn/user/social/set"};
inline constexpr ServerRoute kSave{"/kvarn/user/save"};
inline constexpr ServerRoute kLoad{"/kvarn/user/load"};
inline constexpr ServerRoute kSetNickname{"/kvarn/user/nickname/set"};
inline constexpr ServerRoute kAddScore{"/kvarn/rank/add"};
inline constexpr ServerRoute kTopRanks{"/kvarn/rank/get/top"};
inline constexpr ServerRoute kCheckSeason{"/kvarn/season/check"};
inline constexpr ServerRoute kDailyLogin{"/kvarn/user/dailylogin"};
inline constexpr ServerRoute kClearAchievement{"/kvarn/achievement/clear"};
inline constexpr ServerRoute kBuyChestBox{"/kvarn/chestbox/buy"};
inline constexpr ServerRoute kCancelChestBox{"/kvarn/chestbox/cancel"};
inline constexpr ServerRoute kUseChestBoxes{"/kvarn/chestbox/use"};
inline constexpr ServerRoute kDonation{"/kvarn/donation"};
inline constexpr ServerRoute kOfflineHistory{"/kvarn/offline/history"};
inline constexpr ServerRoute kContinue{"/kvarn/dungeon/continue"};
inline constexpr ServerRoute kGoddessGift{"/kvarn/gift/goddess"};
inline constexpr ServerRoute kSetTestbot{"/kvarn/testbot/set"};

}  // namespace routes
}  // namespace game
