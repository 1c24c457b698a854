#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/transform.h"

namespace engine {

/// A named node that carries components. A template is an object that belongs to no scene and so is never active.
class Object final : public Entity {
public:
    /// A new, empty, active object: a child of `parent`, or else a root of the active scene.
    static Ref<Object> Create(std::string name, Ref<Transform> parent = nullptr);
    /// The same with another kind of transform.
    template <class TransformType>
    static Ref<Object> CreateWith(std::string name, Ref<Transform> parent = nullptr) {
        return CreateWithTransform(std::move(name), std::make_unique<TransformType>(), parent);
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// "Root/Child/This".
    std::string Path() const;

    Layer GetLayer() const { return layer_; }
    void SetLayer(Layer layer) { layer_ = layer; }
    void SetLayerRecursively(Layer layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return active_; }
    void SetActive(bool active);

    /// Null for a template.
    Scene* GetScene() const;
    Ref<Transform> GetTransform() const { return transform_; }

    /// On an active object the component is created and enabled before this returns, after `prepare` has run.
    template <class T, class Prepare = void (*)(T&)>
    Ref<T> AddComponent(Prepare prepare = [](T&) {}) {
        auto component = std::make_unique<T>();
        const Ref<T> added = component.get();
        Attach(std::move(component));
        prepare(*added);
        Awaken(*added);
        return added;
    }

    /// The transform comes first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The first component that is a `T`, or null. `T` may be an interface.
    template <class T>
    T* FindComponent() const {
        for (const auto& component : components_) {
            if (T* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }

    template <class T>
    Ref<T> GetComponent() const {
        return FindComponent<T>();
    }

    /// These three include the object itself. The first two go depth first and skip deactivated children.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (T* own = FindComponent<T>()) return own;
        for (const Transform* child : transform_->children_) {
            if (!includeInactive && !child->object_->activeSelf_) continue;
            if (const Ref<T> found = child->object_->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        Collect(found, includeInactive);
        return found;
    }

    template <class T>
    Ref<T> GetComponentInParent() const {
        for (const Transform* node = transform_; node; node = node->parent_) {
            if (T* found = node->object_->FindComponent<T>()) return found;
        }
        return nullptr;
    }

private:
    friend class World;

    Object() = default;
    static Ref<Object> CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                           Ref<Transform> parent);
    void Attach(std::unique_ptr<Component> component);
    static void Awaken(Component& component);

    template <class T>
    void Collect(std::vector<Ref<T>>& found, bool includeInactive) const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const Transform* child : transform_->children_) {
            if (includeInactive || child->object_->activeSelf_) child->object_->Collect(found, includeInactive);
        }
    }

    std::string name_;
    std::string tag_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* rootOf_ = nullptr;
    std::size_t worldIndex_ = 0;
    Layer layer_ = Layer::Default;
    bool activeSelf_ = true;
    bool active_ = false;
    bool destroyed_ = false;
};

/// Copies a template or a live object with its children, under `parent` or as a root of the active scene. The copy has
/// the original's name, active flag, local pose and `FIELDS`; references within the original point into the copy.
Ref<Object> Instantiate(Ref<Object> original, Ref<Transform> parent = nullptr);
/// The same, with the local pose set before any callback runs.
Ref<Object> Instantiate(Ref<Object> original, Ref<Transform> parent, Vec3 localPosition, Quat localRotation);

/// At the end of the frame. Until then the object or component stays as it is. An empty handle is ignored.
void Destroy(Ref<Object> object);
void DestroyComponent(Ref<Component> component);

/// Makes the object a root that no scene change unloads.
void KeepAcrossScenes(Ref<Object> object);

/// The roots of every loaded scene, and those that are kept across scenes.
std::vector<Ref<Object>> RootObjects();

/// The first `T` on an active object. It walks everything: keep the result.
template <class T>
Ref<T> FindActiveComponent() {
    for (const Ref<Object> root : RootObjects()) {
        if (!root->IsActiveSelf()) continue;
        if (const Ref<T> found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
}

inline Ref<Object> Component::GetObject() const {
    return object_;
}
inline Ref<Transform> Component::GetTransform() const {
    return object_->GetTransform();
}

template <class T>
Ref<T> Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
Ref<T> Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace engine
