#include <benchmark/benchmark.h>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_element.h"

namespace engine {
namespace {

constexpr int kCells = 100;

/// An open popup that holds a grid of labelled cells, with no renderer.
class OpenPopup {
public:
    OpenPopup() : application_(Options()) {
        const Ref<Object> popup = Spawn("/ui/kit/popup", nullptr);
        const Ref<Object> grid = Spawn("/ui/kit/scroll_grid", popup->GetTransform()->FindDescendant("Content"));
        for (int i = 0; i < kCells; ++i) {
            const Ref<Object> cell = Spawn("/ui/kit/cell", grid->GetComponent<ScrollView>()->content);
            Spawn("/ui/kit/outlined", cell->GetTransform())->GetComponent<Label>()->SetText(std::to_string(i));
        }
        popup->GetComponent<UIElement>()->Show(/*instant=*/true);
        application_.RunFrame();
    }

private:
    static ApplicationOptions Options() {
        ApplicationOptions options = ApplicationOptions::Installed();
        options.fixedStep = 1.0f / 60;
        return options;
    }

    static Ref<Object> Spawn(const std::string& path, Ref<Transform> parent) {
        return Instantiate(App().GetContent().Load<Object>(path), parent);
    }

    Application application_;
};

void InterfaceAtRest(benchmark::State& state) {
    const OpenPopup popup;
    for ([[maybe_unused]] auto iteration : state) App().RunFrame();
}

void InterfaceRaycast(benchmark::State& state) {
    const OpenPopup popup;
    for ([[maybe_unused]] auto iteration : state) {
        if (!EventSystem::IsOverUI(App().ScreenSize() / 2)) state.SkipWithError("the popup was not hit");
    }
}

BENCHMARK(InterfaceAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(InterfaceRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
