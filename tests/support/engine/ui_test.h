#pragma once

#include "engine/ui/rect_transform.h"
#include "support/engine/engine_test.h"
#include "support/engine/pointer_driver.h"

namespace engine {

class UITest : public EngineTest {
protected:
    /// A canvas with these children, written as a YAML flow map, after its first frame.
    Ref<Object> SpawnCanvas(const std::string& children) {
        root = Spawn("{base: /ui/kit/canvas, children: " + children + "}");
        RunFrames();
        return root;
    }

    template <class T = RectTransform>
    Ref<T> Get(std::string_view name) const {
        return root->GetTransform()->FindDescendant(name)->GetComponent<T>();
    }

    /// In units of the canvas, from its bottom left, rounded.
    std::array<int, 4> Place(std::string_view name) const {
        const Rect box = Get(name)->ScreenRect();
        const float units = RectOf(root)->Width() / App().ScreenSize().x;
        return {RoundToInt(box.x * units), RoundToInt(box.y * units), RoundToInt(box.width * units),
                RoundToInt(box.height * units)};
    }

    Ref<Object> root;
};

}  // namespace engine
