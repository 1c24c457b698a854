/*
 * Owns the objects, keeps the links between them, and turns changes of state into component
 * callbacks. New trees are assembled silently; `Link` places them, and `Refresh` then works out
 * which objects are active and brings their components into line through `Create` and
 * `Synchronise`. A component that goes live for the first time waits for `RunStarts` before it
 * joins the two per-frame lists. Destruction takes the same road backwards: deactivate, notify,
 * unlink, free. Callbacks run inside `Guarded` and may change the world, so the loops here are
 * built to bear that.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/scene/scenes.h"

namespace engine {

Object& World::Assemble(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    Object& object = *objects_.emplace_back(new Object);
    object.worldIndex_ = objects_.size() - 1;
    object.name_ = std::move(name);
    object.transform_ = transform.get();
    Attach(object, std::move(transform), true);
    if (parent) Link(object, parent, nullptr);
    return object;
}

void World::Attach(Object& object, std::unique_ptr<Component> component, bool enabled) {
    component->object_ = &object;
    component->enabled_ = enabled;
    object.components_.push_back(std::move(component));
}

// References are repointed only after the whole tree is copied, since a field may refer to a part
// that comes later in it.
Object& World::AssembleCopy(const Object& original) {
    CopyMap copies;
    std::vector<Component*> copied;
    Object& copy = CopyTree(original, nullptr, copies, copied);
    for (Component* component : copied) TypeInfo::Of(*component).RepointFields(*component, copies);
    return copy;
}

Object& World::CopyTree(const Object& original, Transform* parent, CopyMap& copies, std::vector<Component*>& copied) {
    const auto clone = [&]<class T>(const T& component) {
        const TypeInfo& type = TypeInfo::Of(component);
        std::unique_ptr<T> twin(static_cast<T*>(type.Create().release()));
        type.CopyFields(component, *twin);
        copies.Add(component, *twin);
        copied.push_back(twin.get());
        return twin;
    };

    const Transform& from = *original.transform_;
    Object& copy = Assemble(original.name_, clone(from), parent);
    copies.Add(original, copy);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_->localPosition_ = from.localPosition_;
    copy.transform_->localRotation_ = from.localRotation_;
    copy.transform_->localScale_ = from.localScale_;

    for (const auto& component : original.components_) {
        // `Assemble` has already attached the copied transform, so it is skipped here.
        if (component.get() != &from) Attach(copy, clone(*component), component->enabled_);
    }
    for (const Transform* child : from.children_) CopyTree(*child->object_, copy.transform_, copies, copied);
    return copy;
}

// Unlinking first keeps an object in at most one list, either a parent's children or a scene's
// roots. With neither parent nor scene it ends up in no list.
void World::Link(Object& object, Transform* parent, Scene* scene) {
    Unlink(object);
    if (parent) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    } else if (scene) {
        object.rootOf_ = scene;
        scene->roots_.push_back(&object);
    }
    object.transform_->Invalidate();
}

void World::Unlink(Object& object) {
    ++hierarchyVersion_;
    if (Transform* parent = std::exchange(object.transform_->parent_, nullptr)) {
        std::erase(parent->children_, object.transform_);
    }
    if (Scene* scene = std::exchange(object.rootOf_, nullptr)) std::erase(scene->roots_, &object);
}

void World::Reorder(Transform& transform, int index) {
    if (!transform.parent_) return;
    std::vector<Transform*>& siblings = transform.parent_->children_;
    // Taken out first, so the index counts among the others: moving A to 1 in A, B, C gives B, A,
    // C. Roots are left alone.
    std::erase(siblings, &transform);
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), &transform);
    ++hierarchyVersion_;
}

// Flags change first and callbacks follow, so a callback sees the whole tree in its new state and may change it again.
void World::Refresh(std::span<Object* const> objects) {
    std::vector<Component*> affected;
    for (Object* object : objects) {
        const Transform* parent = object->transform_->parent_;
        // A root counts as having an active parent only if it is in a scene, which keeps freshly
        // assembled trees inactive.
        MarkActive(*object, parent ? parent->object_->active_ : object->rootOf_ != nullptr, affected);
    }
    // Every `OnCreate` in the batch comes before the first `OnEnable` made here, so `OnEnable` can
    // use its neighbours. Both calls check the state again, as an earlier callback may have
    // changed it.
    for (Component* component : affected) Create(*component);
    for (Component* component : affected) Synchronise(*component);
}

void World::MarkActive(Object& object, bool parentIsActive, std::vector<Component*>& affected) {
    const bool active = parentIsActive && object.activeSelf_ && !object.destroyed_;
    // An unchanged object ends the walk, because its descendants already reflect its state.
    if (object.active_ == active) return;
    object.active_ = active;
    ++hierarchyVersion_;
    for (const auto& component : object.components_) {
        if (!active) component->StopAllRoutines();
        affected.push_back(component.get());
    }
    for (const Transform* child : object.transform_->children_) MarkActive(*child->object_, active, affected);
}

void World::SetEnabled(Component& component, bool enabled) {
    component.enabled_ = enabled;
    Synchronise(component);
}

void World::Awaken(Component& component) {
    Create(component);
    Synchronise(component);
}

void World::Create(Component& component) {
    // Runs once, on first activation, even for a disabled component. One whose object was never
    // active gets neither `OnCreate` nor `OnDestroy`.
    if (component.created_ || !component.object_->active_) return;
    component.created_ = true;
    Guarded(&component, [&] { component.OnCreate(); });
}

// Compares what the flags demand with `live_` and makes the one callback that closes the gap.
// `live_` is set before the callback, so a nested call sees the new state and does not repeat it.
void World::Synchronise(Component& component) {
    const bool live = component.created_ && component.enabled_ && component.object_->active_ && !component.destroyed_;
    if (component.live_ == live) return;
    component.live_ = live;
    ++hierarchyVersion_;

    if (!live) {
        updates_.Remove(component);
        lateUpdates_.Remove(component);
        Guarded(&component, [&] { component.OnDisable(); });
        return;
    }
    if (component.started_) {
        updates_.Add(component);
        lateUpdates_.Add(component);
    } else {
        awaitingStart_.emplace_back(&component);
    }
    Guarded(&component, [&] { component.OnEnable(); });
}

void World::RunStarts() {
    // By index: a start callback may enable more components, and they start in this pass too.
    for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
        Component* component = awaitingStart_[i].Get();
        // A component that was disabled and enabled again before its start is queued twice;
        // `started_` skips the second entry.
        if (!component || !component->live_ || component->started_) continue;
        component->started_ = true;
        updates_.Add(*component);
        lateUpdates_.Add(*component);
        Guarded(component, [&] { component->OnStart(); });
    }
    awaitingStart_.clear();
}

template <class Call>
void World::RunList(CallList& list, Call call) {
    list.Compact();
    // The count is fixed up front, so components added during the pass wait for the next one.
    // Holes are closed only before the loop, which keeps positions steady while it runs.
    for (std::size_t i = 0, count = list.entries.size(); i < count; ++i) {
        Component* component = list.entries[i];
        if (!component) continue;
        Guarded(component, [&] { call(*component); });
        // The call may have cleared `wanted`; `Add` then turns the component away from now on.
        if (!(component->*list.listing).wanted) list.Remove(*component);
    }
}

void World::RunUpdates() {
    RunList(updates_, [](Component& component) { component.OnUpdate(); });
}

void World::RunLateUpdates() {
    RunList(lateUpdates_, [](Component& component) { component.OnLateUpdate(); });
}

void World::NotifyPause(bool paused) {
    for (const Ref<Object> root : RootObjects()) {
        for (const Ref<Component> component : root->GetComponentsInChildren<Component>()) {
            if (component->live_) Guarded(component.Get(), [&] { component->OnPause(paused); });
        }
    }
}

void World::RunDestruction() {
    // By index, since callbacks may doom more, which go in this same pass. An entry already
    // destroyed along with its parent fits neither branch.
    for (std::size_t i = 0; i < doomed_.size(); ++i) {
        if (const Ref<Object> object = doomed_[i].As<Object>()) {
            DestroyNow(*object);
        } else if (const Ref<Component> component = doomed_[i].As<Component>()) {
            DestroyNow(*component);
        }
    }
    doomed_.clear();
}

// The order matters: the flag makes `Refresh` deactivate the tree, so `OnDisable` precedes
// `OnDestroy`, and memory is freed only after the last callback. A child that a callback moves
// elsewhere is not freed.
void World::DestroyNow(Object& object) {
    object.destroyed_ = true;
    Refresh(object);
    Retire(object);
    Unlink(object);
    Free(object);
}

void World::DestroyNow(Component& component) {
    Retire(component);
    std::erase_if(component.object_->components_, [&](const auto& held) { return held.get() == &component; });
}

void World::Retire(Object& object) {
    for (const Ref<Component> component : object.GetComponentsInChildren<Component>(/*includeInactive=*/true)) {
        // An earlier callback may have moved a child to safety.
        if (component->GetTransform()->IsChildOf(object.transform_)) Retire(*component);
    }
}

void World::Retire(Component& component) {
    // Makes a second request harmless, also one made from within the callbacks below.
    if (std::exchange(component.destroyed_, true)) return;
    Synchronise(component);
    if (component.created_) Guarded(&component, [&] { component.OnDestroy(); });
}

void World::Free(Object& object) {
    for (const Transform* child : object.transform_->children_) Free(*child->object_);
    // Read only after the children are gone, because freeing them may have moved this object to
    // another place.
    const std::size_t index = object.worldIndex_;
    // The last object fills the gap, so nothing else shifts: freeing index 2 of 5 moves the object
    // at 4 to 2.
    objects_.back()->worldIndex_ = index;
    std::swap(objects_[index], objects_.back());
    // Held until the function returns, so the destructor runs when the list is already in order.
    const std::unique_ptr<Object> freed = std::move(objects_.back());
    objects_.pop_back();
}

void World::DestroyAll() {
    // A callback may make new objects on its way out, such as a manager on first use.
    for (auto roots = RootObjects(); !roots.empty(); roots = RootObjects()) {
        for (const Ref<Object> root : roots) {
            // Destroying an earlier root may have taken this one with it.
            if (root) DestroyNow(*root);
        }
    }
    // Objects that were not among the roots, such as unplaced trees, go here without callbacks.
    objects_.clear();
}

void World::CallList::Add(Component& component) {
    Component::Listing& place = component.*listing;
    // An index of zero or more means already listed, so a component is never called twice in a
    // pass.
    if (!place.wanted || place.index >= 0) return;
    place.index = static_cast<int>(entries.size());
    entries.push_back(&component);
}

void World::CallList::Remove(Component& component) {
    const int index = std::exchange((component.*listing).index, -1);
    if (index < 0) return;
    // Erasing would shift later entries under a running pass and spoil their stored indexes.
    entries[index] = nullptr;
    hasHoles = true;
}

void World::CallList::Compact() {
    if (!std::exchange(hasHoles, false)) return;
    std::erase(entries, nullptr);
    int index = 0;
    // Closing holes moves entries forward, so each stored index is renumbered: with a hole at 1,
    // the entry at 2 becomes 1.
    for (Component* component : entries) (component->*listing).index = index++;
}

}  // namespace engine
