/*
 * Drives the game's server client against a test server that can fail, fall silent, send a canned
 * reply or hold its answer, and checks what callers hear. The fixture connects before each test;
 * its helpers start a request and run frames until the callback comes, or give an empty result if
 * it never does. Some failures reach the callback as an error, some also leave the game offline,
 * and fatal ones call nobody back and raise an alert. The server keeps the requests it heard
 * across restarts, so tests forget them where a count must start afresh.
 */
#include "game/server/rest_api.h"

#include "engine/net/web_request.h"
#include "engine/storage/save_file.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"
#include "game/server/client_test.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/engine/pointer_driver.h"

namespace game {
namespace {

using enum RTErrorCode;
using testing::IsEmpty;

class RestApiTest : public ClientTest {
protected:
    // Tests begin connected but not signed in; those that need a token call SignIn themselves.
    RestApiTest() { Connect(); }

    // A failed assertion here leaves this function but not the test that called it.
    static void SignIn() {
        const Completion<RTErrorCode> registered;
        Api().UserRegister({DeviceAccount()},
                           [registered](RTErrorCode code, const auto&) { registered.Complete(code); });
        ASSERT_EQ(Await(registered), None);
    }

    static std::optional<RTErrorCode> CheckToken() {
        const Completion<RTErrorCode> checked;
        Api().CheckToken(checked.Callback());
        return Await(checked);
    }

    // Reads the save on the disk and not the player in memory, so it shows what the next start
    // would find.
    static std::vector<std::string> SavedActIds() {
        std::vector<std::string> ids;
        const Value player = SaveFile().Load(UserDataPlayer::Name).value();
        for (const Value& act : player.At("pendingActs").AsList()) {
            ids.push_back(act.At("id").AsString());
        }
        return ids;
    }

    static std::optional<Reply<RTUserLoginResultData>> LogIn() {
        const Completion<Reply<RTUserLoginResultData>> reply;
        Api().UserLogin({DeviceAccount()}, reply.Callback());
        return Await(reply);
    }
};

TEST_F(RestApiTest, TheTokenIsNeededAndSentOnlyOnItsOwnRoutes) {
    // Without a token the call is answered on the device, and the server hears nothing.
    EXPECT_EQ(CheckToken(), NotToken);
    EXPECT_THAT(server.Forms(routes::kCheckToken.path), IsEmpty());

    SignIn();
    EXPECT_EQ(LogIn()->code, None);
    EXPECT_EQ(CheckToken(), None);
    // Registration had already given the game a token when this login went out, so it was left out
    // because of the route and not for want of one.
    EXPECT_FALSE(server.Forms(routes::kLogin.path).at(0).Find("token"));
    EXPECT_FALSE(server.Forms(routes::kCheckToken.path).at(0).Find("requestData"));
    EXPECT_THAT(std::string(server.Forms(routes::kCheckServer.path).at(0).Find("requestData").value()),
                testing::StartsWith(R"({"platform":2,"mode":"dev","clientVersion":)"));
}

TEST_F(RestApiTest, ASaveOfMegabytesAndItsTicksComeBackExactly) {
    // Far above 2^53 and odd, while doubles of this size lie 128 apart. A trip through floating
    // point would therefore change it.
    constexpr std::int64_t kTicks = 638'765'432'109'876'543;
    std::string bytes(3'000'000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(App().GetRandom().Next());
    SignIn();

    const Completion<Reply<RTLoadUserDataResult>> loaded;
    // The load starts from the save's callback, so it cannot overtake the save.
    Api().SaveUserData({kTicks, {bytes}}, [loaded](RTErrorCode) { Api().LoadUserData(loaded.Callback()); });
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(Await(loaded).value().record.value().userdata.bytes == bytes);
    EXPECT_EQ(LogIn()->code, None);
    EXPECT_EQ(Api().ServerUserData->savedTicks, kTicks);
}

TEST_F(RestApiTest, ALooseReplyIsReadWithItsStringsIntact) {
    // The bare words True and None and the ObjectId call are not JSON and have to be converted.
    // The same letters inside quotes must stay, as must the bracket in 'None)'.
    server.CanJson(routes::kLogin.path,
                   "{'errorCode': 0, '_id': ObjectId('5f2a'), 'ok': True, 'tokenData': {'token': 'None)'},"
                   " 'responseData': {'playerData': {'nickname': 'TrueHero', 'userdata': 'True', 'accounts': None}}}");
    EXPECT_EQ(LogIn()->code, None);
    EXPECT_EQ(Api().ServerUserData->nickname, "TrueHero");
    EXPECT_EQ(ToValue(Api().ServerUserData->userdata), "True");
    EXPECT_EQ(Api().LoginUserTokenData->token, "None)");
}

TEST_F(RestApiTest, OnlyAWholeSuccessGivesARecord) {
    // The last case alone keeps a code of the server's: 1000 is NotFoundUser, and its playerData
    // is still not handed on. The others, from a text cut short to a diamond count that is a word,
    // all become ServerError.
    const std::pair<const char*, RTErrorCode> cases[] = {
        {"{errorCode: ", ServerError},
        {"[0]", ServerError},
        {"{}", ServerError},
        {R"({"errorCode":"0"})", ServerError},
        {R"({"errorCode":-999999})", ServerError},
        {R"({"errorCode":0})", ServerError},
        {R"({"errorCode":0,"responseData":{"playerData":null}})", ServerError},
        {R"({"errorCode":0,"responseData":{"playerData":{"diamondPoint":"many"}}})", ServerError},
        {R"({"errorCode":1000,"responseData":{"playerData":{}}})", NotFoundUser},
    };
    for (const auto& [text, code] : cases) {
        server.CanJson(routes::kLogin.path, text);
        EXPECT_THAT(LogIn(), testing::Optional(testing::FieldsAre(code, testing::Eq(std::nullopt)))) << text;
    }
    // None of these replies may leave a half-read player behind or take the game offline.
    EXPECT_FALSE(Api().ServerUserData);
    EXPECT_TRUE(Api().IsConnected);
}

TEST_F(RestApiTest, AFailingServerIsAskedTenTimesEvenWhileTheGameIsPaused) {
    SignIn();
    Time::SetScale(0);
    server.Break(routes::kCheckToken.path, ServerFault::Status500, 3);
    // Three waits of 0.5 to 2 s, counted in frames of the fixed step, which go on while the game stands still.
    const std::int64_t start = Time::FrameCount();
    EXPECT_EQ(CheckToken(), None);
    const double waited = static_cast<double>(Time::FrameCount() - start) * App().Options().fixedStep.value();
    // Three waits come to between 1.5 and 6 s; the 0.2 s on top leaves room for the frames that
    // the requests themselves take.
    EXPECT_THAT(waited, testing::AllOf(testing::Gt(1.5), testing::Lt(6.2)));

    // A server too busy for the request now takes it a moment later.
    server.ForgetRequests();
    // Two refusals and the answer make the three requests counted below.
    server.Break(routes::kCheckToken.path, ServerFault::Status503, 2);
    EXPECT_EQ(CheckToken(), None);
    EXPECT_EQ(server.Routes().size(), 3u);
    EXPECT_TRUE(Api().IsConnected);

    server.ForgetRequests();
    // With no count given the fault stays, so the tries run out at ten and the caller hears
    // ServerError.
    server.Break(routes::kCheckToken.path, ServerFault::Status502);
    // A copy of the game's generator. If the waits between tries drew from the original, the next
    // numbers of the two would differ.
    Random untouched = App().GetRandom();
    EXPECT_EQ(CheckToken(), ServerError);
    EXPECT_EQ(server.Routes().size(), 10u);
    EXPECT_EQ(App().GetRandom().Next(), untouched.Next()) << "rewards must roll the same whatever the server does";
    EXPECT_TRUE(Api().IsConnected);
}

TEST_F(RestApiTest, AnAbsentOrSilentServerLeavesTheGameOffline) {
    RestartOffline();
    EXPECT_EQ(Connect(), ServerError);

    // A short patience, so that the tries against a server that never answers are soon over.
    options.settings.Set("requestTimeoutSeconds", 0.1);
    server.Break(routes::kCheckServer.path, ServerFault::Silence);
    RestartOnline();
    EXPECT_EQ(Connect(), ServerError);
    EXPECT_FALSE(Api().IsConnected);
}

TEST_F(RestApiTest, InRealTimeFramesGoOnWhileARequestIsUnderWay) {
    options.fixedStep.reset();
    server.Break(routes::kCheckServer.path, ServerFault::Silence, 1);
    Restart();
    const Completion<Reply<RTCheckServerResultData>> checked;
    Prepare();
    Api().CheckServer(checked.Callback());
    while (!checked.IsDone() && server.Forms(routes::kCheckServer.path).size() < 2) App().RunFrame(kStep);
    // The constructor's own check was the server's first form, so the second is this request. It
    // is now under way and unanswered while these frames run.
    RunFrames(10);
    EXPECT_FALSE(checked.IsDone());

    server.Mend();
    while (!checked.IsDone()) App().RunFrame(kStep);
    EXPECT_EQ(checked.Result().code, None);
}

TEST_F(RestApiTest, AHeldAnswerComesOnItsFrameAndOneHeldPastThePatienceIsLostAfterTheServerActed) {
    options.settings.Set("requestTimeoutSeconds", 1);
    Restart();
    Connect();
    SignIn();
    auto& held = App().Service<HeldReplies>().byPath;
    held[std::string(routes::kCheckToken.path)] = {.frames = 30, .count = 1};
    const std::int64_t sent = Time::FrameCount();
    const Completion<RTErrorCode> checked;
    Api().CheckToken(checked.Callback());
    // One frame short of the 30 for which the answer is held.
    RunFrames(29);
    EXPECT_FALSE(checked.IsDone()) << "the answer came before its frame";
    ASSERT_EQ(Await(checked), None);
    EXPECT_GE(Time::FrameCount() - sent, 30);

    server.ForgetRequests();
    // Held this long, the answer comes after the patience of 1 s has run out, although the server
    // has heard the request.
    held[std::string(routes::kCheckToken.path)] = {.frames = 61};
    EXPECT_NE(CheckToken(), None) << "an answer that came after the game gave up was taken";
    EXPECT_FALSE(server.Forms(routes::kCheckToken.path).empty()) << "the server was never asked";
}

// The server hears the act each time, and its answer is held past the game's patience. The act is on the disk before
// it leaves, and is sent again under its id: heard at the second try, it leaves the save; never heard, it stays there
// for the next start, neither refused nor to be asked again as a new act.
TEST_F(RestApiTest, AnActIsSavedBeforeItLeavesAndALostAnswerIsSentAgainUnderItsId) {
    options.settings.Set("requestTimeoutSeconds", 1);
    Restart();
    Connect();
    SignIn();
    UserDataManager& user = UserDataManager::Instance();
    // A count of 1 loses the first answer and lets the second through; -1 loses them all.
    for (const int lost : {1, -1}) {
        SCOPED_TRACE(lost == 1 ? "lost once" : "lost every time");
        server.ForgetRequests();
        App().Service<HeldReplies>().byPath[std::string(routes::kContinue.path)] = {.frames = 1'000'000, .count = lost};
        const Completion<RTErrorCode> answered;
        user.Act(routes::kContinue, std::nullopt,
                 [answered](RTErrorCode code, const auto&) { answered.Complete(code); });
        // After one frame the request is under way and its answer is held back, so the act must be
        // found both in memory and on the disk.
        RunFrames(1);
        ASSERT_EQ(user.Player->pendingActs.size(), 1u);
        const std::string id = user.Player->pendingActs.front().id;
        EXPECT_THAT(id, testing::MatchesRegex("[A-Za-z0-9_-]{1,64}"));
        EXPECT_THAT(SavedActIds(), testing::ElementsAre(id)) << "the act left before the disk held it";

        const auto code = Await(answered);
        const auto forms = server.Forms(routes::kContinue.path);
        ASSERT_GE(forms.size(), 2u);
        // A retry under a new id would look to the server like another act.
        for (const auto& form : forms) EXPECT_EQ(form.Find(kActIdField), id);
        if (lost == 1) {
            EXPECT_EQ(forms.size(), 2u);
            // Any answer from the server settles the act, even a refusal, so the code need not be
            // None for it to leave the save.
            EXPECT_NE(code, ServerError);
            EXPECT_THAT(user.Player->pendingActs, IsEmpty());
            EXPECT_THAT(SavedActIds(), IsEmpty());
        } else {
            EXPECT_EQ(code, ServerError);
            ASSERT_EQ(user.Player->pendingActs.size(), 1u);
            EXPECT_EQ(user.Player->pendingActs.front().id, id);
            user.DropAct(id);
        }
    }
}

TEST_F(RestApiTest, AFatalReplyNeverCallsBackAndItsAlertQuits) {
    // The first three spoil a single reply and share one message. The last signs the same account
    // in from another client, after which the game's token no longer holds, and that has a message
    // of its own.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { server.Break(routes::kCheckToken.path, ServerFault::HtmlPage, 1); }, "서버접속불가메시지"},
        {[&] { server.Break(routes::kCheckToken.path, ServerFault::Garbage, 1); }, "서버접속불가메시지"},
        {[&] { server.CanJson(routes::kCheckToken.path, R"({"errorCode":4})", 1); }, "서버접속불가메시지"},
        {[&] { NewClient().SignIn(DeviceAccount()); }, "토큰에러메시지"},
    };
    SignIn();
    for (const auto& [provoke, message] : cases) {
        // The pass before ended offline and quitting, so each case needs a new start and a new
        // login.
        Restart();
        Connect();
        LogIn();
        provoke();
        // Empty, not ServerError: the caller is never told, and the alert is what remains to the
        // player.
        EXPECT_EQ(CheckToken(), std::nullopt);
        EXPECT_FALSE(Api().IsConnected);

        const auto alert = UIPopupAlertBox::Popup();
        EXPECT_EQ(alert->messageText->Text(), TextHelper::Get(message));
        pointer::Tap(alert->okButton->GetObject());
        EXPECT_TRUE(RunUntil([] { return App().IsQuitting(); })) << message;
    }
}

TEST_F(RestApiTest, ComingBackFromAPauseChecksTheSignIn) {
    const auto pauseAndResume = [] {
        App().SetPaused(true);
        App().SetPaused(false);
        // Gives the check that the resume sets off time to reach the server.
        RunFrames(2);
    };
    // Before the sign-in there is no token to check, so this pause must add nothing to the single
    // form counted at the end.
    pauseAndResume();
    SignIn();
    pauseAndResume();
    EXPECT_EQ(server.Forms(routes::kCheckToken.path).size(), 1u);
}

}  // namespace
}  // namespace game
