#pragma once

#include "engine/content/binding.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/pointer.h"

namespace engine {

/// Something the player operates. It stops the pointer over its whole rectangle, sinks under a press, and is greyed
/// while it is not interactable.
class Control : public CanvasItem, public PressHandler {
public:
    void Affect(CanvasState& state) const override;
    bool CatchesPointer() const override { return true; }
    void OnPress(PointerEvent& event) override;
    void OnRelease(PointerEvent& event) override;

    bool interactable = true;
    /// For `Audio::PlayNamed`; empty for none.
    std::string sound = "tap";
    float pressedScale = 0.95f;
    Color pressedTint{0.86f, 0.86f, 0.86f, 1};
    Color disabledTint{0.5f, 0.5f, 0.56f, 1};
    FIELDS(interactable, sound, pressedScale, pressedTint, disabledTint)

protected:
    void OnDisable() override;

private:
    float PressDepth() const;

    bool pressed_ = false;
    std::optional<double> releasedAt_;
};

}  // namespace engine
