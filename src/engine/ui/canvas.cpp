/*
 * Sizes screen canvases, ranks canvases against each other and paints them. Enabling a canvas
 * gives it a rising ticket and lists it; an outermost one is also fitted at once and again in the
 * Layout phase. A nested canvas takes its mode and camera from its root but keeps its own sort
 * order. The ticket breaks ties both in IsInFrontOf, which the pointer uses, and in the distance
 * given to the painter.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/scene/roster.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/painter.h"

namespace engine {
namespace {

/// Sets apart canvases of one sort order in one plane, whose triangles the renderer sorts by distance.
constexpr float kRankDistance = 1e-3f;

struct CanvasSystem {
    CanvasSystem() {
        // Brings up the event system along with the first canvas, so that pointer input is handled
        // without further setup.
        EventSystem::Get();
        const auto fitAll = [this] { outermost.ForEach([](Canvas& canvas) { canvas.Fit(); }); };
        App().AddSystem(Phase::Layout, fitAll, /*order=*/-1);
    }

    Roster<Canvas> outermost;
    std::int64_t lastTicket = 0;
};

// The height in world units that the camera sees at that distance: a 60 degree view at distance 10
// gives 2 * 10 * tan(30°), about 11.5.
float ViewHeight(const Camera& camera, float distance) {
    if (camera.orthographic) return 2 * camera.orthographicSize;
    return 2 * distance * std::tan(camera.fieldOfView * kDegreesToRadians / 2);
}

}  // namespace

REGISTER_TYPE(CanvasScaler, Component)
REGISTER_TYPE(Canvas, Component)

float CanvasScaler::ScaleFor(Vec2 screen) const {
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    // For a 960x1080 screen and a 1920x1080 reference the ratios are 0.5 and 1. With no match set
    // the smaller one, 0.5, fits the whole reference area; a match of 0.5 gives about 0.71.
    if (!matchWidthOrHeight) return std::min(byWidth, byHeight);
    return std::pow(byWidth, 1 - *matchWidthOrHeight) * std::pow(byHeight, *matchWidthOrHeight);
}

const Canvas& Canvas::Root() const {
    // Starts at the parent so that the search does not find this canvas itself.
    const Ref<Transform> parent = GetTransform()->Parent();
    const Ref<Canvas> outer = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return outer ? outer->Root() : *this;
}

const Camera* Canvas::ViewCamera() const {
    const Canvas& root = Root();
    if (root.mode == Mode::World && !root.camera) return Camera::Main().Get();
    return root.mode == Mode::Overlay ? nullptr : root.camera.Get();
}

bool Canvas::IsInFrontOf(const Canvas& other) const {
    const auto rank = [](const Canvas& canvas) {
        const Camera* view = canvas.ViewCamera();
        // Compared from left to right: overlays beat canvases seen through a camera, then camera
        // depth, sort order and the later ticket decide.
        return std::tuple(view == nullptr, view ? view->depth : 0, canvas.sortOrder, canvas.enableTicket_);
    };
    return rank(*this) > rank(other);
}

void Canvas::Fit() {
    if (mode == Mode::World) return;
    const Camera* view = mode == Mode::Camera ? camera.Get() : nullptr;
    const Vec2 screen = view ? view->PixelSize() : App().ScreenSize();
    // An empty screen would lead to a division by zero below.
    if (screen.x <= 0 || screen.y <= 0) return;

    const float pixelsPerUnit = scaler_ ? scaler_->ScaleFor(screen) : 1;
    const Ref<Transform> eye = view ? view->GetTransform() : nullptr;
    const Vec3 position = eye ? eye->Position() + eye->Forward() * planeDistance : ToVec3(screen / 2);
    const Quat rotation = eye ? eye->Rotation() : Quat{};
    // Overlay units are pixels, so pixelsPerUnit is enough there. Through a camera, a 2160 pixel
    // high screen at 2 pixels per unit and a view 10 units high give 2 * 10 / 2160, so that the
    // canvas's 1080 units fill those 10.
    const float scale = pixelsPerUnit * (view ? ViewHeight(*view, planeDistance) / screen.y : 1);
    const Fitting fitting{screen / pixelsPerUnit, position, rotation, scale};

    auto& rect = static_cast<RectTransform&>(*GetTransform());
    if (fitting == fitting_ && rect.Position() == fittedPosition_) return;
    // The canvas may have been moved under another since it was listed as outermost; then its
    // rectangle is left alone.
    if (&Root() != this) return;
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSize(fitting.size);
    rect.SetLocalScale(scale);
    rect.SetRotation(rotation);
    rect.SetPosition(position);
    fitting_ = fitting;
    // Read back instead of copying `position`, since the transform may return a slightly rounded
    // value, and comparing against the exact one would then refit on every frame.
    fittedPosition_ = rect.Position();
}

bool Canvas::IsShownBy(const Camera* view) const {
    return Root().mode == Mode::World ? Drawable::IsShownBy(view) : view == ViewCamera();
}

void Canvas::Submit(DrawList& list) {
    const Canvas& root = Root();
    const float distance = list.ViewCamera() ? list.DistanceTo(root.GetTransform()->Position()) : 0;
    Painter painter(list, {.depthTest = root.mode == Mode::World,
                           .order = sortOrder,
                           .distance = distance - kRankDistance * static_cast<float>(EnableRank())});
    const auto paint = [&](auto& item, const CanvasState& state) { painter.Paint(item, state); };
    WalkCanvas(*this, paint, paint);
}

void Canvas::Validate() {
    if (!RectOf(GetObject())) throw Error("a Canvas needs a rectangle: give its object a `rect`");
}

void Canvas::OnEnable() {
    Validate();
    Drawable::OnEnable();
    auto& system = App().Service<CanvasSystem>();
    enableTicket_ = ++system.lastTicket;
    // Must be looked up before Fit, which reads it.
    scaler_ = GetComponent<CanvasScaler>();
    Roster<Canvas>::Get().Add(this);
    if (&Root() != this) return;
    system.outermost.Add(this);
    Fit();
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    Roster<Canvas>::Get().Remove(this);
    App().Service<CanvasSystem>().outermost.Remove(this);
}

int Canvas::EnableRank() const {
    int rank = 0;
    Roster<Canvas>::Get().ForEach(
        [&](const Canvas& other) { rank += other.sortOrder == sortOrder && other.enableTicket_ < enableTicket_; });
    return rank;
}

}  // namespace engine
