/*
 * Freezes the game through the time scale and leads out of a run. Home and restart share one
 * order: confirm, save, close, then leave. Closing matters there because OnExitStart sets time
 * running again before the scene changes. SaveAndQuit is a free function, so it works without this
 * popup.
 */
#include "game/app/ui_popup_pause.h"

#include "engine/ui/button.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UIPopupPause, UIPopup, CBButtonContinue, CBButtonHome, CBButtonRestart, CBButtonSaveAndQuit)

void UIPopupPause::OnCreate() {
    UIPopup::OnCreate();
    usePushPopupState = false;
}

void UIPopupPause::OnEnterEnd() {
    UIPopup::OnEnterEnd();
    Time::SetScale(0);
}

void UIPopupPause::OnExitStart() {
    UIPopup::OnExitStart();
    // A fixed 1, whatever the scale was before the pause.
    Time::SetScale(1);
}

void UIPopupPause::CBButtonContinue() {
    Close();
}

void UIPopupPause::CBButtonHome() {
    AskYesNo(TextHelper::Get("게임나가기확인"), "나가기", "아니오", Owned(this, [this] {
                 // If the save is not made, the popup stays open and the game stays paused, so the
                 // run is not left behind unsaved.
                 if (!DungeonManager::Instance().SaveBeforeLeaving()) return;
                 Close();
                 DungeonManager::Instance().GoTitle();
             }));
}

void UIPopupPause::CBButtonRestart() {
    AskYesNo(TextHelper::Get("게임재시작확인"), "다시시작", "아니오", Owned(this, [this] {
                 if (!DungeonManager::Instance().SaveBeforeLeaving()) return;
                 Close();
                 DungeonManager::Instance().Retry();
             }));
}

void UIPopupPause::CBButtonSaveAndQuit() {
    AskYesNo(TextHelper::Get("저장하고종료확인"), "종료", "아니오", [] { SaveAndQuit(); });
}

void SaveAndQuit(std::function<void()> onNotSaved) {
    // Quit is passed as the callback for success, so the game ends only after the save is done,
    // not when this call returns.
    UserDataManager::Instance().Save(/*showNoticePopup=*/true, /*forceToServer=*/true, GameDataManager::Quit,
                                     [] { Notify(TextHelper::Get("서버저장실패안내")); },
                                     [onNotSaved = std::move(onNotSaved)] {
                                         // The callback is optional, and calling an empty
                                         // std::function would throw. It runs before the notice,
                                         // so the notice comes on top of whatever it opens.
                                         if (onNotSaved) onNotSaved();
                                         Notify(UserDataManager::RefusedSaveText());
                                     });
}

}  // namespace game
