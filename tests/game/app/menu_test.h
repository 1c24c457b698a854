#pragma once

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/ui_popup_pause.h"
#include "game/app/ui_popup_setting.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/server/rest_api.h"
#include "support/popups.h"

namespace game {

/// The world, with a way into the pause menu and the settings.
class MenuTest : public WorldTest {
public:
    static Ref<Object> Part(Ref<Component> of, std::string_view name) {
        return of->GetTransform()->FindDescendant(name)->GetObject();
    }
    /// Waits for the alert box to show that text.
    static testing::AssertionResult Says(const std::string& text) {
        const auto box = UIPopupAlertBox::Popup();
        if (RunUntil([&] { return box->state == UIPopup::State::EnterEnd && box->messageText->Text() == text; }, 15)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the alert's last text was: " << box->messageText->Text();
    }
    static bool Quits() {
        return RunUntil([] { return App().IsQuitting(); }, 15);
    }

    /// Boots into the title room, and dismisses the day's reward.
    void EnterTitleRoom(Link link) {
        Boot(link);
        ASSERT_TRUE(Reach(State::Title));
        for (int second = 0; second < 4 || Dungeon().state() != State::Title; ++second) {
            ASSERT_LT(second, 30);
            RunFrames(60);
            if (Dungeon().state() == State::Popup) pointer::Back();
        }
    }
    static Ref<UIPopupPause> Pause() {
        Tap(Dungeon().panelBattle->pauseButton);
        EXPECT_TRUE(IsShown(UIPopupPause::Popup()));
        return UIPopupPause::Popup();
    }
    static Ref<UIPopupSetting> OpenSettings() {
        Tap(Dungeon().state() == State::Title ? Part(Dungeon().panelPlayer, "Settings")
                                              : Pause()->settingButton->GetObject());
        EXPECT_TRUE(IsShown(UIPopupSetting::Popup()));
        return UIPopupSetting::Popup();
    }
    /// The next request for the route is answered with that code.
    void Refuse(ServerRoute route, RTErrorCode code) {
        server.CanJson(route.path, R"({"errorCode":)" + std::to_string(static_cast<int>(code)) + "}", 1);
    }
};

}  // namespace game
