#include <benchmark/benchmark.h>

#include "engine/scene/application.h"
#include "engine/scene/object.h"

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
    TimeFrames(state, 1, [](Object& object, std::int64_t* total) { object.GetTransform()->StartRoutine(CountFrames(total)); });
}

BENCHMARK(Update)->Name("Frame/Update2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Inactive)->Name("Frame/Inactive2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Routines)->Name("Frame/Routine2000")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
