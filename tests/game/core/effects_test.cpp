/*
 * Checks voice lines, particle effects with sound, pooled effect templates and the effect camera
 * on small scenes written as text. Each test starts something, runs the engine for a known time
 * and reads the state of the parts, so the waits are chosen around the moments when effects end.
 */
#include "engine/audio/audio.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/voice_pack.h"
#include "support/engine/engine_test.h"

namespace game {
namespace {

using EffectsTest = EngineTest;

TEST_F(EffectsTest, AVoiceFallsBackToTheNearestLowerLine) {
    const auto pack = App().GetContent().Load<VoicePack>("/voices/bishop");
    EXPECT_EQ(pack->GetVoiceClip(VoiceAudioCategory::Hit, 3)->Path(), "/audio/voice/bishop/hit-hard");
    EXPECT_FALSE(pack->GetClip(VoiceAudioCategory::Hit, 3));
    EXPECT_FALSE(pack->GetVoiceClip(VoiceAudioCategory::Hit, 0));
    EXPECT_FALSE(Spawn("VoicePack: {}")->GetComponent<VoicePack>()->GetVoiceClip(VoiceAudioCategory::Dead, 2));
}

TEST_F(EffectsTest, ParticlesAndTheirSoundStartAndStopTogether) {
    // Spawned inactive and without playOnEnable, so only FXHelper::Play can start it.
    const auto fx = Spawn(R"(
        active: false
        ParticleSystem: {playOnEnable: false, loop: true, rate: 5}
        AudioSource: {clip: /audio/sfx/campfire, loop: true})")
                        ->GetComponent<ParticleSystem>();
    // A null effect has to be accepted quietly.
    FXHelper::Play(Ref<ParticleSystem>{});
    FXHelper::Play(fx);
    RunSeconds(2);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(Audio::Voices().size(), 1u);

    FXHelper::Stop(fx);
    // The sound ends at once, while particles already in the air may take up to 2 seconds to die
    // out.
    EXPECT_TRUE(Audio::Voices().empty());
    EXPECT_TRUE(RunUntil([&] { return !fx->IsPlaying(); }, 2));
}

TEST_F(EffectsTest, APlayedTemplateKeepsItsScaleAndGoesBackToItsPool) {
    AddDocument("/test/burst", "{scale: 3, ParticleSystem: {burst: 4}}");
    const auto burst = App().GetContent().Load<Object>("/test/burst");
    ObjectPool::CreatePool(burst, 1);

    FXHelper::PlayTemplate(burst, {1, 2, 3});
    // The waits straddle the end of the burst: at 1.9 seconds the copy is still lent out, and at
    // 2.1 it is back in the pool.
    RunSeconds(1.9f);
    const auto copy = ObjectPool::GetSpawned(burst).at(0)->GetTransform();
    EXPECT_EQ(copy->Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->LocalScale().x, 3);
    RunSeconds(0.2f);
    EXPECT_EQ(ObjectPool::CountPooled(burst), 1);
}

TEST_F(EffectsTest, TheEffectCameraFollowsAMoveOfTheCameraPhaseInTheSameFrame) {
    const auto rig = Spawn(R"(
        children:
          Main: {Camera: {fieldOfView: 50}}
          Effects: {Camera: {}, FXCamera: {mainCamera: Main}})")
                         ->GetTransform();
    // The main camera moves one unit every frame, so an effect camera that copied it a frame late
    // would be off by one in x.
    App().AddSystem(Phase::Cameras, [rig] {
        rig->Child(0)->SetPosition({static_cast<float>(Time::FrameCount()), 0, 0});
    });
    RunFrames(3);
    EXPECT_EQ(rig->Child(1)->Position(), rig->Child(0)->Position());
    EXPECT_EQ(rig->Child(1)->GetComponent<Camera>()->fieldOfView, 50);
}

}  // namespace
}  // namespace game
