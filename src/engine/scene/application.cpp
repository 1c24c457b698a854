#include "engine/scene/application.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/data/json.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/input.h"
#include "engine/scene/scenes.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kLongestFrameSeconds = 0.1f;
/// A fault that comes back every frame must not fill the memory or the log.
constexpr std::size_t kMostErrorsKept = 200;

std::string Describe(const Entity* culprit) {
    if (const auto* component = dynamic_cast<const Component*>(culprit)) {
        return component->GetObject()->Path() + " (" + TypeName(typeid(*component)) + "): ";
    }
    if (const auto* object = dynamic_cast<const Object*>(culprit)) return object->Path() + ": ";
    return {};
}

/// A room's pictures and meshes are large blocks. By default the C library moves its line for mapping such blocks up
/// past the largest one freed, and from then on carves them from the heap, where a room left behind stays resident
/// around what the next one keeps. A fixed line gives each of them back to the system as it is freed.
void ReturnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    constexpr int kLargeBlockBytes = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace

ApplicationOptions ApplicationOptions::Installed() {
    const std::filesystem::path buildFolder = ProgramFolder().parent_path();
    const char* chosen = std::getenv("DUSKFALL_CONFIG");
    const std::filesystem::path file = chosen ? chosen : buildFolder / "../../config/development.json";
    const auto text = ReadWholeFile(file);
    if (!text) throw Error("can't read the settings in " + file.string() + "; set DUSKFALL_CONFIG to their file");
    return {.contentFolder = buildFolder / "content", .settings = ParseJson(*text)};
}

Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      random_(options_.seed ? *options_.seed : std::random_device()()),
      world_(std::make_unique<World>()),
      scenes_(std::make_unique<Scenes>()),
      scheduler_(std::make_unique<Scheduler>()),
      content_(std::make_unique<Content>(options_.contentFolder)),
      input_(std::make_unique<Input>()) {
    if (current_) throw Error("only one Application can run at a time");
    current_ = this;
    ReturnLargeBlocksWhenFreed();
}

Application::~Application() {
    shuttingDown_ = true;
    scheduler_->Clear();
    world_->DestroyAll();
    scheduler_->Clear();
    content_.reset();
    systems_.clear();
    newSystems_.clear();
    while (!ownedServices_.empty()) {
        const auto last = std::move(ownedServices_.back());
        ownedServices_.pop_back();
        services_[last.first] = nullptr;
    }
    current_ = nullptr;
}

void Application::RunFrame(float realSeconds) {
    AdvanceClocks(realSeconds);
    input_->BeginFrame();
    RunPhases(Phase::Services, Phase::Input);
    world_->RunStarts();
    world_->RunUpdates();
    scheduler_->ResumeAll();
    RunPhases(Phase::Graphs, Phase::Physics);
    // What was enabled during this frame starts before it is first drawn.
    world_->RunStarts();
    world_->RunLateUpdates();
    RunPhases(Phase::Cameras, Phase::Draw);
    scheduler_->ResumeAtEndOfFrame();
    world_->RunDestruction();
    scenes_->Advance();
}

void Application::AdvanceClocks(float realSeconds) {
    ++frameCount_;
    unscaledDelta_ = options_.fixedStep.value_or(std::clamp(realSeconds, 0.0f, kLongestFrameSeconds));
    delta_ = unscaledDelta_ * timeScale_;
    unscaledElapsed_ += unscaledDelta_;
    elapsed_ += delta_;
}

void Application::RunPhases(Phase first, Phase last) {
    if (!newSystems_.empty()) {
        std::ranges::move(std::exchange(newSystems_, {}), std::back_inserter(systems_));
        std::ranges::stable_sort(systems_, {}, [](const System& s) { return std::pair(s.phase, s.order); });
    }
    for (const System& system : systems_) {
        if (system.phase >= first && system.phase <= last) Guarded(nullptr, system.run);
    }
}

void Application::AddSystem(Phase phase, std::function<void()> system, int order) {
    newSystems_.push_back({phase, order, std::move(system)});
}

void Application::SetPaused(bool paused) {
    if (std::exchange(paused_, paused) != paused) world_->NotifyPause(paused);
}

bool Application::Close() {
    isStayingOpen_ = false;
    SetPaused(true);
    if (!std::exchange(isStayingOpen_, false)) {
        Quit();
        return false;
    }
    SetPaused(false);
    return true;
}

std::size_t Application::NextServiceIndex() {
    static std::size_t next = 0;
    return next++;
}

void Application::AddService(std::size_t index, std::shared_ptr<void> service) {
    services_.resize(std::max(services_.size(), index + 1));
    services_[index] = service.get();
    ownedServices_.emplace_back(index, std::move(service));
}

void Application::ReportError(const std::string& message, const Entity* culprit) {
    if (errors_.size() >= kMostErrorsKept) return;
    errors_.push_back(Describe(culprit) + message);
    LogError(errors_.back());
}

}  // namespace engine
