#pragma once

#include <functional>
#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/player_enums.h"

namespace game {

class FocusMask;

/// What a guide is waiting for the player to do, in screen pixels.
struct GuideGesture {
    NESTED_ENUM(Kind, None, Tap, Drag)

    Kind kind = Kind::None;
    Vec2 from;
    /// Where a drag is let go.
    Vec2 to;
};

/// A walk through one operation, played once for each player. While it runs, the back key does nothing and a shield
/// keeps the pointer from all but what the guide shows.
class ControlGuide : public Component {
public:
    /// Hides all that it shows. A guide that is running stops, uncleared and with no callback.
    virtual void Init();
    void Play(std::function<void()> onEnd);
    bool IsRunning() const { return isRunning_; }
    /// Of kind `None` while the guide is busy itself. It covers the guide's alerts too.
    virtual GuideGesture AwaitedGesture() const;

    ControlGuideKind kind = ControlGuideKind::FirstEquipWeapon;
    /// Covers the screen. Inactive in content.
    Ref<Object> shield;
    FIELDS(kind, shield)

protected:
    /// The steps. When they end, in whatever way, the guide is cleared and `onEnd` is called.
    virtual Routine PlayRoutine() = 0;

    /// Late in every frame of a play.
    virtual void OnRunningFrame() {}
    /// Gives back what the steps have taken from the game, however far they came.
    virtual void OnStopped() {}

    /// For a step in which the player handles the game itself. The back key is freed with the pointer, or a popup that
    /// was opened meanwhile could not be closed.
    void SetShielded(bool isShielded);

    /// These wait for the player's tap on a mask: where it stands, kept that far above a thing in the world, or kept
    /// over a part of the interface.
    Routine FocusRoutine(Ref<FocusMask> mask, std::string message = {}, bool playAudio = false);
    Routine FocusWorldRoutine(Ref<FocusMask> mask, Ref<Transform> target, float height, float size,
                              std::string message = {}, bool playAudio = false);
    Routine FocusControlRoutine(Ref<FocusMask> mask, Ref<RectTransform> control, Vec2 size);
    static Routine AlertRoutine(std::string messageKey);

    Ref<FocusMask> focusCircleMask;
    Ref<FocusMask> focusRectMask;
    Ref<RectTransform> rectTransform;

private:
    void OnLateUpdate() override;
    Routine RunRoutine();
    void Stop();
    void FollowTarget();

    std::function<void()> onEnd_;
    Ref<FocusMask> awaitedMask_;
    Ref<Transform> followed_;
    float followedHeight_ = 0;
    bool isRunning_ = false;
};

}  // namespace game
