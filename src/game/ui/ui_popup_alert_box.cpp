/*
 * Runs the shared message box and the helpers that tell or ask the player something through it. An
 * opening call first sets the texts and buttons, and for a notice or a question also the callback
 * and the back button; then it shows the box. A click enables the back button and hands the box
 * and the result to the stored callback, which closes the box or reuses it. The helpers wrap the
 * caller's plain functions in such a callback.
 */
#include "game/ui/ui_popup_alert_box.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr const char* kSharedPopups = "/ui/shared_popups";

// The first call for either shared popup instantiates the content that holds them, and later calls
// find it through the history. The element must bear the full class name, such as
// "UIPopupAlertBox", where `UIPopupOf` drops the "UI". The second search is not tested, so the
// content must hold an element for each `T` used here.
template <class T>
Ref<T> SharedPopup() {
    const std::string name = TypeName(typeid(T));
    if (!UIHistory::Get().Find(name, kPopupCategory)) {
        KeepAcrossScenes(Instantiate(App().GetContent().Load<Object>(kSharedPopups)));
    }
    return UIHistory::Get().Find(name, kPopupCategory)->template GetComponent<T>();
}

void ShowButton(Ref<Button> button, std::string text) {
    button->GetObject()->SetActive(true);
    button->GetComponentInChildren<Label>()->SetText(std::move(text));
}

}  // namespace

REGISTER_TYPE(UIPopupAlertBox, UIPopup, CBButtonClick)
REGISTER_TYPE(UIPopupGameSave, UIPopup)

Ref<UIPopupAlertBox> UIPopupAlertBox::Popup() {
    return SharedPopup<UIPopupAlertBox>();
}

void UIPopupAlertBox::Open(std::string message, std::string buttonText, OnResult onResult) {
    PopupMode(std::move(message), std::move(buttonText), std::move(onResult));
    Open();
}

void UIPopupAlertBox::Open(SoundType soundType, std::string message, std::string buttonText, OnResult onResult) {
    // This sounds on top of the notice sound that `PopupMode` plays.
    if (soundType == SoundType::Error) Audio::PlayNamed("ErrorMessage");
    Open(std::move(message), std::move(buttonText), std::move(onResult));
}

void UIPopupAlertBox::Error(std::string message, std::string buttonText, OnResult onResult) {
    Open(SoundType::Error, std::move(message), std::move(buttonText), std::move(onResult));
}

void UIPopupAlertBox::OpenYesNo(std::string message, std::string yesButtonText, std::string noButtonText,
                                OnResult onResult) {
    YesNoPopupMode(std::move(message), std::move(yesButtonText), std::move(noButtonText), std::move(onResult));
    Open();
}

void UIPopupAlertBox::OpenMessageMode(std::string message) {
    MessageMode(std::move(message));
    Open();
}

void UIPopupAlertBox::PopupMode(std::string message, std::string buttonText, OnResult onResult) {
    // A step back would close the box without an answer, and the callback would not run.
    // `CBButtonClick` enables it again.
    UIHistory::Get().DisableBack();
    audioNotice->Play();
    // Must come before `ShowButton`, because it hides all three buttons. This also removes yes and
    // no when a notice replaces a question.
    MessageMode(std::move(message));
    ShowButton(okButton, std::move(buttonText));
    onResult_ = std::move(onResult);
}

void UIPopupAlertBox::YesNoPopupMode(std::string message, std::string yesButtonText, std::string noButtonText,
                                     OnResult onResult) {
    UIHistory::Get().DisableBack();
    audioConfirm->Play();
    MessageMode(std::move(message));
    ShowButton(yesButton, std::move(yesButtonText));
    ShowButton(noButton, std::move(noButtonText));
    onResult_ = std::move(onResult);
}

void UIPopupAlertBox::MessageMode(std::string message) {
    // The callback and the back button stay as they were, which lets `AskAndWait` swap the text
    // while back is disabled.
    for (const auto& button : {okButton, yesButton, noButton}) button->GetObject()->SetActive(false);
    messageText->SetText(std::move(message));
}

void UIPopupAlertBox::CBButtonClick(Ref<Button> button) {
    // A second tap on a box that is already leaving would answer twice.
    if (!IsOpen()) return;

    // Any button other than yes and no counts as `Confirm`.
    Result result = Result::Confirm;
    if (button == yesButton) result = Result::Yes;
    if (button == noButton) result = Result::No;

    // Done before the callback, which may open the next question: enabling back afterwards would
    // undo that question's `DisableBack`.
    UIHistory::Get().EnableBackByForce();
    // A copy, because the callback may put another in its own place.
    if (const auto callback = onResult_) {
        callback(this, result);
    } else {
        Close();
    }
}

Ref<UIPopupGameSave> UIPopupGameSave::Popup() {
    return SharedPopup<UIPopupGameSave>();
}

void UIPopupGameSave::OnCreate() {
    UIPopup::OnCreate();
    // With this off, the base class leaves the dungeon's state and camera alone while the sign is
    // up.
    usePushPopupState = false;
}

void Notify(std::string message, std::string_view buttonKey, std::function<void()> onClosed) {
    UIPopupAlertBox::Popup()->Open(std::move(message), TextHelper::Get(buttonKey), [onClosed](auto box, auto) {
        // Closed first, because `onClosed` may open the same box again, and a later `Close` would
        // then shut the new message.
        box->Close();
        if (onClosed) onClosed();
    });
}

void AskYesNo(std::string message, std::string_view yesKey, std::string_view noKey, std::function<void()> onYes,
              std::function<void()> onNo) {
    const auto onResult = [onYes, onNo](Ref<UIPopupAlertBox> box, UIPopupAlertBox::Result result) {
        box->Close();
        // Any result but `Yes` counts as no, and an empty function is skipped. `act` refers to
        // this callback's own captures, which stay alive in the copy that `CBButtonClick` holds
        // even if a new question replaces the stored one.
        if (const auto& act = result == UIPopupAlertBox::Result::Yes ? onYes : onNo) act();
    };
    UIPopupAlertBox::Popup()->OpenYesNo(std::move(message), TextHelper::Get(yesKey), TextHelper::Get(noKey), onResult);
}

void AskAndWait(std::string message, std::string_view yesKey, std::string waitMessage, std::function<void()> onYes,
                std::function<void()> onNo) {
    const auto onResult = [waitMessage, onYes, onNo](Ref<UIPopupAlertBox> box, UIPopupAlertBox::Result result) {
        if (result == UIPopupAlertBox::Result::Yes) {
            // The click has just enabled the back button, so it is disabled again for the wait.
            UIHistory::Get().DisableBack();
            box->MessageMode(waitMessage);
            // Called without a test, unlike `onNo`, so it must not be empty.
            onYes();
        } else {
            box->Close();
            if (onNo) onNo();
        }
    };
    UIPopupAlertBox::Popup()->OpenYesNo(std::move(message), TextHelper::Get(yesKey), TextHelper::Get("아니오"),
                                        onResult);
}

void NotifyAndQuit(std::string message, std::string_view buttonKey, std::string url) {
    Notify(std::move(message), buttonKey, [url] {
        if (!url.empty()) App().Service<Device>().OpenUrl(url);
        GameDataManager::Quit();
    });
}

void NotifyStartFailureAndQuit(std::string_view key) {
    // `Notify` looks up its button text through `TextHelper` too, so without texts the box is
    // opened directly with fixed strings.
    if (TextHelper::IsReady()) return NotifyAndQuit(TextHelper::Get(key));
    UIPopupAlertBox::Popup()->Error("The game's files are damaged. Please install it again.", "Quit",
                                    [](auto, auto) { GameDataManager::Quit(); });
}

}  // namespace game
