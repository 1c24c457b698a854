#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

/// What a full battle's figures cost a frame when nothing is drawn.
void EightFigures(benchmark::State& state) {
    ApplicationOptions options = ApplicationOptions::Installed();
    options.fixedStep = 1.0f / 60;
    Application application(options);
    Ref<Object> figure;
    for (int i = 0; i < 8; ++i) figure = Instantiate(application.GetContent().Load<Object>("/characters/bram"));
    for ([[maybe_unused]] auto iteration : state) application.RunFrame();
    if (figure->GetComponent<Animator>()->CurrentState().normalizedTime <= 0)
        state.SkipWithError("nothing was animated");
}

BENCHMARK(EightFigures)->Name("Animation/EightFigures")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
