#pragma once

#include <vector>

#include "engine/math/matrix.h"
#include "engine/scene/component.h"

namespace engine {

/// An object's place in space and in the hierarchy. Every object has exactly one.
class Transform : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    virtual void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3{scale, scale, scale}); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const { return LocalToWorld().Translation(); }
    Quat Rotation() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// The product of the scales up to the root; exact unless a rotated parent scales unevenly.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void LookAt(Vec3 point, Vec3 up = Vec3::Up());

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().TransformPoint(world); }

    Ref<Transform> Parent() const { return parent_; }
    /// An empty parent makes this a root of its scene. It becomes the last child.
    void SetParent(Ref<Transform> parent, bool keepWorldPose = true);
    /// True for itself too.
    bool IsChildOf(Ref<Transform> ancestor) const;

    /// Copy the list before a loop that re-parents.
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Ref<Transform> Child(int index) const { return children_.at(index); }
    /// A child by name, or a deeper one by "A/B". Empty when there is none.
    Ref<Transform> Find(std::string_view path) const;
    /// The nearest descendant of that name.
    Ref<Transform> FindDescendant(std::string_view name) const;

    int SiblingIndex() const;
    /// Clamped to the siblings there are.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

protected:
    /// Not called while a template or a scene is being put together.
    virtual void OnParentChanged() {}

private:
    friend class Object;
    friend class World;

    void Invalidate();

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable bool stale_ = true;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 localToWorld_;
};

}  // namespace engine
