#pragma once

#include "game/core/engine.h"

namespace game {

/// The base of a manager `T`. Register it with `REGISTER_TYPE(T, Component)`; an override of `OnCreate` must call this
/// one first.
template <class T>
class MonoSingleton : public Component {
public:
    /// The manager that a scene placed, or else a new one on an object that outlives scenes.
    static T& Instance() {
        if (!sInstance) sInstance = FindActiveComponent<T>();
        if (!sInstance) {
            const Ref<Object> object = Object::Create(TypeName(typeid(T)));
            KeepAcrossScenes(object);
            sInstance = object->AddComponent<T>();
        }
        return *sInstance;
    }

    /// Never creates one.
    static bool IsInstance() { return static_cast<bool>(sInstance); }

    static void DestroySelf() {
        if (sInstance) Destroy(sInstance->GetObject());
        sInstance = nullptr;
    }

protected:
    /// A later manager of the same type takes the place of an earlier one.
    void OnCreate() override { sInstance = static_cast<T*>(this); }

private:
    static inline Ref<T> sInstance;
};

}  // namespace game
