/*
 * Turns gestures into pointer and key events on the game's Input, spread over frames so that the
 * game sees them as it would a person's. PointOn finds a spot where a press would really land, by
 * casting into the interface or the scene, and Tap on an object repeats that until the spot holds
 * still. The longer gestures are built from Press, MoveTo and Release.
 */
#include "pilot/hand.h"

#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace pilot::hand {
namespace {

constexpr int kMoveFrames = 8;
constexpr float kPauseAfterTap = 0.2f;
// Fifteen attempts a tenth of a second apart give an object about 1.5 seconds to come within
// reach, plus the time spent scrolling.
constexpr int kTapAttempts = 15;
constexpr float kAttemptInterval = 0.1f;
/// Shares of a width or a height, from the middle outwards.
constexpr float kProbes[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.08f, 0.92f};

// Tries up to 49 points, row by row from the middle row, and returns the first that lies on the
// screen and passes the test. An object that is partly covered or partly off the screen can thus
// still be reached near its edge.
template <class Test>
std::optional<Vec2> Probe(Rect area, Test reaches) {
    for (const float y : kProbes) {
        for (const float x : kProbes) {
            const Vec2 point = area.Min() + Scale(area.Size(), {x, y});
            if (Rect::FromCorners({}, App().ScreenSize()).Contains(point) && reaches(point)) return point;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> PointOnCollider(Ref<Object> object, bool throughInterface) {
    const Ref<Collider> collider = object->GetComponent<Collider>();
    const Ref<Camera> camera = Camera::Main();
    if (!collider || !collider->IsActiveAndEnabled() || !camera) return std::nullopt;

    const Bounds bounds = collider->WorldBounds();
    const auto cornerOf = [&](Vec3 corner) { return camera->WorldToScreenPoint(corner).XY(); };
    // The rectangle between two projected corners is just a rough outline of the collider. The ray
    // cast decides whether a point truly hits it and not something in front.
    return Probe(Rect::FromCorners(cornerOf(bounds.min), cornerOf(bounds.max)), [&](Vec2 point) {
        const auto hit = Raycast(camera->ScreenPointToRay(point));
        return hit && hit->collider == collider && (throughInterface || !EventSystem::IsOverUI(point));
    });
}

Routine ScrollTowards(Ref<Object> object) {
    const Ref<ScrollView> list = object->GetComponentInParent<ScrollView>();
    if (!list || !object->IsActiveInHierarchy()) co_return;
    const Rect window = RectOf(list)->ScreenRect();
    const Vec2 place = RectOf(object)->ScreenCenter();
    // There is nothing to do when the object's middle is already in view, and no use in dragging
    // while the list itself is covered.
    if (window.Contains(place) || !PointOn(list->GetObject())) co_return;
    // The drag runs from the object's side towards the window's middle, pulling the content along.
    // Its length is 40 percent of the window's height, 200 pixels for a height of 500, so a
    // distant entry takes several calls.
    co_await Drag(window.Center(), window.Center() + (window.Center() - place).Normalized() * (window.height * 0.4f));
}

}  // namespace

std::optional<Vec2> PointOn(Ref<Object> object) {
    if (!object || !object->IsActiveInHierarchy()) return std::nullopt;
    const Ref<RectTransform> rect = RectOf(object);
    if (!rect) return PointOnCollider(object, /*throughInterface=*/false);
    return Probe(rect->ScreenRect(), [&](Vec2 point) {
        // A hit on a child counts too, such as a label or picture inside a button.
        const EventSystem::Hit hit = EventSystem::Raycast(point);
        return hit.interactable && hit.object->GetTransform()->IsChildOf(rect);
    });
}

std::optional<Vec2> AimPointOn(Ref<Object> object) {
    return PointOnCollider(object, /*throughInterface=*/true);
}

Routine Tap(Vec2 point) {
    co_await Press(point);
    co_await Release();
}

Task<bool> Tap(Ref<Object> object) {
    std::optional<Vec2> lastPoint;
    // The object is tested again on each attempt, since it may be destroyed during a wait.
    for (int attempt = 0; object && attempt < kTapAttempts; ++attempt) {
        // Only once it has stopped sliding.
        const std::optional<Vec2> point = PointOn(object);
        // Needs two sightings in a row less than 8 pixels apart, so the first attempt never taps.
        // If the object vanishes in between, lastPoint is emptied and the count starts anew.
        if (point && lastPoint && Distance(*point, *lastPoint) < 8) {
            co_await Tap(*point);
            co_return true;
        }
        lastPoint = point;
        if (!point) co_await ScrollTowards(object);
        co_await WaitRealSeconds(kAttemptInterval);
    }
    co_return false;
}

Routine Jab(Vec2 point) {
    co_await Press(point);
    // Press has already let a frame pass, so the game sees the pointer down before it goes up.
    App().GetInput().PointerUp(point);
    co_await NextFrame();
}

Routine Press(Vec2 point) {
    App().GetInput().PointerDown(point);
    co_await NextFrame();
}

Routine MoveTo(Vec2 point) {
    const Vec2 from = App().GetInput().PointerPosition();
    for (int frame = 1; frame <= kMoveFrames; ++frame) {
        // The last step has the fraction 8/8, so the pointer ends exactly on the target.
        App().GetInput().PointerMove(Lerp(from, point, static_cast<float>(frame) / kMoveFrames));
        co_await NextFrame();
    }
}

Routine Release() {
    // Lifts the pointer where it is, which after MoveTo is the end of the drag.
    App().GetInput().PointerUp(App().GetInput().PointerPosition());
    co_await WaitRealSeconds(kPauseAfterTap);
}

Routine Drag(Vec2 from, Vec2 to) {
    co_await Press(from);
    co_await MoveTo(to);
    co_await Release();
}

Routine Type(std::string text) {
    App().GetInput().Type(std::move(text));
    co_await WaitRealSeconds(kPauseAfterTap);
}

Routine Erase(std::size_t characters) {
    // The key presses all go in within one frame, unlike the paced gestures above.
    for (; characters > 0; --characters) App().GetInput().PressKey(Key::Backspace);
    co_await NextFrame();
}

Routine Back() {
    App().GetInput().PressKey(Key::Back);
    co_await WaitRealSeconds(kPauseAfterTap);
}

}  // namespace pilot::hand
