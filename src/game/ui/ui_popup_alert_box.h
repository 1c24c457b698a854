#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace engine {
class AudioSource;
}

namespace game {

/// The game's one message box: a notice, a question, or a bare message while something is under way. Opening it while
/// it is open replaces its texts, buttons and callback. Most callers want `Notify` or `AskYesNo`, below.
class UIPopupAlertBox : public UIPopup {
public:
    NESTED_ENUM(Result, Confirm, Yes, No, Cancel)
    NESTED_ENUM(SoundType, None, Error)
    /// The box stays open for its callback to close or reuse. Without one, any button closes it.
    using OnResult = std::function<void(Ref<UIPopupAlertBox>, Result)>;

    /// Never empty: the box is made on first use and outlives every scene.
    static Ref<UIPopupAlertBox> Popup();

    /// All texts are already localised. A notice or a question disables the back button until it is answered.
    using UIPopup::Open;
    void Open(std::string message, std::string buttonText, OnResult onResult = {});
    void Open(SoundType soundType, std::string message, std::string buttonText, OnResult onResult = {});
    void Error(std::string message, std::string buttonText, OnResult onResult = {});
    void OpenYesNo(std::string message, std::string yesButtonText, std::string noButtonText, OnResult onResult);
    void OpenMessageMode(std::string message);

    /// These change the box without showing it.
    void PopupMode(std::string message, std::string buttonText, OnResult onResult = {});
    void YesNoPopupMode(std::string message, std::string yesButtonText, std::string noButtonText, OnResult onResult);
    void MessageMode(std::string message);

    void CBButtonClick(Ref<Button> button);

    Ref<Label> messageText;
    Ref<Button> okButton;
    Ref<Button> yesButton;
    Ref<Button> noButton;
    /// Both sound before the box is shown, so they must sit outside its element.
    Ref<AudioSource> audioNotice;
    Ref<AudioSource> audioConfirm;
    FIELDS(messageText, okButton, yesButton, noButton, audioNotice, audioConfirm)

private:
    OnResult onResult_;
};

/// The sign that a save is on its way to the server.
class UIPopupGameSave : public UIPopup {
public:
    /// Never empty, like the alert box.
    static Ref<UIPopupGameSave> Popup();

private:
    void OnCreate() override;
};

// In these the message is already localised and the buttons are text keys. The box closes before a callback runs;
// wrap one that captures `this` in `Owned`.

void Notify(std::string message, std::string_view buttonKey = "확인", std::function<void()> onClosed = {});
void AskYesNo(std::string message, std::string_view yesKey, std::string_view noKey, std::function<void()> onYes,
              std::function<void()> onNo = {});
/// Unlike the others, yes leaves the box up with `waitMessage` and the back button disabled, until a notice takes its
/// place.
void AskAndWait(std::string message, std::string_view yesKey, std::string waitMessage, std::function<void()> onYes,
                std::function<void()> onNo = {});
/// A notice whose button ends the game, after opening `url` if there is one.
void NotifyAndQuit(std::string message, std::string_view buttonKey = "종료", std::string url = {});
/// A notice, with a button that ends the game, that the game could not start: `key`'s text, or a plain English one
/// when not even the texts could be read.
void NotifyStartFailureAndQuit(std::string_view key = "게임시작실패");

}  // namespace game
