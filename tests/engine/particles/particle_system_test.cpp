/*
 * Plays particle effects spawned from YAML and checks how many particles are drawn, where they
 * are, and when an effect counts as finished. Drawn turns the quads of a system into centres, so
 * the tests look at what would reach the screen rather than at inner state. No effect here sets a
 * lifetime; the counts rest on particles living for about one second by default.
 */
#include "engine/particles/particle_system.h"

#include "engine/particles/mesh_effect.h"
#include "engine/particles/particle_trail.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

class ParticleTest : public EngineTest {
public:
    Ref<ParticleSystem> Effect(std::string_view yaml) { return Spawn(yaml)->GetComponent<ParticleSystem>(); }

    /// The centres of the particles drawn now, oldest first.
    static std::vector<Vec3> Drawn(Ref<ParticleSystem> system) {
        const DrawList view;
        const auto quads = system->Quads(view);
        std::vector<Vec3> centres;
        for (std::size_t i = 0; i < quads.size(); i += 4) {
            // A quad has four corners in a row, and the middle of the diagonal from corner 0 to
            // corner 2 is its centre.
            centres.push_back((quads[i].position + quads[i + 2].position) / 2);
        }
        return centres;
    }
};

TEST_F(ParticleTest, ALoopIsFullOnItsFirstDrawAndItsParticlesFinishAfterAStop) {
    const auto root = Effect("{ParticleSystem: {}, children: {Layer: {ParticleSystem: {loop: true, rate: 10}}}}");
    const auto layer = root->GetTransform()->Child(0)->GetComponent<ParticleSystem>();
    // Nothing is drawn during this time. The odd 0.05 s keeps the later counts away from the
    // moments when particles appear or vanish, which are 0.1 s apart.
    RunSeconds(3.05f);
    root->Play();
    EXPECT_EQ(Drawn(layer).size(), 10u);
    root->Stop();
    RunSeconds(0.5f);
    // At 10 a second, half a second without new particles leaves 5 of the 10. The root has none of
    // its own but still counts as playing while its child shows some.
    EXPECT_EQ(Drawn(layer).size(), 5u);
    EXPECT_TRUE(root->IsPlaying());
    RunSeconds(0.6f);
    EXPECT_FALSE(root->IsPlaying());
}

TEST_F(ParticleTest, ABurstWaitsForItsDelayAndPlaysAgainWhenReused) {
    const auto system = Effect("ParticleSystem: {burst: 7, delay: 0.5}");
    for (int use = 0; use < 2; ++use) {
        RunSeconds(0.4f);
        EXPECT_EQ(Drawn(system).size(), 0u);
        RunSeconds(0.2f);
        EXPECT_EQ(Drawn(system).size(), 7u);
        RunSeconds(1);
        EXPECT_FALSE(system->IsPlaying());
        // Switching the object off and on is how an effect is reused; the second round must wait
        // out the delay again.
        system->GetObject()->SetActive(false);
        system->GetObject()->SetActive(true);
    }
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndTrailsReachTheirTarget) {
    const auto system = Effect("{ParticleSystem: {burst: 1, worldSpace: true}, ParticleTrail: {targetOffset: 0}}");
    // The result is dropped: the call makes sure the burst has been drawn at the origin before the
    // system moves away.
    Drawn(system);
    RunFrames(59);
    system->GetTransform()->SetPosition({5, 0, 0});
    // The system is now at x = 5 but its particle is not. The at(0) throws if the particle has
    // already died, so the frames above must stay within its life.
    EXPECT_EQ(Drawn(system).at(0), Vec3{});
    system->GetComponent<ParticleTrail>()->SetTarget(Spawn("position: [0, 0, 3]"));
    EXPECT_LT(Distance(Drawn(system).at(0), {0, 0, 3}), 0.15f);
}

TEST_F(ParticleTest, AFittedEffectRisesFromTheMeshAndOutlivesIt) {
    auto mesh = std::make_shared<Mesh>();
    mesh->AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, Color{});
    const Ref<Object> blade = Spawn("position: [10, 2, 0]");
    blade->AddComponent<MeshRenderer>()->mesh = mesh;
    const auto system = Effect("{MeshEffect: {}, ParticleSystem: {loop: true, rate: 30}}");
    system->GetComponent<MeshEffect>()->Fit(blade);
    RunSeconds(2);
    EXPECT_GT(Drawn(system).size(), 25u);
    // The quad covers one unit from (10, 2, 0), so its centre is (10.5, 2, 0.5) and its corners
    // lie 0.707 away.
    for (const Vec3 centre : Drawn(system)) EXPECT_LT(Distance(centre, {10.5f, 2, 0.5f}), 0.71f);

    Destroy(blade);
    // The frame lets the destruction take effect before the effect is drawn without its mesh.
    RunFrames();
    EXPECT_NO_THROW(Drawn(system));
}

TEST_F(ParticleTest, UnderACanvasOnlyTheCanvasDrawsIt) {
    const Ref<Camera> camera = Spawn("Camera: {}")->GetComponent<Camera>();
    const Ref<Object> screen = Spawn("{rect: {}, Canvas: {}, children: {Glow: {ParticleSystem: {burst: 3}}}}");
    DrawList list;
    list.Reset(nullptr, App().ScreenSize());
    screen->GetComponent<Canvas>()->Submit(list);
    // Three particles of four vertices each. The camera must then refuse the system, or it would
    // be drawn twice.
    EXPECT_EQ(list.Vertices().size(), 12u);
    EXPECT_FALSE(screen->GetComponentInChildren<ParticleSystem>()->IsShownBy(camera.Get()));
}

}  // namespace
}  // namespace engine
