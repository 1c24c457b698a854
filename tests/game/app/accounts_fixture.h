#pragma once

#include "engine/services/local_sign_in.h"
#include "engine/services/platform_services.h"
#include "game/app/social_accounts.h"
#include "game/app/ui_social_link.h"
#include "game/app/ui_social_login_button.h"
#include "menu_test.h"

namespace game {

/// This device's player in the title room, and another player's save kept aside for an account to hold. The two saves
/// are told apart by how many cards their players have gained.
class AccountsTest : public MenuTest {
public:
    static constexpr RTUserKind kService = RTUserKind::Facebook;
    static constexpr int kMyCards = 5;
    static constexpr int kOtherCards = 77;

    void SetUp() override {
        SaveVeteran([](UserDataPlayer& player) { player.gameSystem.totalGetCardCount = kOtherCards; });
        otherSave = {User().Player->lastSaveTicks, {UserDataManager::SaveFileBytes()}};
        SaveVeteran([](UserDataPlayer& player) { player.gameSystem.totalGetCardCount = kMyCards; });
        EnterTitleRoom(Link::Online);
    }

    static Ref<UISocialLoginButton> Row(RTUserKind kind = kService) {
        const auto& rows = UIPopupSetting::Popup()->socialButtons;
        return *std::ranges::find_if(rows, [kind](auto row) { return row->socialKind == kind; });
    }
    /// From the settings: asks to link the service's account, and says yes.
    Ref<UISocialLink> StartLinking(RTUserKind kind = kService) {
        const auto panel = UIPopupSetting::Popup()->linkFrame;
        Tap(Row(kind));
        RunFrames(30);
        Shot("link-question");
        Tap(panel->connectButton);
        return panel;
    }
    static bool& ServiceWorks() {
        return static_cast<LocalSignIn&>(*App().Service<PlatformServices>().signIn).isAvailable;
    }
    static int Cards() { return User().Player->gameSystem.totalGetCardCount; }

    RTSaveUserDataRequest otherSave;
};

}  // namespace game
