#include "game/dungeon/dialogue/dialog_manager.h"

#include "engine/ui/button.h"
#include "game/core/object_pool.h"
#include "game/dungeon/dialogue/ui_dialog_box.h"

namespace game {
namespace {

constexpr float kPauseBetweenBoxes = 0.1f;

}  // namespace

REGISTER_TYPE(DialogManager, Component, Skip)

void DialogManager::OnCreate() {
    MonoSingleton::OnCreate();
    EndDialog();
}

Ref<UIDialogBox> DialogManager::PushBox() {
    if (const auto top = Peek()) top->GetObject()->SetActive(false);
    ObjectPool::CreatePool(dialogBoxTemplate, 0);
    return boxes.emplace_back(Spawn(dialogBoxTemplate, rootDialog));
}

Ref<UIDialogBox> DialogManager::Push(Ref<LittleHuman> human, int dialogId, std::function<void(int)> onClickMenuButton) {
    return PushBox()->Setting(human, dialogId, std::move(onClickMenuButton));
}

Ref<UIDialogBox> DialogManager::Push(int characterId, const std::string& dialogText) {
    return PushBox()->Setting(characterId, dialogText);
}

Routine DialogManager::PushRoutine(int characterId, std::string dialogText) {
    if (IsSkipped) co_return;
    const Completion closed;
    Push(characterId, dialogText)->onClosed = closed.Callback();
    co_await closed;
    co_await WaitSeconds(kPauseBetweenBoxes);
}

Ref<UIDialogBox> DialogManager::Pop() {
    if (boxes.empty()) return nullptr;
    Recycle(boxes.back());
    boxes.pop_back();
    return Peek();
}

Ref<UIDialogBox> DialogManager::Peek() const {
    return boxes.empty() ? nullptr : boxes.back();
}

void DialogManager::ShowFirstDialog() {
    while (DialogCount() > 1) Pop();
    if (const auto first = Peek()) first->GetObject()->SetActive(true);
}

void DialogManager::StartDialog() {
    IsSkipped = false;
    skipButton->GetObject()->SetActive(true);
}

void DialogManager::EndDialog() {
    skipButton->GetObject()->SetActive(false);
}

void DialogManager::Skip() {
    IsSkipped = true;
    EndDialog();
    // Between two lines there is no box.
    if (const auto top = Peek()) top->Close();
}

void DialogManager::Abandon() {
    EndDialog();
    while (const auto top = Peek()) {
        top->onClosed = nullptr;
        top->Close();
    }
}

}  // namespace game
