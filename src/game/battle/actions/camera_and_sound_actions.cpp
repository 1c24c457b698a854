/*
 * Lets a graph shake the screen, steer virtual cameras, and play sounds and voices. Each action
 * does its work on entry and finishes in the same call, so the graph does not wait for a shake, a
 * clip or a voice to end. Cameras come either from a graph variable or from the dungeon by kind,
 * while the sound source is spawned from the object pool and handed back by a timer.
 */
#include "engine/audio/audio_source.h"
#include "engine/camera/virtual_camera.h"
#include "game/battle/actions/battle_action.h"
#include "game/core/object_pool.h"
#include "game/core/voice_pack.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

class PMCACameraShake : public BattleAction {
public:
    float duration = 1;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    FIELDS(duration, strength, vibrato, randomness, snapping, fadeOut)

private:
    void OnEnter() override {
        // While the dungeon is in its Clearing state the shake is left out, yet the action still
        // finishes so that the graph can go on.
        DungeonManager& dungeon = DungeonManager::Instance();
        if (dungeon.state() != DungeonState::Clearing) {
            dungeon.CameraShake(duration, strength, vibrato, randomness, snapping, fadeOut);
        }
        Finish();
    }
};

class PMCASetCMCamera : public BattleAction {
public:
    Var<Ref<VirtualCamera>> cameraObject;
    Var<Ref<Transform>> lookAt;
    Var<int> priority;
    FIELDS(cameraObject, lookAt, priority)

private:
    void OnEnter() override {
        // Each setting is written only when its variable is set, so a graph can raise the priority
        // and leave what the camera looks at unchanged.
        if (const Ref<VirtualCamera> camera = Get(cameraObject)) {
            if (lookAt.IsSet()) camera->lookAt = Get(lookAt);
            if (priority.IsSet()) camera->priority = Get(priority);
        }
        Finish();
    }
};

class PMCASetCameraPriority : public BattleAction {
public:
    CMCameraKind dungeonCameraKind = CMCameraKind::Move;
    Var<Ref<VirtualCamera>> camera;
    int priority = 0;
    FIELDS(dungeonCameraKind, camera, priority)

private:
    void OnEnter() override {
        if (Get(camera)) Get(camera)->priority = priority;
        Finish();
    }
};

class PMCASetDungeonCameraPriority : public BattleAction {
public:
    CMCameraKind dungeonCameraKind = CMCameraKind::Move;
    int priority = 0;
    FIELDS(dungeonCameraKind, priority)

private:
    void OnEnter() override {
        DungeonManager::Instance().GetCMCamera(dungeonCameraKind)->priority = priority;
        Finish();
    }
};

class PMCAPlayAudio : public BattleAction {
public:
    Ref<AudioClip> clip;
    Var<Ref<Transform>> target;
    float removeTime = 3;
    FIELDS(clip, target, removeTime)

private:
    void OnEnter() override {
        // The clip is assigned before Play so that this sound is the one that starts. The
        // recycling time runs from the start of the sound: with removeTime at 3, a clip of five
        // seconds loses its source after three, so longer clips need a larger value.
        const Ref<AudioSource> source = Spawn(GameDataManager::Instance().assetData->fxAudioSource, Get(target));
        source->clip = clip;
        source->Play();
        Recycle(source, removeTime);
        Finish();
    }
};

class PMCAPlayVoice : public BattleAction {
public:
    VoiceAudioCategory voiceCategory = VoiceAudioCategory::Attack;
    // In a card's graph, CardFSM::Run fills this variable with the card's user.
    CharacterVar target{"owner"};
    int voiceId = 1;
    FIELDS(voiceCategory, target, voiceId)

private:
    void OnEnter() override {
        if (Get(target)) GameDataManager::Instance().PlayVoiceAudio(Get(target), voiceCategory, voiceId);
        Finish();
    }
};

REGISTER_TYPE(PMCACameraShake, GraphAction)
REGISTER_TYPE(PMCASetCMCamera, GraphAction)
REGISTER_TYPE(PMCASetCameraPriority, GraphAction)
REGISTER_TYPE(PMCASetDungeonCameraPriority, GraphAction)
REGISTER_TYPE(PMCAPlayAudio, GraphAction)
REGISTER_TYPE(PMCAPlayVoice, GraphAction)

}  // namespace game
