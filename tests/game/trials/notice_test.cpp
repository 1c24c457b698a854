#include <gmock/gmock.h>

#include <cerrno>

#include "engine/services/local_sign_in.h"
#include "engine/services/platform_services.h"
#include "engine/storage/save_file.h"
#include "game/app/accounts_fixture.h"
#include "game/app/social_accounts.h"
#include "game/app/ui_popup_select_language.h"
#include "game/app/ui_social_link.h"
#include "game/app/ui_social_login_button.h"

namespace game {
namespace {

constexpr int kKoreanRow = 2;
constexpr int kKorean = 23;

/// Where a flow that announces what it did is broken.
enum class Break { Server, ServerSendsNoSave, FullDisk, ReadOnlyDisk };

/// A flow that ends in a notice, from the title room.
enum class Flow {
    SaveAndQuit,
    ChangeLanguage,
    TakeTheAccountsSave,
    SignInWithLinkedAccount,
    LinkNewAccount,
    Minimise,
    CloseTheWindow
};

struct NoticeCase {
    const char* name;
    Flow flow;
    Break broken;
    /// What the player is told, with the service's name where it has one.
    const char* told;
    bool quits;
    /// The next start's language, which only a save on this device carries.
    int language = UserDataDevice::kSystemLanguage;
};

const NoticeCase kCases[] = {
    {"SaveAndQuitServer", Flow::SaveAndQuit, Break::Server, "서버저장실패안내", false},
    {"SaveAndQuitFullDisk", Flow::SaveAndQuit, Break::FullDisk, "기기저장실패안내", false},
    {"LanguageServer", Flow::ChangeLanguage, Break::Server, "서버저장실패안내", false, kKorean},
    {"LanguageReadOnlyDisk", Flow::ChangeLanguage, Break::ReadOnlyDisk, "기기저장실패안내", false},
    {"AccountsSaveServer", Flow::TakeTheAccountsSave, Break::Server, "소셜계정연결실패", false},
    {"AccountsSaveNotASave", Flow::TakeTheAccountsSave, Break::ServerSendsNoSave, "서버접속불가메시지", true},
    {"AccountsSaveFullDisk", Flow::TakeTheAccountsSave, Break::FullDisk, "기기저장실패안내", true},
    {"SignInAccountService", Flow::SignInWithLinkedAccount, Break::Server, "소셜계정연결실패", false},
    {"SignInAccountReadOnlyDisk", Flow::SignInWithLinkedAccount, Break::ReadOnlyDisk, "기기저장실패안내", false},
    {"LinkReadOnlyDisk", Flow::LinkNewAccount, Break::ReadOnlyDisk, "기기저장실패안내", false},
    {"LinkFullDisk", Flow::LinkNewAccount, Break::FullDisk, "기기저장실패안내", false},
    {"MinimiseFullDisk", Flow::Minimise, Break::FullDisk, "기기저장실패안내", false},
    {"CloseReadOnlyDisk", Flow::CloseTheWindow, Break::ReadOnlyDisk, "기기저장실패안내", false},
};

/// Every notice that says something was done, with its flow broken at the server and at the disk: the player is told
/// that it failed, and the next start finds what was there before.
class NoticeTest : public AccountsTest, public testing::WithParamInterface<NoticeCase> {
public:
    /// Breaks the disk if the case asks for it, and notes the account that the next start must still sign in with.
    void BreakDisk() {
        kindBefore = User().Device->kind;
        if (GetParam().broken == Break::FullDisk) App().Service<SaveWatch>().refusal = ENOSPC;
        if (GetParam().broken == Break::ReadOnlyDisk) App().Service<SaveWatch>().refusal = EROFS;
    }

    /// Someone has played with the service's account on another device, and the server keeps these bytes as the save.
    void GiveTheAccountAPlayer(const std::string& bytes) {
        const Completion<AuthManager::SignInResultData> signIn;
        AuthManager::Instance().SocialAuth(kService, signIn.Callback());
        ASSERT_TRUE(RunUntil([&] { return signIn.IsDone(); }));
        auto other = NewClient();
        other.SignIn({kService, signIn.Result().user.userId});
        ASSERT_EQ(other.Post(routes::kSave, RTSaveUserDataRequest{otherSave.savedTicks, {bytes}}), RTErrorCode::None);
    }

    void Run(const NoticeCase& test) {
        switch (test.flow) {
            case Flow::SaveAndQuit:
                if (test.broken == Break::Server) Refuse(routes::kSave, RTErrorCode::ResponseError);
                BreakDisk();
                pointer::Back();
                Answer();
                break;
            case Flow::ChangeLanguage: {
                OpenSettings();
                const auto list = UIPopupSelectLanguage::Popup();
                Tap(Part(UIPopupSetting::Popup(), "LanguageButton"));
                ASSERT_TRUE(IsShown(list));
                Tap(list->content->GetComponentsInChildren<UILanguageFlag>().at(kKoreanRow));
                Tap(list->okButton);
                if (test.broken == Break::Server) Refuse(routes::kSave, RTErrorCode::ResponseError);
                BreakDisk();
                Answer();
                break;
            }
            case Flow::TakeTheAccountsSave:
                GiveTheAccountAPlayer(test.broken == Break::ServerSendsNoSave ? "<html>" : otherSave.userdata.bytes);
                OpenSettings();
                Tap(StartLinking()->serverPlayerConfirmFrame);
                if (test.broken == Break::Server) Refuse(routes::kSetSocialAccount, RTErrorCode::ResponseError);
                BreakDisk();
                Answer();
                break;
            case Flow::SignInWithLinkedAccount: {
                // The account linked last is the one signed in with, so the first becomes a choice.
                OpenSettings();
                for (const RTUserKind kind : {kService, RTUserKind::GooglePlaygame}) {
                    const auto panel = StartLinking(kind);
                    ASSERT_TRUE(RunUntil([&] { return panel->completeButton->IsActiveSelf(); }));
                    Tap(panel->completeButton);
                }
                if (test.broken == Break::Server) ServiceWorks() = false;
                BreakDisk();
                Tap(Row());
                Answer();
                break;
            }
            case Flow::LinkNewAccount:
                OpenSettings();
                BreakDisk();
                StartLinking();
                break;
            case Flow::Minimise:
                BreakDisk();
                App().SetPaused(true);
                App().SetPaused(false);
                break;
            case Flow::CloseTheWindow:
                BreakDisk();
                EXPECT_TRUE(App().Close()) << "the window stays open";
                break;
        }
    }

    RTUserKind kindBefore = RTUserKind::None;
};

TEST_P(NoticeTest, AFailureIsToldAsOneAndTheNextStartFindsWhatWasThere) {
    const NoticeCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(Run(test));
    const std::string_view told = test.told;
    const bool namesTheService = told.starts_with("소셜");
    if (told == "기기저장실패안내") {
        const int refusal = App().Service<SaveWatch>().refusal;
        ASSERT_TRUE(Says(UserDataManager::RefusedSaveText()));
        Shot(std::string("refused-") + test.name);
        EXPECT_THAT(
            UserDataManager::RefusedSaveText(),
            testing::StartsWith(TextHelper::Get(refusal == ENOSPC ? "기기저장공간가득참" : "기기저장공간읽기전용")));
    } else {
        ASSERT_TRUE(Says(namesTheService ? SocialText(test.told, kService) : TextHelper::Get(test.told)));
    }
    Answer();
    EXPECT_EQ(Quits(), test.quits);

    App().Service<SaveWatch>().refusal = 0;
    Boot(Link::Online);
    EXPECT_EQ(User().Device->kind, kindBefore);
    EXPECT_EQ(User().Device->language, test.language);
    EXPECT_EQ(User().Player->gameSystem.totalGetCardCount, kMyCards);
}

INSTANTIATE_TEST_SUITE_P(, NoticeTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace game
