#pragma once

#include <set>
#include <string>

#include "game/core/engine.h"

namespace game {

/// The shown labels under the object that do not fit their place, hold an unfilled placeholder, or in English show
/// Korean, as a text key does. Each is named with its text.
std::set<std::string> Misprints(Ref<Object> root);
/// The same for everything on the screen.
std::set<std::string> Misprints();

}  // namespace game
