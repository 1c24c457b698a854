/*
 * Shows the system language and the supported ones as rows and moves a check mark between them on
 * taps. Opening copies the stored code into `startCode` and `newCode`, and a tap changes only
 * `newCode`. The two are compared once the popup has finished closing, and a yes to the question
 * asked then writes the new code to the device record, saves and quits.
 */
#include "game/app/ui_popup_select_language.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/ui_popup_pause.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {

REGISTER_TYPE(UILanguageFlag, Component, CBButtonClick)
REGISTER_TYPE(UIPopupSelectLanguage, UIPopup)

Ref<UILanguageFlag> UILanguageFlag::Setting(int code, std::string languageName, bool isCheck,
                                            std::function<void(int)> onSelected) {
    languageCode = code;
    onSelected_ = std::move(onSelected);
    imageGroup->SetImage(code);
    nameText->SetText(std::move(languageName));
    SetCheckMark(isCheck);
    return this;
}

void UILanguageFlag::SetCheckMark(bool isCheck) {
    checkMark->SetActive(isCheck);
}

void UILanguageFlag::CBButtonClick() {
    onSelected_(languageCode);
}

void UIPopupSelectLanguage::Open(std::function<void()> onClosed) {
    Open();
    onClosed_ = std::move(onClosed);
    startCode = newCode = UserDataManager::Instance().Device->language;
    // Rows already in place are kept, so on a later opening `Reflash` alone brings their marks up
    // to date. `newCode` has to be set before this, as `AddRow` compares against it.
    if (content->GetTransform()->ChildCount() == 0) {
        AddRow(UserDataDevice::kSystemLanguage, TextHelper::Get("시스템언어"));
        for (const auto& language :
             GameDataManager::GetData().gameDataSystem[GameDataSystem::kRowId].supportLanguages) {
            AddRow(language.code, language.name);
        }
    }
    Reflash();
}

void UIPopupSelectLanguage::AddRow(int code, std::string name) {
    Spawn(flagTemplate, content->GetTransform())
        ->Setting(code, std::move(name), code == newCode, Owned(this, &UIPopupSelectLanguage::OnSelected));
}

void UIPopupSelectLanguage::OnSelected(int code) {
    newCode = code;
    Reflash();
}

void UIPopupSelectLanguage::Reflash() {
    for (const auto& row : content->GetComponentsInChildren<UILanguageFlag>(/*includeInactive=*/true)) {
        row->SetCheckMark(row->languageCode == newCode);
        // When no row has the code, every mark goes off and `selectedFlag` keeps the row it had.
        if (row->languageCode == newCode) selectedFlag = row;
    }
}

void UIPopupSelectLanguage::OnExitEnd() {
    UIPopup::OnExitEnd();
    // Tapping from 1 to 2 and back to 1 leaves both codes at 1, so nothing is asked. Answering no
    // goes through `OnSelected`, which puts the mark back on the starting row.
    if (newCode != startCode) {
        AskYesNo(TextHelper::Get("언어변경확인"), "종료", "아니오", Owned(this, &UIPopupSelectLanguage::ApplyAndQuit),
                 Owned(this, [this] { OnSelected(startCode); }));
    }
    if (onClosed_) onClosed_();
}

void UIPopupSelectLanguage::ApplyAndQuit() {
    UserDataManager::Instance().Device->language = newCode;
    // A language that did not reach the disk would not begin at the next start, as the question said it would.
    SaveAndQuit(Owned(this, [this] { UserDataManager::Instance().Device->language = startCode; }));
}

}  // namespace game
