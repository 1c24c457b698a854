#include <benchmark/benchmark.h>

#include "engine/scene/application.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

constexpr int kCount = 2000;

class Counter : public Component {
public:
    std::int64_t* total = nullptr;

private:
    void OnUpdate() override { ++*total; }
};

Routine CountFrames(std::int64_t* total) {
    for (;;) {
        co_await NextFrame();
        ++*total;
    }
}

/// Times whole frames over `kCount` objects, each of which must add `workEach` to the total in every frame.
void TimeFrames(benchmark::State& state, int workEach, void (*prepare)(Object&, std::int64_t* total)) {
    std::int64_t total = 0;
    Application application({.fixedStep = 1.0f / 60});
    for (int i = 0; i < kCount; ++i) prepare(*Object::Create("Worker"), &total);
    for ([[maybe_unused]] auto iteration : state) application.RunFrame();
    if (total != state.iterations() * kCount * workEach) state.SkipWithError("the frames did not do their work");
}

void Update(benchmark::State& state) {
    TimeFrames(state, 1, [](Object& object, std::int64_t* total) { object.AddComponent<Counter>()->total = total; });
}

void Inactive(benchmark::State& state) {
    TimeFrames(state, 0, [](Object& object, std::int64_t* total) {
        object.AddComponent<Counter>()->total = total;
        object.SetActive(false);
    });
}

void Routines(benchmark::State& state) {
    TimeFrames(state, 1,
               [](Object& object, std::int64_t* total) { object.GetTransform()->StartRoutine(CountFrames(total)); });
}

void Tweens(benchmark::State& state) {
    constexpr float kStep = 1.0f / 64;
    constexpr float kLength = 1 << 17;
    Application application({.fixedStep = kStep});
    std::vector<Ref<Transform>> movers;
    for (int i = 0; i < kCount; ++i) {
        movers.push_back(Object::Create("Mover")->GetTransform());
        tween::Move(movers.back(), {kLength, 0, 0}, kLength);
    }
    for ([[maybe_unused]] auto iteration : state) application.RunFrame();

    const float expected = kLength * Evaluate(Ease::OutQuad, static_cast<float>(state.iterations()) * kStep / kLength);
    const auto isOnTrack = [&](Ref<Transform> mover) { return std::abs(mover->Position().x - expected) < kStep / 2; };
    if (!std::ranges::all_of(movers, isOnTrack)) state.SkipWithError("the tweens did not move their targets");
}

BENCHMARK(Update)->Name("Frame/Update2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Inactive)->Name("Frame/Inactive2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweens)->Name("Frame/Tween2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Routines)->Name("Frame/Routine2000")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
