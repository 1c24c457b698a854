#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "game/core/engine.h"

namespace game {

/// Keeps idle copies of templates, so that showing and hiding things does not create and destroy them. A copy comes
/// back as it was left: whoever spawns it sets it up. Game code uses the free functions at the end of this file.
class ObjectPool : public Component {
public:
    NESTED_ENUM(StartupPoolMode, AtCreation, AtFirstFrame, CallManually)
    NESTED_ENUM(TemplateKind, SingleTemplate, AssetPackage, ImageGroup)

    struct StartupPool {
        TemplateKind type = TemplateKind::SingleTemplate;
        /// Idle copies of each template.
        int size = 0;
        Ref<Object> templateObject;
        /// An `AssetDataIdToTemplate` or an `AssetDataImageGroup`, as `type` says.
        Ref<Asset> assetData;
        FIELDS(type, size, templateObject, assetData)
    };

    /// An object, or a component that stands for its object.
    struct Subject : Ref<Object> {
        Subject(Ref<Object> object) : Ref(object) {}
        Subject(Object* object) : Ref(object) {}
        template <std::derived_from<Component> T>
        Subject(Ref<T> component) : Ref(component ? component->GetObject() : nullptr) {}
        Subject(const Component* component) : Ref(component ? component->GetObject() : nullptr) {}
    };

    /// The pool in use; a new, empty one in the active scene when there is none.
    static ObjectPool& Instance();

    /// Nothing for a template that has a pool already.
    static void CreatePool(Subject original, int initialPoolSize);
    static void CreatePool(const StartupPool& entry);
    /// Makes one copy a frame, and calls `onCreated` after each.
    Routine CreatePoolRoutine(Ref<Object> original, int initialPoolSize, std::function<void()> onCreated);

    /// Both build the start-up pools once only. The second builds one entry a frame, and always ends by reporting 1.
    static void CreateStartupPools();
    void CreateStartupPools(std::function<void(float)> onProgress);

    /// An idle copy, activated, or else a new one; its local scale is 1. Copies of a template without a pool are not
    /// tracked.
    static Ref<Object> Spawn(Ref<Object> original, Ref<Transform> parent = nullptr, Vec3 localPosition = {},
                             Quat localRotation = {});
    static Ref<Object> Spawn(Ref<Object> original, Vec3 position, Quat rotation = {});
    /// With the template's own scale.
    static Ref<Object> SpawnOrgScale(Ref<Object> original, Ref<Transform> parent, Vec3 localPosition,
                                     Quat localRotation);

    template <std::derived_from<Component> T, class... Placement>
    static Ref<T> Spawn(Ref<T> original, Placement... placement) {
        return Spawn(original->GetObject(), placement...)->template GetComponent<T>();
    }

    /// Returns a copy to its pool, and destroys any object that is not in use from one. An empty handle is ignored.
    static void Recycle(Subject copy);
    /// After that much scaled time, unless the copy has been recycled or destroyed meanwhile.
    static void Recycle(Subject copy, float delayTime);
    static void RecycleAll(Subject original);
    static void RecycleAll();

    static bool IsSpawned(Subject copy);
    static int CountPooled(Subject original);
    static int CountSpawned(Subject original);
    static int CountAllPooled();
    static std::vector<Ref<Object>> GetPooled(Subject original);
    /// In the order they were spawned.
    static std::vector<Ref<Object>> GetSpawned(Subject original);
    static void DestroyPooled(Subject original);
    static void DestroyAll(Subject original);

    void Validate() override;

    StartupPoolMode startupPoolMode = StartupPoolMode::AtCreation;
    std::vector<StartupPool> startupPools;
    FIELDS(startupPoolMode, startupPools)

private:
    /// One use of a copy, from its spawn to its recycling.
    struct Loan {
        Ref<Object> original;
        std::uint64_t number = 0;
    };

    void OnCreate() override;
    void OnStart() override;

    Routine StartupRoutine(std::function<void(float)> onProgress);
    Routine RecycleRoutine(Ref<Object> copy, float delayTime);
    Ref<Object> SpawnScaled(Ref<Object> original, Ref<Transform> parent, Vec3 position, Quat rotation, Vec3 scale);
    void AddIdleCopy(Ref<Object> original);
    Ref<Object> TakeIdleCopy(Ref<Object> original);
    void Lend(Ref<Object> copy, Ref<Object> original);
    std::uint64_t LoanNumber(Ref<Object> copy) const;
    /// Of every template when `original` is empty.
    std::vector<Ref<Object>> LentCopies(Ref<Object> original) const;

    static inline Ref<ObjectPool> instance_;

    /// Keyed by the bits of a handle, which stay the same when its object is destroyed.
    std::unordered_map<std::uint64_t, std::deque<Ref<Object>>> pooledObjects_;
    std::unordered_map<std::uint64_t, Loan> spawnedObjects_;
    std::uint64_t loanCount_ = 0;
    bool startupPoolsCreated_ = false;
};

inline namespace ObjectPoolExtensions {

/// A copy of a template, given as an object or as a component of its root, at its parent's origin.
template <class T>
Ref<T> Spawn(Ref<T> original, Ref<Transform> parent = nullptr) {
    return ObjectPool::Spawn(original, parent);
}

/// The same with the template's own rotation.
template <class T>
Ref<T> SpawnOrg(Ref<T> original, Ref<Transform> parent = nullptr) {
    return ObjectPool::Spawn(original, parent, Vec3{}, original->GetTransform()->LocalRotation());
}

inline void Recycle(ObjectPool::Subject copy) {
    ObjectPool::Recycle(copy);
}
inline void Recycle(ObjectPool::Subject copy, float delayTime) {
    ObjectPool::Recycle(copy, delayTime);
}

/// Recycles every child. They leave `parent` at once, also those that are destroyed.
void RecycleChildren(Ref<Transform> parent);

}  // namespace ObjectPoolExtensions

}  // namespace game
