#pragma once

#include "engine/base/enum.h"

namespace game {

/// The icons that status effects put on a character's status bars.
ENUM(EffectBarKind, Fire, Freeze, Diamond, Shadow, Sleep, Slow)

}  // namespace game
