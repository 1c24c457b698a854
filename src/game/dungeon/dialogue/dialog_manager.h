#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/mono_singleton.h"

namespace game {

class LittleHuman;
class UIDialogBox;

/// The stack of dialogue boxes, of which only the top one shows, and the button that skips a story.
class DialogManager : public MonoSingleton<DialogManager> {
public:
    int DialogCount() const { return static_cast<int>(boxes.size()); }

    /// A little human's words and menu: a row of the dialogue table.
    Ref<UIDialogBox> Push(Ref<LittleHuman> human, int dialogId, std::function<void(int)> onClickMenuButton = {});
    /// A line of a story, already localised. A monster must stand at the current spot to have a portrait.
    Ref<UIDialogBox> Push(int characterId, const std::string& dialogText);
    /// Waits until the player has read or skipped it.
    Routine PushRoutine(int characterId, std::string dialogText);
    /// Returns the new top box, which stays hidden, or none.
    Ref<UIDialogBox> Pop();
    /// None while the stack is empty.
    Ref<UIDialogBox> Peek() const;
    void ShowFirstDialog();

    void StartDialog();
    void EndDialog();
    void Skip();
    /// Takes away what is left of a story or a talk whose flow has been stopped.
    void Abandon();

    Ref<Transform> rootDialog;
    Ref<Button> skipButton;
    Ref<UIDialogBox> dialogBoxTemplate;
    FIELDS(rootDialog, skipButton, dialogBoxTemplate)

    std::vector<Ref<UIDialogBox>> boxes;
    bool IsSkipped = false;

private:
    void OnCreate() override;
    Ref<UIDialogBox> PushBox();
};

}  // namespace game
