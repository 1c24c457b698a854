#include "support/proofreader.h"

#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

/// In UTF-8 every Korean syllable begins with one of these four bytes.
bool HasKorean(const std::string& text) {
    return text.find_first_of("\xEA\xEB\xEC\xED") != std::string::npos;
}

bool IsMisprinted(const Label& label) {
    const std::string& text = label.Text();
    if (text.empty()) return false;
    if (label.Overflows()) return true;
    // Plain labels hold names, of players and of languages, which may be anything.
    if (!label.richText) return false;
    const bool isEnglish = GameDataManager::Instance().GetLanguage() == SystemLanguage::English;
    return text.find("{0") != std::string::npos || (isEnglish && HasKorean(text));
}

}  // namespace

std::set<std::string> Misprints(Ref<Object> root) {
    Layout::Flush();
    std::set<std::string> found;
    for (const Ref<Label> label : root->GetComponentsInChildren<Label>()) {
        if (label->IsActiveAndEnabled() && IsMisprinted(*label)) {
            found.insert(label->GetObject()->Path() + ": " + label->Text());
        }
    }
    return found;
}

std::set<std::string> Misprints() {
    std::set<std::string> found;
    for (const Ref<Object> root : RootObjects()) found.merge(Misprints(root));
    return found;
}

}  // namespace game
