#pragma once

#include "game/ui/ui_popup.h"

namespace game {

/// Stops the game, and offers the settings and the ways out of a run.
class UIPopupPause : public UIPopupOf<UIPopupPause> {};

}  // namespace game
