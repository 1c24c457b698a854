#pragma once

#include <functional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIImageGroup;

/// One row of the language list.
class UILanguageFlag : public Component {
public:
    Ref<UILanguageFlag> Setting(int code, std::string languageName, bool isCheck, std::function<void(int)> onSelected);
    void SetCheckMark(bool isCheck);
    void CBButtonClick();

    Ref<UIImageGroup> imageGroup;
    Ref<Label> nameText;
    Ref<Object> checkMark;
    FIELDS(imageGroup, nameText, checkMark)

    int languageCode = 0;

private:
    std::function<void(int)> onSelected_;
};

/// The list of languages. A new one takes a restart: closing the list on it offers to save and quit.
class UIPopupSelectLanguage : public UIPopupOf<UIPopupSelectLanguage> {
public:
    using UIPopup::Open;
    /// `onClosed` does not wait for that question's answer.
    void Open(std::function<void()> onClosed);

    Ref<Object> content;
    Ref<UILanguageFlag> flagTemplate;
    Ref<Button> okButton;
    FIELDS(content, flagTemplate, okButton)

    Ref<UILanguageFlag> selectedFlag;
    int startCode = 0;
    int newCode = 0;

private:
    void OnExitEnd() override;

    void AddRow(int code, std::string name);
    void OnSelected(int code);
    void Reflash();
    void ApplyAndQuit();

    std::function<void()> onClosed_;
};

}  // namespace game
