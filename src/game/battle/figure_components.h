#pragma once

#include <functional>

#include "game/core/engine.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

// Small components that dress a figure or a mark in the world.

namespace game {

/// The blob shadow of the lowest quality. It follows its target over the ground, but does not rise with it.
class BattleCharacterSpriteShadow : public Component {
public:
    void Setting(Ref<Transform> target);

    float height = 0.02f;
    FIELDS(height)

private:
    void OnLateUpdate() override;

    Ref<Transform> targetTransform;
};

/// Hands its height to the planar shadow on its object.
class PlanarShadow : public Component {
public:
    float planeHeight = 0;
    FIELDS(planeHeight)

private:
    void OnStart() override;
};

/// Turns its object to face the camera.
class SpriteBillboarder : public Component {
public:
    NESTED_ENUM(RefreshType, AtFirstFrame, WhenEnabled, EveryFrame)

    void Billboard();

    RefreshType refreshType = RefreshType::WhenEnabled;
    /// It looks the way the camera does, rather than at it.
    bool toCameraForward = false;
    /// Its children keep their pose in the world.
    bool notApplyChild = false;
    Ref<Camera> useCamera;
    FIELDS(refreshType, toCameraForward, notApplyChild, useCamera)

private:
    void OnStart() override;
    void OnEnable() override;
    void OnLateUpdate() override;
};

/// Shows and hides its object by turns, starting shown.
class ObjectBlink : public Component {
public:
    float blinkTime = 0.5f;
    FIELDS(blinkTime)

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine Blink();

    Vec3 oriScale;
};

/// Tells taps, long presses and drags on a collider apart. A drag slides the object over the ground.
class BattleCharacterTouch : public Component {
public:
    NESTED_ENUM(State, None, Touching, Draging)
    using Callback = std::function<void(Ref<Object>)>;

    static constexpr float ShortTouchTime = 0.2f;
    static constexpr float LongTouchTime = 0.3f;

    Vec3 InitPosition() const { return initPosition; }

    Ref<Collider> coll;
    bool IsShortTouch = true;
    bool IsLongTouch = true;
    bool IsDrag = false;
    bool IsRunning = false;
    /// The main camera when empty.
    Ref<Camera> UseCamera;
    FIELDS(coll, IsShortTouch, IsLongTouch, IsDrag, IsRunning, UseCamera)

    Callback OnTouchStart;
    Callback OnTouchEnded;
    Callback OnShortTouched;
    Callback OnLongTouched;
    Callback OnDragStarted;
    Callback OnDraging;
    Callback OnDragEnded;

private:
    void OnUpdate() override;
    void Continue();
    void LetGo();
    Vec3 PointerInWorld() const;
    void Tell(const Callback& callback) const;

    State state = State::None;
    float touchTimer = 0;
    Vec3 initPosition;
    Vec3 dragScreenPoint;
};

}  // namespace game
