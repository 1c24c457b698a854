#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// Owns every object and makes their callbacks. For the engine's own use: game code has "object.h".
class World {
public:
    /// Changes whenever an object is activated, deactivated, re-parented, re-ordered or destroyed, or a component is
    /// enabled or disabled, so that a system can tell when what it has gathered is out of date.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    /// An object in no scene, or under `parent`; no callback runs until it is linked and refreshed.
    Object& Assemble(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    /// Only for an object that is in no scene yet.
    static void SetActiveFlag(Object& object, bool active) { object.activeSelf_ = active; }
    static void Attach(Object& object, std::unique_ptr<Component> component, bool enabled);
    Object& AssembleCopy(const Object& original);

    /// Moves an object under `parent`, or to the roots of `scene` when there is no parent. No callback runs.
    void Link(Object& object, Transform* parent, Scene* scene);
    /// Activates or deactivates the objects, with their callbacks, as their flags and places now demand.
    void Refresh(std::span<Object* const> objects);
    void Refresh(Object& object) { Refresh(std::array{&object}); }
    void Reorder(Transform& transform, int index);
    void SetEnabled(Component& component, bool enabled);
    void Awaken(Component& component);

    void DestroyLater(Ref<Entity> objectOrComponent) { doomed_.push_back(objectOrComponent); }
    /// Only between callbacks.
    void DestroyNow(Object& object);
    void DestroyAll();

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestruction();
    void NotifyPause(bool paused);

private:
    /// The components that get one of the per-frame callbacks. Leaving makes a hole, so that it is safe mid-pass.
    struct CallList {
        Component::Listing Component::*listing;
        std::vector<Component*> entries;
        bool hasHoles = false;

        void Add(Component& component);
        void Remove(Component& component);
        void Compact();
    };

    template <class Call>
    void RunList(CallList& list, Call call);
    Object& CopyTree(const Object& original, Transform* parent, CopyMap& copies, std::vector<Component*>& copied);
    void Unlink(Object& object);
    void MarkActive(Object& object, bool parentIsActive, std::vector<Component*>& affected);
    void Create(Component& component);
    void Synchronise(Component& component);
    void Retire(Component& component);
    void DestroyNow(Component& component);
    void Retire(Object& object);
    void Free(Object& object);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Ref<Component>> awaitingStart_;
    std::vector<Ref<Entity>> doomed_;
    CallList updates_{&Component::updates_};
    CallList lateUpdates_{&Component::lateUpdates_};
    std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
