#include "engine/ui/canvas_item.h"
#include "engine/ui/image.h"
#include "game/core/engine.h"

namespace game {

/// Fades a banner's words and ornaments together with its own image.
class UIBanner : public Component {
    void OnLateUpdate() override { GetComponent<CanvasGroup>()->alpha = GetComponent<Image>()->color.a; }
};

REGISTER_TYPE(UIBanner, Component)

}  // namespace game
