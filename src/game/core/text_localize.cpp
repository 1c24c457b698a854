/*
 * Polls each frame until the texts are loaded, then fills the label once and registers with
 * UserDataManager. After that, Reflash is the way to fill it again.
 */
#include "game/core/text_localize.h"

#include "engine/ui/label.h"
#include "game/core/text_helper.h"
#include "game/player/user_data_manager.h"

namespace game {

REGISTER_TYPE(TextLocalize, Component)

void TextLocalize::Validate() {
    if (!GetComponent<Label>()) throw Error("a TextLocalize needs a Label on the same object");
}

// Also on being enabled, so that a label is never drawn unfilled.
void TextLocalize::OnEnable() {
    OnUpdate();
}

void TextLocalize::OnUpdate() {
    if (!isSetted && TextHelper::IsReady()) Setting();
}

void TextLocalize::Setting() {
    // Setting is public and may be called repeatedly; the flag keeps the registration to one.
    if (!std::exchange(isSetted, true)) UserDataManager::Instance().AddTextLocalize(this);
    Reflash();
}

void TextLocalize::Reflash() {
    if (!key.empty()) GetComponent<Label>()->SetText(TextHelper::Get(key));
}

}  // namespace game
