#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fwd.h"

namespace engine {

/// The objects of one file under content/scenes/, whose path there is the scene's name.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<Object*>& Roots() const { return roots_; }

private:
    friend class World;

    std::string name_;
    std::vector<Object*> roots_;
};

enum class SceneMode { Single, Additive };

/// A load or an unload under way.
struct SceneOperation {
    /// What `progress` stays at while activation is held.
    static constexpr float kReady = 0.9f;

    float progress = 0;
    /// Clear it to keep a loaded scene from appearing until it is set again.
    bool allowActivation = true;
    /// Also set when the load failed, which is recorded as an error.
    bool isDone = false;
};

/// Scenes come and go between frames, never under a running callback.
class Scenes {
public:
    Scenes();
    ~Scenes();

    /// Reads the scene after this frame and activates it after the next. `Single` unloads every other scene.
    /// Throws at once when there is no such scene.
    std::shared_ptr<SceneOperation> Load(std::string name, SceneMode mode = SceneMode::Single);
    /// After this frame. Nothing when the scene is not loaded.
    std::shared_ptr<SceneOperation> Unload(std::string name);

    /// Null when it is not loaded.
    Scene* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
    /// Where the objects that are kept across scenes live.
    Scene& Persistent() { return persistent_; }

    /// Where new root objects go: the last `Single` scene, or the oldest one left once that is unloaded.
    Scene& Active();
    void SetActive(Scene& scene) { active_ = &scene; }

    void Advance();

private:
    struct Request;

    bool Step(Request& request);
    void Activate(Request& request);
    void UnloadNow(Scene& scene);

    Scene persistent_{"Persistent"};
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<Request> requests_;
    Scene* active_ = nullptr;
};

}  // namespace engine
