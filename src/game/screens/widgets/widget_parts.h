#pragma once

#include "game/core/object_pool.h"

namespace game {

/// Shows or hides a part of a widget, given as an object or a component. A template may leave the part out.
inline void ShowPart(ObjectPool::Subject part, bool isShown = true) {
    if (part) part->SetActive(isShown);
}

inline void HidePart(ObjectPool::Subject part) {
    ShowPart(part, false);
}

}  // namespace game
