#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/random.h"
#include "engine/data/value.h"
#include "engine/math/vector.h"
#include "engine/routine/event.h"
#include "engine/scene/fwd.h"
#include "engine/scene/time.h"

namespace engine {

class Scheduler;

/// Where in the frame a system runs. Start, per-frame callbacks and routines come after `Input`; late callbacks after
/// `Physics`; end-of-frame routines, destruction and scene changes after `Draw`.
enum class Phase { Services, Input, Graphs, Tweens, Animation, Physics, Cameras, Effects, Layout, Audio, Draw };

struct ApplicationOptions {
    /// Where the game keeps what it writes.
    std::filesystem::path dataFolder;
    /// The packed content. Empty for none.
    std::filesystem::path contentFolder;
    Value settings;
    /// Seconds a frame. With it a play can be repeated exactly: whatever waits for another thread ends on a fixed
    /// frame.
    std::optional<float> fixedStep;
    /// The wall clock at the start, in UTC; it then follows unscaled time. Without it the machine's clock is read.
    std::optional<Ticks> startTicks;
    int utcOffsetSeconds = 0;
    std::optional<std::uint64_t> seed;
    Vec2 screenSize{1280, 720};
    /// The least a window may be made, by the player or at its start.
    Vec2 leastScreenSize{480, 270};

    /// The content packed beside the running program, and the settings of config/development.json or of the file
    /// that `DUSKFALL_CONFIG` names. Throws when the settings can't be read.
    static ApplicationOptions Installed();
};

/// One running game. It owns everything, so another can be started in the same process once it is gone.
class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Null when none is running.
    static Application* Current() { return current_; }

    /// One whole frame. `realSeconds` is capped, so that a hitch is not a leap, and ignored under a fixed step.
    void RunFrame(float realSeconds = 0);
    /// The app going to the background and coming back.
    void SetPaused(bool paused);
    void Quit() { quitting_ = true; }
    /// The window's close: the app pauses and quits, unless a component called `StayOpen` while it paused; it then
    /// comes back, and true says so.
    bool Close();
    /// Turns down the close under way, if there is one.
    void StayOpen() { isStayingOpen_ = true; }
    bool IsQuitting() const { return quitting_; }
    /// True while the destructor takes the world down.
    bool IsShuttingDown() const { return shuttingDown_; }

    const ApplicationOptions& Options() const { return options_; }
    bool IsDeterministic() const { return options_.fixedStep.has_value(); }
    /// The text of a setting. Throws when it is missing.
    const std::string& Setting(std::string_view key) const { return options_.settings.At(key).AsString(); }

    /// In pixels: the space of pointer positions.
    Vec2 ScreenSize() const { return options_.screenSize; }
    void SetScreenSize(Vec2 size) { options_.screenSize = size; }

    World& GetWorld() { return *world_; }
    Scenes& GetScenes() { return *scenes_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    Content& GetContent() { return *content_; }
    Input& GetInput() { return *input_; }
    Random& GetRandom() { return random_; }

    /// This application's one `T`, default-constructed on first use and destroyed after every object and asset.
    template <class T>
    T& Service() {
        static const std::size_t index = NextServiceIndex();
        if (index >= services_.size() || !services_[index]) AddService(index, std::make_shared<T>());
        return *static_cast<T*>(services_[index]);
    }

    /// Runs `system` every frame from now on. Systems of one phase run by `order`, then in the order they were added.
    void AddSystem(Phase phase, std::function<void()> system, int order = 0);

    /// Logs a fault of ours and records it. Tests and the pilot fail on any that they did not expect.
    void ReportError(const std::string& message, const Entity* culprit = nullptr);
    const std::vector<std::string>& Errors() const { return errors_; }
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

private:
    friend class Time;

    struct System {
        Phase phase;
        int order;
        std::function<void()> run;
    };

    static std::size_t NextServiceIndex();
    void AddService(std::size_t index, std::shared_ptr<void> service);
    void AdvanceClocks(float realSeconds);
    void RunPhases(Phase first, Phase last);

    static inline Application* current_ = nullptr;

    ApplicationOptions options_;
    Random random_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Input> input_;
    std::vector<void*> services_;
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> ownedServices_;
    std::vector<System> systems_;
    std::vector<System> newSystems_;
    std::vector<std::string> errors_;

    std::int64_t frameCount_ = 0;
    double elapsed_ = 0;
    double unscaledElapsed_ = 0;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    bool paused_ = false;
    bool quitting_ = false;
    bool isStayingOpen_ = false;
    bool shuttingDown_ = false;
};

/// The running application. Throws when there is none.
inline Application& App() {
    if (!Application::Current()) throw Error("no Application is running");
    return *Application::Current();
}

}  // namespace engine
