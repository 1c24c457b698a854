/*
 * Queues scene loads and unloads and carries them out in `Advance`, at most one step per request
 * and call. A load needs at least two calls: `Step` first assembles the tree, and a later call
 * lets `Activate` move that tree's children into a new `Scene`. An unload needs one. The requester
 * follows along through the shared `SceneOperation`, which also lets it hold activation back.
 */
#include "engine/scene/scenes.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"

namespace engine {

struct Scenes::Request {
    std::string name;
    /// None for an unload.
    std::optional<SceneMode> mode;
    std::shared_ptr<SceneOperation> operation = std::make_shared<SceneOperation>();
    Ref<Object> tree;
};

Scenes::Scenes() = default;
Scenes::~Scenes() = default;

std::shared_ptr<SceneOperation> Scenes::Load(std::string name, SceneMode mode) {
    // The result is dropped: the call is here so that an unknown name throws to the caller before
    // anything is queued.
    App().GetContent().GetDocuments().Raw(Content::kScenePrefix + name);
    requests_.push_back({std::move(name), mode});
    return requests_.back().operation;
}

std::shared_ptr<SceneOperation> Scenes::Unload(std::string name) {
    requests_.push_back({std::move(name), std::nullopt});
    return requests_.back().operation;
}

Scene* Scenes::Find(std::string_view name) const {
    const auto found = std::ranges::find(loaded_, name, &Scene::Name);
    return found == loaded_.end() ? nullptr : found->get();
}

Scene& Scenes::Active() {
    if (active_) return *active_;
    return loaded_.empty() ? persistent_ : *loaded_.front();
}

void Scenes::Advance() {
    if (requests_.empty()) return;
    // Emptied first, so that a request made by a callback during a step waits for the next call.
    std::vector<Request> current = std::exchange(requests_, {});
    std::vector<Request> unfinished;
    for (Request& request : current) {
        // Stays true when `Step` throws, so a failed request is dropped and not tried again each
        // frame.
        bool isDone = true;
        Guarded(nullptr, [&] { isDone = Step(request); });
        if (isDone) {
            *request.operation = {.progress = 1, .isDone = true};
        } else {
            unfinished.push_back(std::move(request));
        }
    }
    // Held requests go back in front of newer ones, which keeps the order of asking.
    requests_.insert(requests_.begin(), unfinished.begin(), unfinished.end());
}

bool Scenes::Step(Request& request) {
    if (!request.mode) {
        if (Scene* scene = Find(request.name)) UnloadNow(*scene);
        return true;
    }
    if (!request.tree) {
        request.tree = &App().GetContent().AssembleScene(request.name);
        request.operation->progress = SceneOperation::kReady;
        return false;
    }
    if (!request.operation->allowActivation) return false;
    Activate(request);
    return true;
}

void Scenes::Activate(Request& request) {
    while (request.mode == SceneMode::Single && !loaded_.empty()) UnloadNow(*loaded_.back());
    Scene& scene = *loaded_.emplace_back(std::make_unique<Scene>(request.name));
    if (request.mode == SceneMode::Single) active_ = &scene;

    World& world = App().GetWorld();
    // The tree's root is only a holder: its children become the scene's roots, and it is destroyed
    // once empty.
    const Ref<Transform> holder = request.tree->GetTransform();
    while (holder->ChildCount() > 0) world.Link(*holder->Child(0)->GetObject(), nullptr, &scene);
    world.DestroyNow(*request.tree);
    // A copy, because callbacks may change the scene's roots during the refresh.
    world.Refresh(std::vector(scene.Roots()));
}

void Scenes::UnloadNow(Scene& scene) {
    while (!scene.Roots().empty()) App().GetWorld().DestroyNow(*scene.Roots().front());
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(loaded_, [&](const auto& held) { return held.get() == &scene; });
}

}  // namespace engine
