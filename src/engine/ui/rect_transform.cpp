/*
 * Works out where a rectangle lies from its anchors, pivot, anchored position and size delta, and
 * converts between its own space and the screen. Setters that can change the size or pivot store
 * their value and then refresh, which updates the local position and, if the rectangle in its own
 * space changed, invalidates layouts and refreshes the children. Sizes are computed on request by
 * walking up through stretched parents.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

// The first nine are those of `Alignment`.
ENUM(Anchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Fill, FillX, FillY, FillTop,
     FillBottom, FillLeft, FillRight)

/// Minimum x and y, then maximum x and y.
Vec4 AnchorsOf(Anchor anchor) {
    // In the order of the enum from Fill onwards, since the value's distance from Fill is the
    // index.
    constexpr Vec4 kFills[] = {{0, 0, 1, 1}, {0, 0.5f, 1, 0.5f}, {0.5f, 0, 0.5f, 1}, {0, 1, 1, 1},
                               {0, 0, 1, 0}, {0, 0, 0, 1},       {1, 0, 1, 1}};
    if (anchor >= Anchor::Fill) return kFills[static_cast<int>(anchor) - static_cast<int>(Anchor::Fill)];
    const Vec2 point = AlignedPoint(static_cast<Alignment>(anchor));
    return {point.x, point.y, point.x, point.y};
}

struct RectFields {
    Anchor anchor = Anchor::Center;
    std::optional<Vec4> anchors;
    std::optional<Vec2> pivot;
    Vec2 position;
    Vec2 size{100, 100};
    Insets margin;
    FIELDS(anchor, anchors, pivot, position, size, margin)
};

}  // namespace

REGISTER_TYPE(RectTransform, Transform)

void RectTransform::ReadFrom(const Value& value, ReadContext& context) {
    // Only stores the fields. The local position follows at the next refresh, such as those on
    // creation and validation.
    const auto fields = FromValue<RectFields>(value, context);
    const Vec4 anchors = fields.anchors.value_or(AnchorsOf(fields.anchor));
    anchorMin_ = {anchors.x, anchors.y};
    anchorMax_ = {anchors.z, anchors.w};
    // By default the pivot sits on the anchor, so a rectangle tied to the top left hangs from its
    // own top left corner. A stretched axis uses its middle instead.
    pivot_ = fields.pivot.value_or((anchorMin_ + anchorMax_) / 2);
    for (const auto axis : {&Vec2::x, &Vec2::y}) {
        const bool stretches = anchorMin_.*axis != anchorMax_.*axis;
        if (stretches && !fields.pivot) pivot_.*axis = 0.5f;
        // On a stretched axis the margins replace the size. Margins of 10 and 30 give a delta of
        // -40 and, with the pivot in the middle, an offset of -10: in a parent of 200 it runs from
        // 10 to 170.
        sizeDelta_.*axis = stretches ? -(fields.margin.Total().*axis) : fields.size.*axis;
        const float towardsHigh = stretches ? pivot_.*axis : anchorMin_.*axis;
        anchoredPosition_.*axis =
            fields.position.*axis + Lerp(fields.margin.low.*axis, -(fields.margin.high.*axis), towardsHigh);
    }
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    // Calls the base version, because the override would derive the anchored position back from
    // this sum. A move leaves the rectangle in its own space unchanged, so no refresh is needed.
    Transform::SetLocalPosition(ToVec3(AnchorPoint() + position, LocalPosition().z));
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    sizeDelta_ = sizeDelta;
    Refresh();
}

void RectTransform::SetLocalPosition(Vec3 position) {
    // Kept in step with the local position, or the next refresh would move the rectangle back.
    anchoredPosition_ = position.XY() - AnchorPoint();
    Transform::SetLocalPosition(position);
}

void RectTransform::FillParent() {
    // The pivot can stay as it is: with a zero offset it lands on the same share of the parent as
    // of this rectangle.
    anchorMin_ = anchoredPosition_ = sizeDelta_ = {};
    anchorMax_ = {1, 1};
    Refresh();
}

Vec2 RectTransform::Size() const {
    const RectTransform* parent = anchorMin_ == anchorMax_ ? nullptr : ParentRect();
    return parent ? Scale(parent->Size(), anchorMax_ - anchorMin_) + sizeDelta_ : sizeDelta_;
}

void RectTransform::SetSize(Vec2 size) {
    // The bracket is the space between the anchors. If that is 100, a size of 80 needs a delta of
    // -20.
    SetSizeDelta(size - (Size() - sizeDelta_));
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    const Camera* camera = ViewCamera();
    const Vec3 world = TransformPoint(ToVec3(local));
    return (camera ? camera->WorldToScreenPoint(world) : world).XY();
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return ScreenToLocal(screen, ViewCamera()).value_or(Vec2{});
}

Rect RectTransform::ScreenRect() const {
    return ScreenRect(ViewCamera());
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen, const Camera* camera) const {
    const Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray{ToVec3(screen)};
    const Vec3 right = LocalToWorld().TransformVector(Vec3::Right());
    const Vec3 up = LocalToWorld().TransformVector(Vec3::Up());
    // Solves position + x * right + y * up = a point of the ray, which needs no depth scale to be invertible.
    const float determinant = Dot(right, Cross(up, ray.direction));
    // Zero when the ray runs parallel to the plane, or when an axis of the rectangle is scaled to
    // nothing.
    if (determinant == 0) return std::nullopt;
    const Vec3 offset = ray.origin - Position();
    return Vec2{Dot(offset, Cross(up, ray.direction)), Dot(right, Cross(offset, ray.direction))} / determinant;
}

Rect RectTransform::ScreenRect(const Camera* camera) const {
    const Rect local = LocalRect();
    std::optional<Bounds> box;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        const Vec3 world = TransformPoint(ToVec3(PointIn(local, corner)));
        const Vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
        // Starts from the first corner, as an empty box at the origin would stretch the result to
        // include that point.
        if (!box) box = Bounds{screen, screen};
        box->Include(screen);
    }
    return Rect::FromCorners(box->min.XY(), box->max.XY());
}

void RectTransform::OnParentChanged() {
    Refresh();
}

const RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = Parent().Get();
    // Only a parent of exactly this type counts. With any other, a subclass included, the size is
    // the size delta and the anchor point is zero.
    return parent && typeid(*parent) == typeid(RectTransform) ? static_cast<const RectTransform*>(parent) : nullptr;
}

const Camera* RectTransform::ViewCamera() const {
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->ViewCamera() : nullptr;
}

Vec2 RectTransform::AnchorPoint() const {
    const RectTransform* parent = ParentRect();
    // The pivot picks the point between the anchors: with anchors 0 and 1 and pivot 0.25, it lies
    // a quarter of the way across the parent.
    return parent ? PointIn(parent->LocalRect(), anchorMin_ + Scale(anchorMax_ - anchorMin_, pivot_)) : Vec2{};
}

void RectTransform::Refresh() {
    SetAnchoredPosition(anchoredPosition_);
    const Rect rect = LocalRect();
    // Children depend only on this rectangle's size and pivot, so a mere move stops here. The new
    // value is stored before anyone is told, so a nested refresh that finds the same rectangle
    // ends at once.
    if (std::exchange(announcedRect_, rect) == rect) return;
    Layout::Invalidate(*this);
    for (Transform* child : Children()) {
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) childRect->Refresh();
    }
}

}  // namespace engine
