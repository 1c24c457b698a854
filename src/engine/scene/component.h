#pragma once

#include <string>
#include <string_view>

#include "engine/data/types.h"
#include "engine/routine/completion.h"
#include "engine/routine/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/fwd.h"

namespace engine {

/// A piece of behaviour on an object. Constructors only set defaults: fields are filled in after them, and templates
/// are constructed too. Include "engine/scene/object.h" to use one.
class Component : public Entity {
public:
    Ref<Object> GetObject() const;
    Ref<Transform> GetTransform() const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return live_; }

    /// Runs the routine at once, up to its first wait. Starting one on an inactive object is an error.
    /// Disabling the component does not stop its routines; deactivating its object does.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(std::string_view name);
    void StopAllRoutines() { ++routineEpoch_; }
    /// Routines that were started under another value of this have been stopped.
    std::uint32_t RoutineEpoch() const { return routineEpoch_; }

    /// Called on a template or a scene once its file has been read, so also when packing. Throw to reject the content.
    virtual void Validate() {}

    /// The pointer on a collider of this object.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerExit() {}

protected:
    /// Once, when the object is first active, enabled or not. All components that become active together are created
    /// before any of them is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the component's first `OnUpdate`.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only for a component that was created.
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}

private:
    friend class Object;
    friend class World;

    // Private because they must not be called from an override: reaching one of these takes the component off that
    // callback's list for good, which is how components without one cost nothing.
    virtual void OnUpdate() { updates_.wanted = false; }
    virtual void OnLateUpdate() { lateUpdates_.wanted = false; }

    struct Listing {
        bool wanted = true;
        int index = -1;
    };

    Object* object_ = nullptr;
    std::uint32_t routineEpoch_ = 0;
    Listing updates_;
    Listing lateUpdates_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
