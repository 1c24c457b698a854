#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/object.h"
#include "engine/sky/sky.h"

#include <benchmark/benchmark.h>

namespace engine {
namespace {

constexpr int kClear = 0;
constexpr int kDownpour = 5;

Ref<Transform> Spawn(const std::string& path) {
    return Instantiate(App().GetContent().Load<Object>(path))->GetTransform();
}

void SetUpBattleView() {
    Spawn("/sky/sky");
    Spawn("/scenery/forest/glade");
    Spawn("/scenery/props/door");
    float x = -5;
    for (const std::string fighter : {"wren", "odile", "bram", "sporeling", "bristle_boar", "hedge_bandit"}) {
        Spawn("/characters/" + fighter)->SetPosition({x, 0, 0});
        x += 2;
    }
    const Ref<Transform> camera = Spawn("/view/camera");
    camera->GetComponent<Camera>()->clear = CameraClear::Sky;
    camera->SetPosition({-1.5f, 4.5f, -11});
    camera->LookAt({0, 1, 0});
}

/// Whole frames at 1280 x 720, each drawn to its last pixel.
void ForestFrame(benchmark::State& state, int qualityLevel, int hour, int weather) {
    ApplicationOptions options = ApplicationOptions::Installed();
    options.fixedStep = 1.0f / 60;
    Application application(std::move(options));
    Screen::Get().qualityLevel = qualityLevel;
    SetUpBattleView();
    Sky::Current()->SetTime(hour);
    Sky::Current()->ChangeWeather(weather);

    const OffscreenRenderer renderer(OffscreenRenderer::Pace::EveryFrame);
    // The first frames build meshes and shaders.
    for (int frame = 0; frame < 3; ++frame) application.RunFrame();
    for (auto _ : state) application.RunFrame();
    if (!application.Errors().empty()) state.SkipWithError(application.Errors().front().c_str());
}

BENCHMARK_CAPTURE(ForestFrame, day, Screen::kHighQuality, 9, kClear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ForestFrame, night_rain, Screen::kHighQuality, 21, kDownpour)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ForestFrame, day_low, Screen::kLowQuality, 9, kClear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine
