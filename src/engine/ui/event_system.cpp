/*
 * Turns input events into calls on UI handlers. Handle follows a single held pointer, whose state
 * lives in touch_: a press records the objects concerned, moves may start a drag, and a release
 * decides on a tap and ends the drag. Raycast finds the frontmost item under a point with the same
 * walk that painting uses. NearestHandler then climbs from it to the first object with a suitable
 * handler, and Send calls the enabled handlers on that object.
 */
#include "engine/ui/event_system.h"

#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/scene/roster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"

namespace engine {
namespace {

/// In pixels.
constexpr float kDragThreshold = 10;

template <class Handler>
Handler* EnabledHandler(Component& component) {
    return component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
}

template <class Handler>
bool Handles(const Object& object) {
    return std::ranges::any_of(object.Components(), [](const auto& component) {
        const Handler* handler = EnabledHandler<Handler>(*component);
        // A handler that declines the drag is passed over, so an object further up can take it.
        if constexpr (std::is_same_v<Handler, DragHandler>) return handler && handler->WantsDrag();
        return handler != nullptr;
    });
}

template <class Handler>
Ref<Object> NearestHandler(const EventSystem::Hit& hit) {
    // A hit that is not interactable gets no handler at all, not even one from its ancestors.
    if (!hit.interactable || !hit.object) return nullptr;
    for (Ref<Transform> node = hit.object->GetTransform(); node; node = node->Parent()) {
        if (Handles<Handler>(*node->GetObject())) return node->GetObject();
    }
    return nullptr;
}

// Does nothing for a null object, and tests the object again on each turn because a handler may
// destroy it.
template <class Handler, class Argument>
void Send(Ref<Object> object, void (Handler::*member)(Argument), auto& argument) {
    // By index, because a handler may add components.
    for (std::size_t i = 0; object && i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        if (Handler* handler = EnabledHandler<Handler>(component))
            Guarded(&component, [&] { (handler->*member)(argument); });
    }
}

bool Covers(const CanvasItem& item, const CanvasState& state, Vec2 point) {
    // The clip is in screen pixels, so it is tested against the point before the conversion to
    // local space.
    if (!state.blocksRaycasts || !item.CatchesPointer() || (state.clip && !state.clip->Contains(point))) return false;
    const auto local = item.GetRect().ScreenToLocal(point, state.camera);
    return local && item.GetRect().LocalRect().Contains(*local);
}

std::vector<const Canvas*> CanvasesFromFront() {
    std::vector<const Canvas*> canvases;
    Roster<Canvas>::Get().ForEach([&](const Canvas& canvas) {
        const Camera* camera = canvas.ViewCamera();
        // Leaves out canvases whose camera is disabled or renders to a texture; overlays have no
        // camera and stay in.
        if (!camera || (camera->IsActiveAndEnabled() && !camera->targetTexture)) canvases.push_back(&canvas);
    });
    std::ranges::sort(canvases, [](const Canvas* a, const Canvas* b) { return a->IsInFrontOf(*b); });
    return canvases;
}

}  // namespace

EventSystem& EventSystem::Get() {
    return App().Service<EventSystem>();
}

EventSystem::EventSystem() {
    App().AddSystem(Phase::Input, [this] {
        for (const InputEvent& input : App().GetInput().Events()) Handle(input);
    });
}

EventSystem::Hit EventSystem::Raycast(Vec2 screenPoint) {
    Hit hit;
    for (const Canvas* canvas : CanvasesFromFront()) {
        WalkCanvas(*canvas, [&](CanvasItem& item, const CanvasState& state) {
            // The walk runs from back to front, so each later match replaces the one behind it.
            if (Covers(item, state, screenPoint)) hit = {item.GetObject(), state.interactable};
        });
        if (hit.object) break;
    }
    return hit;
}

bool EventSystem::IsPointerOverUI() {
    return IsOverUI(App().GetInput().PointerPosition());
}

void EventSystem::Handle(const InputEvent& input) {
    using enum InputEvent::Kind;
    if (input.kind == PointerDown) Press(input.position);
    // An up event first moves the pointer to its own position, so the release is judged there.
    if (held_ && (input.kind == PointerMove || input.kind == PointerUp)) Move(input.position);
    if (held_ && input.kind == PointerUp) Release();
    if (input.kind == Wheel)
        Send(NearestHandler<WheelHandler>(Raycast(input.position)), &WheelHandler::OnWheel, input.wheel);
}

void EventSystem::Press(Vec2 position) {
    // A second press without an up in between ends the first one, so its handlers still get their
    // release.
    if (held_) Release();
    held_ = true;
    touch_ = {.position = position, .pressPosition = position};
    const Hit hit = Raycast(position);
    // Raised for every press, with a null object when nothing was hit.
    onPress.Raise(hit.object);
    Hover(hit);
    touch_.pressObject = NearestHandler<PressHandler>(hit);
    touch_.dragObject = NearestHandler<DragHandler>(hit);
    Send(touch_.pressObject, &PressHandler::OnPress, touch_);
}

void EventSystem::Move(Vec2 position) {
    if (position == touch_.position) return;
    // Has to be computed before the old position is overwritten.
    touch_.delta = position - touch_.position;
    touch_.position = position;
    Hover(Raycast(position));
    // Measured from where the press began: from (100, 100) to (106, 108) is exactly 10 and starts
    // the drag. The same move then also sends the first OnDrag.
    if (touch_.dragObject && !touch_.dragging && Distance(position, touch_.pressPosition) >= kDragThreshold)
        BeginDrag();
    if (touch_.dragging) Send(touch_.dragObject, &DragHandler::OnDrag, touch_);
}

void EventSystem::Release() {
    held_ = false;
    const Ref<Object> pressed = touch_.pressObject;
    // Decided before OnRelease is sent, since that handler may move or hide what lies under the
    // pointer.
    const bool isTap = pressed && NearestHandler<PressHandler>(Raycast(touch_.position)) == pressed;
    Send(pressed, &PressHandler::OnRelease, touch_);
    if (isTap) Send(pressed, &PressHandler::OnTap, touch_);
    if (touch_.dragging) Send(touch_.dragObject, &DragHandler::OnDragEnd, touch_);
    // Hovering lasts only while the pointer is held, so the release sends the leave.
    Hover({});
}

void EventSystem::Hover(const Hit& hit) {
    const Ref<Object> before = NearestHandler<HoverHandler>({touch_.enterObject, /*interactable=*/true});
    const Ref<Object> now = NearestHandler<HoverHandler>(hit);
    if (before != now) Send(before, &HoverHandler::OnPointerLeave, touch_);
    // Changed between the two calls, so the leave handler still sees the old object and the enter
    // handler the new one. Moving between children of one hover handler sends neither.
    touch_.enterObject = hit.interactable ? hit.object : nullptr;
    if (before != now) Send(now, &HoverHandler::OnPointerEnter, touch_);
}

void EventSystem::BeginDrag() {
    touch_.dragging = true;
    if (touch_.pressObject != touch_.dragObject) {
        // When another object takes the drag, the pressed one is released now and forgotten, so
        // the later Release sends it no tap.
        Send(std::exchange(touch_.pressObject, nullptr), &PressHandler::OnRelease, touch_);
    }
    Send(touch_.dragObject, &DragHandler::OnDragBegin, touch_);
}

}  // namespace engine
