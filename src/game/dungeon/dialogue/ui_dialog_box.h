#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/fwd.h"
#include "engine/ui/pointer.h"
#include "engine/ui/sprite.h"
#include "game/core/engine.h"
#include "game/gamedata/records/dungeon_records.h"

namespace engine {
class AudioSource;
}

namespace game {

class LittleHuman;

/// One choice of a little human's menu.
class UIDialogMenuButton : public Component {
public:
    struct ColorTable {
        std::string key;
        Ref<Sprite> sprite;
        Color textColor;
        FIELDS(key, sprite, textColor)
    };

    Ref<UIDialogMenuButton> Setting(const GameDataDialog::_menus& menuData, std::function<void(int)> onClick);
    void CBButtonClick();

    std::vector<ColorTable> colorTables;
    Ref<Image> buttonImage;
    Ref<Label> titleText;
    FIELDS(colorTables, buttonImage, titleText)

    int clickValue = 0;

private:
    std::function<void(int)> onClick_;
};

/// Types what somebody says. A story's box waits for a tap after each line and closes after the last; a little human's
/// types all its lines and then offers a menu. A tap hurries the typing.
class UIDialogBox : public Component, public PressHandler {
public:
    NESTED_ENUM(State, Typing, LineStop, End)

    /// Both set all that an earlier use left behind, the mode and `onClosed` included.
    Ref<UIDialogBox> Setting(Ref<LittleHuman> speaker, int dialogId, std::function<void(int)> onMenuClicked);
    Ref<UIDialogBox> Setting(int characterId, const std::string& dialogText);

    void ResetTransform();
    void Print(const std::optional<std::string>& dialogMessage = {});
    void Close();
    void Next();
    void OnClickMenuButton(int clickValue);
    Ref<Label> AddText(std::string text, bool activeSelf);
    void ClearText();

    void OnTap(PointerEvent& event) override;

    Ref<RawImage> pivotThumbnail;
    /// Shown and hidden with the portrait.
    Ref<Object> thumbnailFrame;
    Ref<RectTransform> pivotDialog;
    Ref<Label> nameTextMesh;
    Ref<Label> cursorMesh;
    /// The rows hang from its top left corner, and wrap at its width.
    Ref<RectTransform> rootDialog;
    Ref<Label> dialogTextTemplate;
    Ref<Image> endImage;
    Ref<Transform> rootMenuFrame;
    Ref<UIDialogMenuButton> menuButtonTemplate;
    float typingTime = 0.2f;
    float typingEndTime = 0.5f;
    Ref<AudioSource> audioTyping;
    std::string originalDialogText;
    FIELDS(pivotThumbnail, thumbnailFrame, pivotDialog, nameTextMesh, cursorMesh, rootDialog, dialogTextTemplate,
           endImage, rootMenuFrame, menuButtonTemplate, typingTime, typingEndTime, audioTyping, originalDialogText)

    /// True for a story's box.
    bool isLineAndStop = true;
    bool isSkip = false;
    bool isSkipable = false;
    State state = State::Typing;
    std::vector<Ref<RectTransform>> showTexts;
    std::vector<Ref<UIDialogMenuButton>> menuButtons;
    std::function<void(int)> onClickMenuButton;
    std::function<void()> onClosed;
    Ref<LittleHuman> human;
    /// Where new rows begin: under the opening mark while a quotation lasts.
    float marginX = 0;

private:
    void Clear(bool isStory);
    void ShowPortrait(int characterId);
    Routine PrintRoutine(std::string dialogMessage);
    Routine TypingRoutine(std::u32string lineText, bool isResetDialog);
    bool IsRowFull(const Label& row, std::u32string_view rest, char32_t last) const;
    void ShowCursor(bool isShown);
    void SearchStart();
};

}  // namespace game
