/*
 * Plays starts of the game against a test server and checks how it signs in: by device, email,
 * linked social account or bot. The disk carries state from one start to the next, so two Boots in
 * a test stand for two sessions. Boot comes before the sign-ins because it loads the saves,
 * initialises the manager and connects. Other clients speak to the same server directly, to set up
 * players beforehand or to ask what an account id leads to.
 */
#include "game/server/auth_manager.h"

#include "engine/services/local_sign_in.h"
#include "engine/services/platform_services.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/key_store.h"
#include "engine/storage/save_file.h"
#include "game/player/user_data_manager.h"
#include "game/server/client_test.h"

namespace game {
namespace {

using enum RTErrorCode;

class AuthManagerTest : public ClientTest {
protected:
    static AuthManager& Auth() { return AuthManager::Instance(); }
    static UserDataDevice& Saved() { return *UserDataManager::Instance().Device; }

    /// A new start of the game, up to the point where it signs in.
    void Boot() {
        Restart();
        UserDataManager::Instance().LoadDataDevice();
        UserDataManager::Instance().LoadDataPlayer();
        Auth().Init();
        Connect();
    }

    // Passes a completion's callback as the operation's last argument and waits for it. An empty
    // result means that the callback never came, which is different from an error code.
    template <class Operation, class... Arguments>
    static std::optional<RTErrorCode> Run(Operation operation, Arguments... arguments) {
        const Completion<RTErrorCode> done;
        (Auth().*operation)(arguments..., done.Callback());
        return Await(done);
    }

    static std::optional<RTErrorCode> AutoLogin() { return Run(&AuthManager::AutoLogin); }
};

TEST_F(AuthManagerTest, AFirstStartRegistersTheDeviceAndLaterStartsLogIn) {
    // This is -12600 seconds, three and a half hours behind UTC. The request carries whole hours
    // cut towards zero, so -3.5 is sent as -3 and not as -4.
    options.utcOffsetSeconds = -(3 * 3600 + 1800);
    Boot();
    EXPECT_EQ(AutoLogin(), None);
    Boot();
    EXPECT_EQ(Saved().id, DeviceAccount().id);
    EXPECT_EQ(AutoLogin(), None);

    // Two starts signed in but one form arrived, so the second start logged in to the account that
    // the first had registered.
    ASSERT_EQ(server.Forms(routes::kRegister.path).size(), 1u);
    EXPECT_EQ(ParseJson(*server.Forms(routes::kRegister.path)[0].Find("requestData")).At("timezone"), Value(-3));
    EXPECT_TRUE(Api().IsUserLogined());
}

TEST_F(AuthManagerTest, OfflineNothingIsSignedIn) {
    RestartOffline();
    Boot();
    // None alone does not prove a sign-in: offline it is the answer too, and the next line tells
    // the two apart.
    EXPECT_EQ(AutoLogin(), None);
    EXPECT_TRUE(Auth().IsFirstLogin());
}

TEST_F(AuthManagerTest, AFailedRegistrationIsTriedAgainAtTheNextStart) {
    server.Break(routes::kRegister.path, ServerFault::NotJson, 1);
    Boot();
    EXPECT_EQ(AutoLogin(), ServerError);
    // Saving after the failure puts its state on the disk, and the next start must still register
    // from that save.
    EXPECT_TRUE(Auth().Save());
    Boot();
    EXPECT_EQ(AutoLogin(), None);
}

TEST_F(AuthManagerTest, ADeviceTheServerKnowsHearsOfItsPlayerOrThatTheCheckFailed) {
    // Another client takes the device's account before the game first runs, so the game finds its
    // own device known to the server without having a save of it.
    ServerClient earlier = NewClient();
    earlier.SignIn(DeviceAccount());
    earlier.Grant(700);
    // The fault lasts for one request: the first check fails and the second succeeds. AutoLogin
    // returns the same code both times, and the callback that fires makes the difference.
    server.Break(routes::kCheckAccount.path, ServerFault::NotJson, 1);
    Boot();
    const Completion<RTUserCheckResultData> known;
    const Completion<RTErrorCode> failed;
    Auth().onSameRegisterdUserData = known.Callback();
    Auth().onSameRegisterdUserCheckFailed = failed.Callback();

    EXPECT_EQ(AutoLogin(), SameRegisterUserId);
    EXPECT_EQ(Await(failed), ServerError);
    EXPECT_EQ(AutoLogin(), SameRegisterUserId);
    EXPECT_EQ(Await(known).value().playerData.diamondPoint, 700);
    // Hearing of the known player is not a sign-in, so no user data may have been taken over yet.
    EXPECT_FALSE(Api().ServerUserData);
}

TEST_F(AuthManagerTest, AnEmailAccountSignsInAgainWithoutItsPasswordInTheSave) {
    Boot();
    EXPECT_EQ(Run(&AuthManager::EmailRegister, "wren@example.org", "open sesame"), None);
    EXPECT_THAT(WriteJson(SaveFile().Load("UserDataDevice").value()), testing::Not(testing::HasSubstr("sesame")));
    Boot();
    EXPECT_EQ(AutoLogin(), None);
    EXPECT_EQ(Saved().id, "wren@example.org");

    App().SetPaused(true);
    App().SetPaused(false);
    EXPECT_EQ(Run(&AuthManager::EmailLogin, "wren@example.org", "wrong"), SignInServiceError);

    // The save still names the email account, but without this key file the automatic sign-in
    // fails. It must report that and not register a new account in its place.
    std::filesystem::remove(dataFolder.Path() / "device.key");
    Boot();
    EXPECT_EQ(AutoLogin(), SignInServiceError);
}

TEST_F(AuthManagerTest, AnEmailAccountIsNoIdThatItsAddressGives) {
    // The first 28 hex digits, which is 14 bytes, of a digest that can be worked out from the
    // address alone.
    const auto addressId = [](const std::string& email) {
        return engine::ToHex(engine::Sha256("email:" + email)).substr(0, 28);
    };
    Boot();
    EXPECT_EQ(Run(&AuthManager::EmailRegister, "wren@example.org", "open sesame"), None);
    ASSERT_EQ(Api().ServerUserData->accounts.size(), 1u);
    EXPECT_NE(Api().ServerUserData->accounts[0].id, addressId("wren@example.org"));
    const ServerDataAccount guessed{RTUserKind::Email, addressId("wren@example.org")};
    EXPECT_EQ(NewClient().Post(routes::kLogin, RTUserLoginRequestData{guessed}), NotFoundUser);

    // An account kept before its id was drawn is known to the server by the address's id. Its first sign-in with the
    // password moves its player to an id of its own, and the address's id names nobody from then on.
    const std::filesystem::path signIn = dataFolder.Path() / "sign-in";
    // Lays down by hand what such an account left on the disk: a file named by the address's id
    // that holds the protected digest of the password "old".
    engine::ReplaceFile(signIn / addressId("old@example.org"), engine::KeyStore(signIn).Protect(engine::Sha256("old")),
                        engine::FileAccess::OwnerOnly);
    const ServerDataAccount former{RTUserKind::Email, addressId("old@example.org")};
    ServerClient earlier = NewClient();
    earlier.SignIn(former);
    earlier.Grant(500);
    Boot();
    // A wrong password must not move the player, so the check that follows still finds the former
    // id.
    EXPECT_EQ(Run(&AuthManager::EmailLogin, "old@example.org", "wrong"), SignInServiceError);
    EXPECT_EQ(NewClient().Post(routes::kCheckAccount, RTUserCheckRequestData{former}), None);
    std::string movedId;
    // The first pass moves the player and the second signs in to the id already drawn. Both must
    // find the 500 diamonds, a single account and the former id unknown.
    for (int start = 0; start < 2; ++start) {
        Boot();
        EXPECT_EQ(Run(&AuthManager::EmailLogin, "old@example.org", "old"), None);
        EXPECT_EQ(Api().ServerUserData->diamondPoint, 500);
        ASSERT_EQ(Api().ServerUserData->accounts.size(), 1u);
        movedId = Api().ServerUserData->accounts[0].id;
        EXPECT_NE(movedId, former.id);
        EXPECT_EQ(NewClient().Post(routes::kCheckAccount, RTUserCheckRequestData{former}), NotFoundUser);
        EXPECT_EQ(NewClient().Post(routes::kLogin, RTUserLoginRequestData{former}), NotFoundUser);
    }
    EXPECT_EQ(Saved().id, "old@example.org");
    // Once freed, the former id can be registered again, and that must leave the moved player's
    // 500 diamonds alone.
    EXPECT_EQ(NewClient().Post(routes::kRegister, RTUserRegisterRequestData{former, /*reset=*/true}), None);
    EXPECT_EQ(
        NewClient()
            .Ask<RTUserCheckResultData>(routes::kCheckAccount, RTUserCheckRequestData{{RTUserKind::Email, movedId}})
            .playerData.diamondPoint,
        500);
}

TEST_F(AuthManagerTest, ALinkedSocialAccountIsTheNextSignInWhileItsServiceWorks) {
    // Each pass links one more service to the same player. With the device's own account that
    // makes the three counted after the loop.
    for (const RTUserKind kind : {RTUserKind::GooglePlaygame, RTUserKind::Facebook}) {
        Boot();
        AutoLogin();
        const Completion<AuthManager::SignInResultData> authorised;
        Auth().SocialAuth(kind, authorised.Callback());
        const Completion<Reply<RTSetSocialAccountResultData>> linked;
        Auth().LinkSocialAccount(RTSocialMode::Setting, {kind, Await(authorised).value().user.userId},
                                 linked.Callback());
        EXPECT_EQ(Await(linked).value().code, None);

        Boot();
        EXPECT_EQ(Saved().kind, kind);
        EXPECT_EQ(AutoLogin(), None);
    }
    EXPECT_EQ(Api().ServerUserData->accounts.size(), 3u);

    // With the earlier requests forgotten, the empty list at the end shows that a sign-in whose
    // service is unavailable stops before it asks the server anything.
    server.ForgetRequests();
    dynamic_cast<LocalSignIn&>(*App().Service<PlatformServices>().signIn).isAvailable = false;
    EXPECT_EQ(AutoLogin(), SignInServiceError);
    EXPECT_EQ(Run(&AuthManager::AppleGamecenterLogin), SignInServiceError);
    EXPECT_THAT(server.Routes(), testing::IsEmpty());
}

TEST_F(AuthManagerTest, ABotRegistersOnlyWhenUnknown) {
    Boot();
    EXPECT_EQ(Run(&AuthManager::BotLogin, "bot-1"), None);
    EXPECT_EQ(Run(&AuthManager::BotLogin, "bot-1"), None);
    EXPECT_EQ(server.Forms(routes::kRegister.path).size(), 1u);
}

}  // namespace
}  // namespace game
