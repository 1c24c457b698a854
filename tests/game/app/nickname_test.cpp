/*
 * Tries names in the popup that asks a player without one for a nickname, and checks the notice
 * that answers each. SetUp brings the popup up by leaving a run with the name emptied; Enter types
 * a name and confirms it, and ExpectStillAsking makes sure that a refusal leaves popup and player
 * unchanged. One test covers the checks made on the device, the other the server's answers.
 */
#include "engine/ui/input_field.h"
#include "game/app/ui_popup_input_nickname.h"
#include "menu_test.h"

namespace game {
namespace {

class NicknamePopupTest : public MenuTest {
public:
    void SetUp() override {
        SaveVeteran();
        EnterTitleRoom(Link::Online);
        StartRun();
        ASSERT_TRUE(Reach(State::Turn));
        // Emptied only once the run is going, so that the way home leads to the popup.
        User().Player->nickname.clear();
        Tap(Pause()->homeButton);
        Answer();
        popup = UIPopupInputNickname::Popup();
        ASSERT_TRUE(IsShown(popup));
    }

    void Enter(const std::string& name) {
        Tap(popup->inputField);
        // Text from the attempt before may still be in the field, and typing would add to it.
        popup->inputField->SetText("");
        pointer::Type(name);
        Tap(popup->okButton);
    }

    void ExpectStillAsking() {
        ASSERT_TRUE(IsGone(UIPopupAlertBox::Popup()));
        // Back must not get the player past the popup without a name.
        pointer::Back();
        EXPECT_TRUE(popup->IsOpen());
        EXPECT_EQ(User().Player->nickname, "");
    }

    Ref<UIPopupInputNickname> popup;
};

TEST_F(NicknamePopupTest, AnyTextIsRefusedWithItsNoticeOrOfferedForRegistration) {
    Shot("nickname");
    // Length counts in UTF-16 units, from 3 to 12: two emoji make 4 and pass where two letters
    // fail, and seven make 14 and fail. Of the invisible characters the joiner U+200D passes,
    // while the zero-width space U+200B is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"", "유저이름입력요청"},
        {"ab", "유저이름입력요청"},
        {"abcdefghijklm", "유저이름입력요청"},
        {"😀😀😀😀😀😀😀", "유저이름입력요청"},
        {"a b c", "유저이름정규식오류"},
        {"가\u3164나", "유저이름정규식오류"},
        {"<b>me", "유저이름정규식오류"},
        {"ab\u202Edcba", "유저이름정규식오류"},
        {"\u2066abc", "유저이름정규식오류"},
        {"abc\x7F", "유저이름정규식오류"},
        {"ab\u0085cd", "유저이름정규식오류"},
        {"ab\u2003cd", "유저이름정규식오류"},
        {"ab\u200Bcd", "유저이름정규식오류"},
        {"abc", "유저이름입력확인"},
        {"Kim\u2764\uFE0F", "유저이름입력확인"},
        {"ab\u200Dcd", "유저이름입력확인"},
        {"Alice\u2060", "유저이름입력확인"},
        {"ab\u00A0cd", "유저이름입력확인"},
        {"가나다라마바사아자차카타", "유저이름입력확인"},
        {"😀😀", "유저이름입력확인"},
        {"{0}{1", "유저이름입력확인"},
        {"abc\xFF\xC3", "유저이름입력확인"},
    };
    for (const auto& [name, key] : cases) {
        Enter(name);
        // The expected text is built from what the field holds, as that can differ from the bytes
        // typed when they are not valid UTF-8. A name such as {0}{1 has to appear in the question
        // as it is.
        ASSERT_TRUE(Says(TextHelper::Get(key, popup->inputField->Text()))) << name;
        Answer(false);
        ExpectStillAsking();
    }

    RestAPI::Instance().IsConnected = false;
    Enter("Offline");
    EXPECT_TRUE(Says(TextHelper::Get("유저이름입력서버오류")));
    EXPECT_EQ(popup->inputField->Text(), "Offline");
    // No request has gone out at all, neither for the offline attempt nor for the accepted names
    // that were declined above.
    EXPECT_TRUE(server.Forms(routes::kSetNickname.path).empty());
}

TEST_F(NicknamePopupTest, StaysThroughEveryRefusalAndClosesOnARegisteredName) {
    // Another player takes the name first, so that the first refusal is the server's own answer
    // and not a prepared one.
    auto rival = NewClient();
    rival.SignIn({RTUserKind::Custom, "rival"});
    ASSERT_EQ(rival.Post(routes::kSetNickname, RTSetNicknameRequest{"Taken"}), RTErrorCode::None);

    const std::pair<RTErrorCode, const char*> refusals[] = {{RTErrorCode::None, "유저이름입력중복"},
                                                            {RTErrorCode::NicknameEmpty, "유저이름입력요청"},
                                                            {RTErrorCode::NicknameServerError, "유저이름입력서버오류"},
                                                            {RTErrorCode::UnavailableUserName, "유저이름입력서버오류"}};
    for (const auto& [code, key] : refusals) {
        // None stands for letting the request through to the server, where the name is already in
        // use.
        if (code != RTErrorCode::None) Refuse(routes::kSetNickname, code);
        Enter("Taken");
        Answer();
        ASSERT_TRUE(Says(TextHelper::Get(key)));
        Answer();
        ExpectStillAsking();
    }

    Enter("별빛{0}");
    ASSERT_TRUE(IsShown(UIPopupAlertBox::Popup()));
    Shot("nickname-question");
    Answer();
    ASSERT_TRUE(IsGone(popup));
    // The braces have to survive both the question's formatting and the trip to the server.
    EXPECT_EQ(User().Player->nickname, "별빛{0}");
    EXPECT_EQ(RestAPI::Instance().ServerUserData->nickname, "별빛{0}");
    EXPECT_TRUE(RunUntil([] { return !UIHistory::Get().IsBackDisabled(); }));
}

}  // namespace
}  // namespace game
