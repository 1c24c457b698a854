/*
 * Lends copies of templates and takes them back for reuse. `pooledObjects_` holds the idle copies
 * under their template's key, and `spawnedObjects_` holds a numbered loan for each tracked copy in
 * use. `SpawnScaled` takes an idle copy or makes a new one, and `Recycle` ends the loan and puts
 * the copy back. A template takes part once `CreatePool` or `CreatePoolRoutine` has given it an
 * entry; copies of other templates get no loan and are destroyed when recycled.
 */
#include "game/core/object_pool.h"

#include <algorithm>
#include <bit>

#include "game/gamedata/asset_data.h"

namespace game {
namespace {

/// Copies that were destroyed while in use are forgotten once in this many spawns.
constexpr std::uint64_t kSpawnsBetweenSweeps = 256;

std::uint64_t KeyOf(Ref<Object> object) {
    return std::bit_cast<std::uint64_t>(object.GetHandle());
}

// The result tests false once the object is destroyed, which is how `Lend` and `LentCopies` notice
// dead copies.
Ref<Object> ObjectOf(std::uint64_t key) {
    return Ref<Object>::FromHandle(std::bit_cast<Handle>(key));
}

/// A copy that runs no callback until it is activated.
Ref<Object> InactiveCopy(Ref<Object> original, Ref<Transform> parent) {
    const bool wasActive = original->IsActiveSelf();
    // The template is switched off while it is copied, so that the copy starts inactive, and then
    // gets its own state back.
    original->SetActive(false);
    const Ref<Object> copy = Instantiate(original, parent);
    original->SetActive(wasActive);
    return copy;
}

}  // namespace

REGISTER_TYPE(ObjectPool, Component)

ObjectPool& ObjectPool::Instance() {
    if (!instance_) instance_ = FindActiveComponent<ObjectPool>();
    if (!instance_) instance_ = Object::Create("ObjectPool")->AddComponent<ObjectPool>();
    return *instance_;
}

void ObjectPool::OnCreate() {
    // Set before the pools are built, because `CreateStartupPools` goes through `Instance`. A pool
    // created later takes over from an earlier one.
    instance_ = this;
    if (startupPoolMode == StartupPoolMode::AtCreation) CreateStartupPools();
}

void ObjectPool::OnStart() {
    if (startupPoolMode == StartupPoolMode::AtFirstFrame) CreateStartupPools();
}

void ObjectPool::Validate() {
    // `CreatePool` uses the result of these casts without a check, so a wrong asset kind has to be
    // refused here.
    for (const StartupPool& entry : startupPools) {
        if (entry.type == TemplateKind::AssetPackage && !entry.assetData.As<AssetDataIdToTemplate>()) {
            throw Error("a start-up pool of type AssetPackage needs an AssetDataIdToTemplate as its assetData");
        }
        if (entry.type == TemplateKind::ImageGroup && !entry.assetData.As<AssetDataImageGroup>()) {
            throw Error("a start-up pool of type ImageGroup needs an AssetDataImageGroup as its assetData");
        }
    }
}

void ObjectPool::CreatePool(Subject original, int initialPoolSize) {
    if (!original) return;
    ObjectPool& pool = Instance();
    // The entry is made even for a size of 0: nothing is prepared, but copies spawned from then on
    // are tracked and reused.
    if (!pool.pooledObjects_.try_emplace(KeyOf(original)).second) return;
    for (int i = 0; i < initialPoolSize; ++i) pool.AddIdleCopy(original);
}

void ObjectPool::CreatePool(const StartupPool& entry) {
    switch (entry.type) {
        case TemplateKind::SingleTemplate: CreatePool(entry.templateObject, entry.size); break;
        case TemplateKind::AssetPackage:
            // The size counts per template: 3 new templates with a size of 5 make 15 copies.
            for (const auto& data : entry.assetData.As<AssetDataIdToTemplate>()->list) {
                CreatePool(data.templateObject, entry.size);
            }
            break;
        case TemplateKind::ImageGroup:
            for (const auto& image : entry.assetData.As<AssetDataImageGroup>()->images) {
                CreatePool(image.imageObject, entry.size);
            }
            break;
    }
}

Routine ObjectPool::CreatePoolRoutine(Ref<Object> original, int initialPoolSize, std::function<void()> onCreated) {
    // The entry is claimed before the first wait, so a `CreatePool` for the same template in the
    // meantime adds nothing. When a pool exists already, `onCreated` is not called.
    if (!original || !pooledObjects_.try_emplace(KeyOf(original)).second) co_return;
    for (int i = 0; i < initialPoolSize; ++i) {
        AddIdleCopy(original);
        if (onCreated) onCreated();
        co_await NextFrame();
    }
}

void ObjectPool::CreateStartupPools() {
    ObjectPool& pool = Instance();
    // The flag is set before building and is shared with the overload below, so whichever call
    // comes first does the work.
    if (std::exchange(pool.startupPoolsCreated_, true)) return;
    for (const StartupPool& entry : pool.startupPools) CreatePool(entry);
}

void ObjectPool::CreateStartupPools(std::function<void(float)> onProgress) {
    if (std::exchange(startupPoolsCreated_, true) || startupPools.empty()) return onProgress(1);
    StartRoutine(StartupRoutine(std::move(onProgress)));
}

Routine ObjectPool::StartupRoutine(std::function<void(float)> onProgress) {
    for (std::size_t created = 1; created <= startupPools.size(); ++created) {
        CreatePool(startupPools[created - 1]);
        co_await NextFrame();
        // Four entries report 0.25, 0.5, 0.75 and 1, each a frame after its copies were made.
        onProgress(static_cast<float>(created) / static_cast<float>(startupPools.size()));
    }
}

Ref<Object> ObjectPool::Spawn(Ref<Object> original, Ref<Transform> parent, Vec3 localPosition, Quat localRotation) {
    return Instance().SpawnScaled(original, parent, localPosition, localRotation, Vec3::One());
}

Ref<Object> ObjectPool::Spawn(Ref<Object> original, Vec3 position, Quat rotation) {
    return Spawn(original, nullptr, position, rotation);
}

Ref<Object> ObjectPool::SpawnOrgScale(Ref<Object> original, Ref<Transform> parent, Vec3 localPosition,
                                      Quat localRotation) {
    const Vec3 scale = original->GetTransform()->LocalScale();
    return Instance().SpawnScaled(original, parent, localPosition, localRotation, scale);
}

Ref<Object> ObjectPool::SpawnScaled(Ref<Object> original, Ref<Transform> parent, Vec3 position, Quat rotation,
                                    Vec3 scale) {
    const Ref<Object> idle = TakeIdleCopy(original);
    if (idle) idle->GetTransform()->SetParent(parent, /*keepWorldPose=*/false);
    const Ref<Object> copy = idle ? idle : Instantiate(original, parent, position, rotation);

    const Ref<Transform> transform = copy->GetTransform();
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    transform->SetLocalScale(scale);
    // The loan is entered before a reused copy is activated, so callbacks run by the activation
    // find it placed, scaled and counted as spawned.
    if (pooledObjects_.contains(KeyOf(original))) Lend(copy, original);
    if (idle) copy->SetActive(true);
    return copy;
}

void ObjectPool::AddIdleCopy(Ref<Object> original) {
    const Ref<Object> copy = InactiveCopy(original, GetTransform());
    pooledObjects_[KeyOf(original)].push_back(copy);
}

Ref<Object> ObjectPool::TakeIdleCopy(Ref<Object> original) {
    const auto pool = pooledObjects_.find(KeyOf(original));
    if (pool == pooledObjects_.end()) return nullptr;
    Ref<Object> copy;
    // Idle copies that were destroyed elsewhere test false and are dropped on the way. From a
    // destroyed one, A and B, this returns A and leaves B.
    for (auto& idle = pool->second; !copy && !idle.empty(); idle.pop_front()) copy = idle.front();
    return copy;
}

void ObjectPool::Lend(Ref<Object> copy, Ref<Object> original) {
    // Numbers start at 1, which leaves 0 free to mean "not lent" in `LoanNumber`.
    spawnedObjects_[KeyOf(copy)] = {original, ++loanCount_};
    if (loanCount_ % kSpawnsBetweenSweeps != 0) return;
    // `Recycle` removes the loans it ends, so what is swept here belongs to copies destroyed while
    // in use. Without it those entries would pile up.
    std::erase_if(spawnedObjects_, [](const auto& entry) { return !ObjectOf(entry.first); });
}

std::uint64_t ObjectPool::LoanNumber(Ref<Object> copy) const {
    const auto loan = spawnedObjects_.find(KeyOf(copy));
    return loan == spawnedObjects_.end() ? 0 : loan->second.number;
}

std::vector<Ref<Object>> ObjectPool::LentCopies(Ref<Object> original) const {
    std::vector<Ref<Object>> copies;
    for (const auto& [key, loan] : spawnedObjects_) {
        if (ObjectOf(key) && (!original || loan.original == original)) copies.push_back(ObjectOf(key));
    }
    // The map has no useful order, but loan numbers rise with each spawn.
    std::ranges::sort(copies, {}, [this](Ref<Object> copy) { return LoanNumber(copy); });
    return copies;
}

void ObjectPool::Recycle(Subject copy) {
    if (!copy || App().IsShuttingDown()) return;
    ObjectPool& pool = Instance();
    // Finding and removing the loan are one step. Recycling the same copy again finds no loan and
    // goes on to destroy it, so a copy must be given back once per spawn.
    if (const auto loan = pool.spawnedObjects_.extract(KeyOf(copy))) {
        pool.pooledObjects_[KeyOf(loan.mapped().original)].push_back(copy);
        copy->GetTransform()->SetParent(pool.GetTransform(), /*keepWorldPose=*/false);
        copy->SetActive(false);
        return;
    }
    // It lasts until the frame ends, and must not be handed out again meanwhile.
    if (copy->GetTransform()->Parent() == pool.GetTransform()) {
        // An idle copy doesn't record its template, so every pool is searched. The check of the
        // parent spares other objects that search.
        for (auto& [original, idle] : pool.pooledObjects_) std::erase(idle, Ref<Object>(copy));
    }
    Destroy(copy);
}

void ObjectPool::Recycle(Subject copy, float delayTime) {
    ObjectPool& pool = Instance();
    pool.StartRoutine(pool.RecycleRoutine(copy, delayTime));
}

Routine ObjectPool::RecycleRoutine(Ref<Object> copy, float delayTime) {
    // Remembers which use of the copy the delay was meant for. If loan 7 ends early and the copy
    // goes out again as loan 9, the numbers differ and the new user keeps it. An untracked copy
    // has 0 both times and is destroyed.
    const std::uint64_t loan = LoanNumber(copy);
    co_await WaitSeconds(delayTime);
    if (LoanNumber(copy) == loan) Recycle(copy);
}

void ObjectPool::RecycleAll(Subject original) {
    // `GetSpawned` returns a list of its own, so `Recycle` can remove loans while the loop runs.
    for (const Ref<Object> copy : GetSpawned(original)) Recycle(copy);
}

void ObjectPool::RecycleAll() {
    for (const Ref<Object> copy : Instance().LentCopies(nullptr)) Recycle(copy);
}

bool ObjectPool::IsSpawned(Subject copy) {
    return copy && Instance().LoanNumber(copy) != 0;
}

int ObjectPool::CountPooled(Subject original) {
    return static_cast<int>(GetPooled(original).size());
}

int ObjectPool::CountSpawned(Subject original) {
    return static_cast<int>(GetSpawned(original).size());
}

int ObjectPool::CountAllPooled() {
    std::size_t count = 0;
    // Idle copies destroyed elsewhere still count until `TakeIdleCopy` drops them.
    for (const auto& [original, idle] : Instance().pooledObjects_) count += idle.size();
    return static_cast<int>(count);
}

std::vector<Ref<Object>> ObjectPool::GetPooled(Subject original) {
    const auto& pools = Instance().pooledObjects_;
    const auto pool = pools.find(KeyOf(original));
    if (pool == pools.end()) return {};
    return {pool->second.begin(), pool->second.end()};
}

std::vector<Ref<Object>> ObjectPool::GetSpawned(Subject original) {
    // An empty template must be caught here, since `LentCopies` takes it to mean all templates,
    // and `RecycleAll` would then take back everything.
    return original ? Instance().LentCopies(original) : std::vector<Ref<Object>>{};
}

void ObjectPool::DestroyPooled(Subject original) {
    while (const Ref<Object> copy = Instance().TakeIdleCopy(original)) Destroy(copy);
}

void ObjectPool::DestroyAll(Subject original) {
    // Recycling first moves the lent copies in with the idle ones, so the next call destroys both.
    // The template's entry stays, and later spawns are still tracked.
    RecycleAll(original);
    DestroyPooled(original);
}

void ObjectPoolExtensions::RecycleChildren(Ref<Transform> parent) {
    // Works on a copy of the list, because recycling moves children away from `parent`.
    const std::vector<Ref<Transform>> children(parent->Children().begin(), parent->Children().end());
    for (const Ref<Transform> child : children) {
        Recycle(child);
        // A pooled child has moved to the pool by now. One that is being destroyed would stay
        // until the frame ends, so it is hidden and detached here.
        if (child->Parent() != parent) continue;
        child->GetObject()->SetActive(false);
        child->SetParent(nullptr, /*keepWorldPose=*/false);
    }
}

}  // namespace game
