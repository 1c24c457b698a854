/*
 * Walks through linking and signing in to social accounts from the settings, with the service or
 * the server failing at chosen steps. This device's save has 5 cards and the other player's has
 * 77, so the card count tells which save is loaded. GiveTheAccountAPlayer puts the other save on
 * the server under the service's account; a test that leaves it out meets a free account. Several
 * tests boot again at the end, to check what was stored and not what is in memory.
 */
#include "accounts_fixture.h"
#include "engine/scene/input.h"
#include "engine/services/local_sign_in.h"
#include "engine/services/platform_services.h"
#include "game/app/social_accounts.h"
#include "game/app/ui_popup_social_login.h"
#include "game/app/ui_social_link.h"
#include "game/app/ui_social_login_button.h"

namespace game {
namespace {

class AccountScreensTest : public AccountsTest {
public:
    /// Someone has played with the service's account on another device.
    void GiveTheAccountAPlayer() {
        // Signs in to the service first to learn the user id it gives out, so that the second
        // client logs in to the server as the very account the game will meet.
        const Completion<AuthManager::SignInResultData> signIn;
        AuthManager::Instance().SocialAuth(kService, signIn.Callback());
        ASSERT_TRUE(RunUntil([&] { return signIn.IsDone(); }));
        auto other = NewClient();
        other.SignIn({kService, signIn.Result().user.userId});
        other.Grant(12345);
        ASSERT_EQ(other.Post(routes::kSetNickname, RTSetNicknameRequest{"Elsewhere"}), RTErrorCode::None);
        ASSERT_EQ(other.Post(routes::kSave, otherSave), RTErrorCode::None);
    }

    // Needs the sign-in popup to be open already; picks the service there and says yes to the
    // question.
    static void SignIn() {
        Tap(Part(UIPopupSocialLogin::Popup(), "Facebook"));
        Answer();
    }
};

TEST_F(AccountScreensTest, LinksFreeAccountsAndChoosesTheOneToSignInWith) {
    OpenSettings();
    for (const RTUserKind kind : {kService, RTUserKind::GooglePlaygame}) {
        const auto panel = StartLinking(kind);
        ASSERT_TRUE(RunUntil([&] { return panel->completeButton->IsActiveSelf(); }));
        RunFrames(8);
        Shot("link-done");
        Tap(panel->completeButton);
        EXPECT_EQ(Row(kind)->connectText->Text(), "CONNECTED");
    }
    Shot("settings-linked");
    // Linking alone does not change the account the device signs in with, so there is no mark yet.
    EXPECT_FALSE(Row()->loginMark->IsActiveSelf());

    // Tapping a row that is linked but not in use offers to switch to it. The same tap further
    // down, once the account is in use, brings up its status instead.
    Tap(Row());
    Answer();
    ASSERT_TRUE(Says(SocialText("소셜계정연결완료", kService)));
    Answer();
    EXPECT_EQ(User().Device->kind, kService);
    EXPECT_FALSE(Row(RTUserKind::GooglePlaygame)->loginMark->IsActiveSelf());
    Tap(Row());
    EXPECT_TRUE(Says(SocialText("소셜계정연결상태", kService)));
}

TEST_F(AccountScreensTest, NoPopupOpensOverTheLinkPanelWhereTheLockedBackButtonCouldNotCloseIt) {
    const auto settings = OpenSettings();
    // Both points are worked out before the first press, and no frame runs between the two taps,
    // so the second arrives just as the first has opened the link panel.
    for (const Vec2 point : {RectOf(Row())->ScreenCenter(), RectOf(settings->languageText)->ScreenCenter()}) {
        App().GetInput().PointerDown(point);
        App().GetInput().PointerUp(point);
    }
    RunFrames();
    EXPECT_TRUE(settings->linkFrame->IsActiveAndEnabled());
    EXPECT_EQ(UIHistory::Get().Top(), settings->GetComponent<UIElement>());
}

TEST_F(AccountScreensTest, EveryFailedLinkHasAWayOut) {
    const auto settings = OpenSettings();
    // The faults hit successive steps: signing in to the service, checking the account with the
    // server, and linking it.
    const std::function<void()> faults[] = {
        [] { ServiceWorks() = false; },
        [this] { Refuse(routes::kCheckAccount, RTErrorCode::ResponseError); },
        [this] { Refuse(routes::kSetSocialAccount, RTErrorCode::SameRegisterUserId); },
    };
    for (const auto& fault : faults) {
        fault();
        Tap(StartLinking()->failureButton);
        EXPECT_FALSE(UIHistory::Get().IsBackDisabled());
        EXPECT_FALSE(Row()->linkedAccount);
        // A refusal is used up by one request, but the service stays broken until it is switched
        // back on.
        ServiceWorks() = true;
    }

    // With a player on the account the panel offers a choice, so this failure comes later, when
    // the server's data has been chosen. Here the settings close as well, and the device keeps its
    // own account.
    GiveTheAccountAPlayer();
    Refuse(routes::kSetSocialAccount, RTErrorCode::ResponseError);
    Tap(StartLinking()->serverPlayerConfirmFrame);
    Answer();
    ASSERT_TRUE(Says(SocialText("소셜계정연결실패", kService)));
    Answer();
    EXPECT_TRUE(IsGone(settings));
    EXPECT_EQ(User().Device->kind, RTUserKind::UniqueId);
}

TEST_F(AccountScreensTest, KeepingThisDevicesDataMovesTheAccountToIt) {
    GiveTheAccountAPlayer();
    OpenSettings();
    const auto panel = StartLinking();
    Tap(panel->serverPlayerConfirmFrame);
    Answer(false);
    ASSERT_TRUE(IsGone(UIPopupAlertBox::Popup()));
    // Neither declining the question nor pressing back may close the panel: the choice between the
    // two players still has to be made.
    pointer::Back();
    Shot("link-choice");
    // The 12345 granted to the other player is shown as 123.45.
    EXPECT_NE(panel->serverPlayerConfirmFrame->userInfoText->Text().find("123.45"), std::string::npos);

    Tap(panel->nowPlayerConfirmFrame);
    Answer();
    ASSERT_TRUE(Says(SocialText("소셜계정연결완료", kService)));
    Answer();
    EXPECT_TRUE(Row()->linkedAccount);

    Boot(Link::Online);
    EXPECT_EQ(User().Device->kind, kService);
    // The account now holds this device's 5 cards in place of the other player's 77.
    EXPECT_EQ(Cards(), kMyCards);
}

TEST_F(AccountScreensTest, TakingTheServersDataSurvivesASaveBeforeTheRestart) {
    GiveTheAccountAPlayer();
    OpenSettings();
    Tap(StartLinking()->serverPlayerConfirmFrame);
    Answer();
    ASSERT_TRUE(Says(TextHelper::Get("데이터적용-다시실행안내")));
    // Pausing makes the game save while the player in memory is still the old one with 5 cards.
    // That save must not replace the data taken from the server, which the next boot has to find.
    App().SetPaused(true);
    App().SetPaused(false);
    Answer();
    ASSERT_TRUE(Quits());

    Boot(Link::Online);
    EXPECT_EQ(Cards(), kOtherCards);
    EXPECT_EQ(User().Player->nickname, "Elsewhere");
}

TEST_F(AccountScreensTest, SigningInToASaveThatCannotBeFetchedEndsTheGameAsThePlayerItWas) {
    GiveTheAccountAPlayer();
    Tap(OpenSettings()->signInButton);
    // Set just before signing in, so the request it spoils is the fetch of the account's save.
    Refuse(routes::kLoad, RTErrorCode::ResponseError);
    SignIn();
    ASSERT_TRUE(Says(TextHelper::Get("서버접속불가메시지")));
    Answer();
    ASSERT_TRUE(Quits());

    // Another save is made on the way out, and it too has to belong to the player the device had
    // before.
    PauseAndReboot(Link::Online);
    EXPECT_EQ(User().Device->kind, RTUserKind::UniqueId);
    EXPECT_EQ(Cards(), kMyCards);
}

TEST_F(AccountScreensTest, SigningInFromAPausedRunReloadsAsThatPlayer) {
    StartRun();
    ASSERT_TRUE(Reach(State::Turn));
    Tap(OpenSettings()->signInButton);
    ASSERT_TRUE(IsShown(UIPopupSocialLogin::Popup()));
    Shot("sign-in");

    // The account has no player yet, so the first attempt ends in a notice. The second fails at
    // the login, and the third works once a player exists; the popup has to stay usable in
    // between.
    SignIn();
    ASSERT_TRUE(Says(TextHelper::Get("소셜로그인유저없음")));
    Answer();
    Refuse(routes::kLogin, RTErrorCode::ResponseError);
    SignIn();
    ASSERT_TRUE(Says(SocialText("소셜계정연결실패", kService)));
    Answer();

    GiveTheAccountAPlayer();
    SignIn();
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_EQ(Cards(), kOtherCards);
    EXPECT_EQ(User().Player->nickname, "Elsewhere");
    EXPECT_EQ(User().Device->kind, kService);
    // The paused run belonged to the former player and must not carry over to the new one.
    EXPECT_FALSE(User().Dungeon);
}

}  // namespace
}  // namespace game
