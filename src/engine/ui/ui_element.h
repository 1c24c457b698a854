#pragma once

#include "engine/content/binding.h"
#include "engine/ui/canvas_item.h"

namespace engine {

/// A popup, page or panel that is found by name and shown and hidden with an animation, on unscaled time.
///
/// Leave its object active in content, so that it and everything under it are created with the scene. From its first
/// frame on the object is active only while the element is not hidden.
///
/// Every showing raises all four events once, in order, however it is interrupted: hiding it half shown first finishes
/// the entry, and showing it half hidden first finishes the exit. The two starts are raised before the call returns.
class UIElement : public CanvasItem {
public:
    NESTED_ENUM(State, Hidden, Showing, Shown, Hiding)
    /// All but `None` fade as well.
    NESTED_ENUM(Animation, None, Fade, Pop, FromLeft, FromRight, FromTop, FromBottom)

    /// Outside the history. Nothing when it is showing or shown already.
    void Show(bool instant = false);
    /// Shows it as the next thing that a step back hides. It is never in the history twice.
    void ShowWithHistory(bool instant = false);
    /// Also takes it out of the history. Nothing when it is hiding or hidden already.
    void Hide(bool instant = false);

    /// `ShowWithHistory` and `Hide` for content to bind to.
    void Open() { ShowWithHistory(); }
    void Close() { Hide(); }

    State GetState() const { return state_; }
    /// Showing or shown.
    bool IsVisible() const { return state_ == State::Showing || state_ == State::Shown; }

    void Affect(CanvasState& state) const override;

    /// By default the name of its object.
    std::string name;
    std::string category;
    /// Off: it is there from the start, with no events.
    bool startHidden = true;
    /// Off for one that must be answered: a step back does nothing while it is on top.
    bool closesOnBack = true;
    Animation animation = Animation::Fade;
    /// What pops or slides; by default the element itself.
    Ref<RectTransform> body;
    float showTime = 0.25f;
    float hideTime = 0.15f;
    /// For `Audio::PlayNamed`.
    std::string showSound;
    std::string hideSound;
    BoundEvent<> onEnterStart;
    BoundEvent<> onEnterEnd;
    BoundEvent<> onExitStart;
    BoundEvent<> onExitEnd;
    FIELDS(name, category, startHidden, closesOnBack, animation, body, showTime, hideTime, showSound, hideSound,
           onEnterStart, onEnterEnd, onExitStart, onExitEnd)

private:
    friend class UIHistory;

    struct RestPose {
        Vec2 position;
        Vec3 scale;
    };

    void OnCreate() override;
    void OnStart() override;
    void Begin(State state, bool instant);
    void Advance(float seconds);
    void Finish();
    void Pose(float away);
    bool IsMoving() const { return state_ == State::Showing || state_ == State::Hiding; }

    State state_ = State::Hidden;
    float progress_ = 0;
    std::optional<RestPose> restPose_;
};

}  // namespace engine
