#include "engine/render/draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

class OverlayRunsTest : public EngineTest {
protected:
    OverlayRunsTest() { list.Reset(nullptr, {100, 100}); }

    /// A square of `size` pixels with its lower left corner at `x`. The first index of each square is its number.
    void AddSquare(const DrawState& state, float x, float size = 10) {
        const auto first = static_cast<std::uint32_t>(squares++ * 4);
        list.AddQuads(
            state, std::array<DrawVertex, 4>{{{{x, 0, 0}}, {{x, size, 0}}, {{x + size, size, 0}}, {{x + size, 0, 0}}}});
        ASSERT_EQ(list.Indices().back(), first + 3);
    }

    /// Which squares each run draws, in the order it draws them.
    std::vector<std::vector<int>> Squares() const {
        std::vector<std::vector<int>> result;
        for (const DrawList::TriangleRun& run : list.Runs()) {
            std::vector<int>& squares = result.emplace_back();
            for (std::uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; i += 6) {
                squares.push_back(static_cast<int>(list.Indices()[i] / 4));
            }
        }
        return result;
    }

    DrawList list;
    int squares = 0;
    const DrawState icon{.texture = std::make_shared<Texture>(4, 4), .depthTest = false};
    const DrawState text{.texture = std::make_shared<Texture>(8, 8, Texture::Format::Alpha), .depthTest = false};
};

TEST_F(OverlayRunsTest, ARunJoinsAnEarlierOneOfItsStateOnlyPastRunsThatItDoesNotCover) {
    AddSquare(icon, 0);
    AddSquare(text, 20);
    AddSquare(icon, 30);  // touches the text's edge, which shares no pixel with it
    AddSquare(text, 60);
    AddSquare(icon, 65);  // lies on the second text, so it must stay above it
    AddSquare(text, 80);
    list.MergeOverlayRuns();
    ASSERT_THAT(Squares(), ElementsAre(ElementsAre(0, 2), ElementsAre(1, 3, 5), ElementsAre(4)));
    EXPECT_EQ(list.Runs()[0].state, icon);
    EXPECT_EQ(list.Runs()[1].state, text);
    EXPECT_EQ(list.Runs()[2].state, icon);
}

TEST_F(OverlayRunsTest, DepthTestedRunsAndTheWorldKeepTheirOrder) {
    const DrawState tilted{.texture = icon.texture};
    AddSquare(tilted, 0);
    AddSquare(text, 20);
    AddSquare(tilted, 40);
    AddSquare(icon, 60);
    AddSquare(text, 80);
    list.MergeOverlayRuns();
    EXPECT_THAT(Squares(), ElementsAre(ElementsAre(0), ElementsAre(1), ElementsAre(2), ElementsAre(3), ElementsAre(4)));

    const Ref<Camera> camera = Object::Create("Camera")->AddComponent<Camera>();
    list.Reset(camera.Get(), {100, 100});
    squares = 0;
    AddSquare(icon, 0);
    AddSquare(text, 20);
    AddSquare(icon, 40);
    list.MergeOverlayRuns();
    EXPECT_THAT(Squares(), ElementsAre(ElementsAre(0), ElementsAre(1), ElementsAre(2)));
}

}  // namespace
}  // namespace engine
