#pragma once

#include <string>

#include "game/core/engine.h"

namespace game {

/// Fills the label on its object from a text key, as soon as a language is loaded.
class TextLocalize : public Component {
public:
    /// Fills the label, and has it filled again whenever the language is reloaded.
    void Setting();
    void Reflash();

    void Validate() override;

    /// Empty leaves the label alone.
    std::string key;
    FIELDS(key)

private:
    void OnEnable() override;
    void OnUpdate() override;

    bool isSetted = false;
};

}  // namespace game
