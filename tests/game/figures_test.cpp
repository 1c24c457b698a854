/*
 * Holds the concrete figures under /characters/ to one set of sockets and animation states. The
 * fixture makes an instance of each, and the tests drive them together, so a new figure document
 * is covered without a change here.
 */
#include "engine/animation/animator.h"
#include "engine/model/model.h"
#include "engine/model/model_renderer.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using namespace engine;

class FiguresTest : public EngineTest {
protected:
    FiguresTest() {
        Content& content = App().GetContent();
        for (const std::string& path : content.GetDocuments().Paths()) {
            if (!path.starts_with("/characters/") || content.GetDocuments().IsAbstract(path)) continue;
            figures.push_back(Instantiate(content.Load<Object>(path))->GetComponent<Animator>());
        }
    }

    // Applies the cause to all figures before running two frames, so they share the same time to
    // change state. A failure names the figure.
    void ExpectAllToReach(std::string_view state, const std::function<void(Animator&)>& cause) {
        for (const Ref<Animator> figure : figures) cause(*figure);
        RunFrames(2);
        for (const Ref<Animator> figure : figures)
            EXPECT_EQ(figure->CurrentState().name, state) << figure->GetObject()->Name();
    }

    std::vector<Ref<Animator>> figures;
};

TEST_F(FiguresTest, EveryFigureHasTheSocketsThatEffectsHangOn) {
    // Without this, an empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(figures.empty());
    for (const Ref<Animator> figure : figures) {
        std::vector<std::string> names;
        for (const Socket& socket : figure->GetComponentInChildren<ModelRenderer>()->model->GetSkeleton().sockets) {
            names.push_back(socket.name);
        }
        // The match is exact in any order, so an extra socket fails as well as a missing one.
        EXPECT_THAT(names, testing::UnorderedElementsAre("Head", "Center", "HandR", "HandL"))
            << figure->GetObject()->Name();
    }
}

// The steps build on each other: death comes while IsTired is still set, and neither a hit nor the
// end of tiredness may leave Dead. IsTired is cleared before the revival, so the figure can settle
// in Idle.
TEST_F(FiguresTest, EveryFigureIsHurtStunnedKilledAndRaised) {
    const auto hit = [](Animator& figure) { figure.SetTrigger("TriggerReaction"); };
    const auto wait = [](Animator&) {};
    ExpectAllToReach("Hit", hit);
    RunSeconds(1);
    ExpectAllToReach("Tired", [](Animator& figure) { figure.SetBool("IsTired", true); });
    ExpectAllToReach("Dead", [](Animator& figure) { figure.SetBool("isDead", true); });
    ExpectAllToReach("Dead", hit);
    ExpectAllToReach("Dead", [](Animator& figure) { figure.SetBool("IsTired", false); });
    ExpectAllToReach("Revive", [](Animator& figure) { figure.SetBool("isDead", false); });
    RunSeconds(1);
    ExpectAllToReach("Idle", wait);
}

}  // namespace
}  // namespace game
