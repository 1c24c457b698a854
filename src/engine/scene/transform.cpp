/*
 * Keeps each transform's local pose as the source of truth and derives world values from it
 * through the chain of parents. The world matrix is cached: setters mark a subtree stale, and
 * `LocalToWorld` rebuilds on demand. World setters convert to local values and go through the
 * local setters. Changes to the hierarchy itself are left to `World`, which also runs the
 * callbacks that follow from them.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(Transform, Component)

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Invalidate();
}

// A stale transform's descendants are all stale, so the walk can end there.
void Transform::Invalidate() {
    if (stale_) return;
    stale_ = true;
    for (Transform* child : children_) child->Invalidate();
}

// Rebuilding asks the parent first, so a fresh transform has only fresh ancestors. `Invalidate`
// relies on this when it stops at a stale one.
const Mat4& Transform::LocalToWorld() const {
    if (stale_) {
        localToWorld_ = Mat4::Compose(localPosition_, localRotation_, localScale_);
        if (parent_) localToWorld_ = parent_->LocalToWorld() * localToWorld_;
        stale_ = false;
    }
    return localToWorld_;
}

Quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::WorldScale() const {
    return parent_ ? Scale(parent_->WorldScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * rotation).Normalized() : rotation);
}

void Transform::LookAt(Vec3 point, Vec3 up) {
    if (point != Position()) SetRotation(Quat::LookRotation(point - Position(), up));
}

void Transform::SetParent(Ref<Transform> parent, bool keepWorldPose) {
    // `IsChildOf` is true for the transform itself, so this refuses that case too. A cycle would
    // make the recursive walks endless.
    if (parent && parent->IsChildOf(this)) throw Error("an object can't be put under itself");

    // The world pose must be read before `Link`, which changes the parent it is derived from.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    Object& object = *GetObject();
    World& world = App().GetWorld();
    world.Link(object, parent.Get(), object.GetScene());

    if (keepWorldPose) {
        const Vec3 inherited = parent ? parent->WorldScale() : Vec3::One();
        // A world scale of 6 under a parent of scale 2 becomes a local 3. Under a zero scale no
        // division is possible, so the value is kept as it is.
        const auto undo = [](float own, float theirs) { return theirs == 0 ? own : own / theirs; };
        SetLocalScale(Vec3{undo(scale.x, inherited.x), undo(scale.y, inherited.y), undo(scale.z, inherited.z)});
        SetRotation(rotation);
        SetPosition(position);
    }
    OnParentChanged();
    // The new parent may be active where the old one was not, or the reverse.
    world.Refresh(object);
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const {
    return ancestor == this || (parent_ && parent_->IsChildOf(ancestor));
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (Transform* child : children_) {
        // The first child with a matching name decides: for "A/B", a second child named "A" is not
        // searched when the first has no "B".
        if (child->GetObject()->Name() != path.substr(0, slash)) continue;
        return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
    }
    return nullptr;
}

// Goes level by level, with the queue growing as it is read, so a shallower match wins over a
// deeper one.
Ref<Transform> Transform::FindDescendant(std::string_view name) const {
    std::vector<Transform*> queue = children_;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Transform* candidate = queue[i];
        if (candidate->GetObject()->Name() == name) return candidate;
        queue.insert(queue.end(), candidate->children_.begin(), candidate->children_.end());
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    return static_cast<int>(std::ranges::find(parent_->children_, this) - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    App().GetWorld().Reorder(*this, index);
}

}  // namespace engine
