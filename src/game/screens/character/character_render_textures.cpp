/*
 * Points three cameras at characters and lets them draw into textures for the interface. The
 * thumbnail camera is shared: a routine walks the party, gives each hero a frame in turn and
 * switches the camera off after it, while the preview and dialog cameras stay on one character
 * until they are stopped. ThumbnailGenerator fills the texture map and ThumbnailGeneratorStop
 * empties it, and a change of quality restarts the routine only while the map has entries.
 */
#include "game/screens/character/character_render_textures.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_character.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

constexpr int kThumbnailSize = 256;
/// Every thumbnail is drawn this often with its hero at rest, by when the hero has settled into the pose.
constexpr int kFirstPasses = 5;
constexpr const char* kThumbnailRoutine = "ThumbnailRoutine";

std::shared_ptr<RenderTexture> MakeThumbnailTexture() {
    return std::make_shared<RenderTexture>(kThumbnailSize, kThumbnailSize);
}

/// A hero who lunges, bows or has warped away is out of the frame, and keeps its last picture meanwhile.
bool IsPosing(const BattleCharacter& hero) {
    return hero.rootMeshObject->IsActiveInHierarchy() && hero.animator->CurrentState().name == "Idle";
}

void Film(Ref<Camera> camera, Ref<BattleCharacter> character, std::shared_ptr<RenderTexture> texture) {
    camera->targetTexture = std::move(texture);
    camera->GetComponent<RenderCameraControl>()->target = character->GetTransform();
    camera->GetObject()->SetActive(true);
}

void SwitchOff(Ref<Camera> camera) {
    camera->GetObject()->SetActive(false);
    camera->targetTexture = nullptr;
}

}  // namespace

REGISTER_TYPE(RenderCameraControl, Component)
REGISTER_TYPE(CharacterRenderTextures, Component)

void RenderCameraControl::OnLateUpdate() {
    if (!target) return;
    // With forward at 3 the camera stands three units in front of the target. Half turns about x
    // and z together make a half turn about y, so it looks back at the target.
    cameraTransform->SetPosition(target->Position() + target->Forward() * forward + addPosition);
    cameraTransform->SetEulerAngles(Vec3{-180, target->EulerAngles().y, 180} + addRotation);
}

void CharacterRenderTextures::OnCreate() {
    MonoSingleton::OnCreate();
    KeepAcrossScenes(GetObject());
    for (const auto camera : {previewCamera, thumbnailCamera, dialogThumbnailCamera}) SwitchOff(camera);
    QualityManager::Instance().onChangedQuality.Subscribe(this, &CharacterRenderTextures::OnChangedQuality);
}

void CharacterRenderTextures::Init() {
    OnChangedQuality(UserDataManager::Instance().Player->graphicQuality);
}

void CharacterRenderTextures::OnChangedQuality(Quality quality) {
    // On Low the routine is stopped and not restarted here, so the textures keep what was last
    // drawn.
    isThumbnailAnimation = quality != Quality::Low;
    StopThumbnailRoutine();
    if (isThumbnailAnimation && !ThumbnailTextures.empty()) ThumbnailGenerator();
}

void CharacterRenderTextures::ThumbnailGenerator() {
    StopThumbnailRoutine();
    for (const auto hero : DungeonManager::Instance().characters) {
        auto& texture = ThumbnailTextures[hero->ID()];
        // A texture that exists is kept, so whoever already holds it goes on seeing the same hero
        // after a restart.
        if (!texture) texture = MakeThumbnailTexture();
    }
    if (!ThumbnailTextures.empty()) StartRoutine(ThumbnailRoutine(), kThumbnailRoutine);
}

Routine CharacterRenderTextures::ThumbnailRoutine() {
    // This is a copy of the party, so a hero who joins later is filmed only once
    // ThumbnailGenerator has run again.
    const auto party = DungeonManager::Instance().characters;
    std::vector<int> sittings(party.size());
    while (isThumbnailAnimation || std::ranges::min(sittings) < kFirstPasses) {
        for (std::size_t i = 0; i < party.size(); ++i) {
            const auto hero = party[i];
            if (!hero) co_return;
            const auto& texture = ThumbnailTextures.at(hero->ID());
            // The map holds one reference itself, so a count of 2 or more means somebody else has
            // the picture. That works only because SwitchOff drops the camera's own reference
            // after each frame.
            const bool isWanted = sittings[i] < kFirstPasses || texture.use_count() > 1;
            const bool isPosing = IsPosing(*hero);
            // A hero who is not at rest is filmed only until its first resting picture, so that
            // its texture has something to show. Such frames do not count as passes.
            if (isPosing ? isWanted : sittings[i] == 0) Film(thumbnailCamera, hero, texture);
            if (isPosing && sittings[i] < kFirstPasses) ++sittings[i];
            // The wait is outside the filming condition, so the loop yields even when nobody is
            // filmed. In a party of three, each hero's turn comes every third frame.
            co_await NextFrame();
            SwitchOff(thumbnailCamera);
        }
    }
}

void CharacterRenderTextures::StopThumbnailRoutine() {
    StopRoutine(kThumbnailRoutine);
    SwitchOff(thumbnailCamera);
}

void CharacterRenderTextures::ThumbnailGeneratorStop() {
    // The routine must stop before the map is cleared, because it finds textures with at(), which
    // throws for a missing id.
    StopThumbnailRoutine();
    ThumbnailTextures.clear();
    SwitchOff(previewCamera);
}

std::shared_ptr<RenderTexture> CharacterRenderTextures::Thumbnail(int characterId) const {
    const auto found = ThumbnailTextures.find(characterId);
    return found == ThumbnailTextures.end() ? nullptr : found->second;
}

void CharacterRenderTextures::DialogThumbnailGenerator(Ref<BattleCharacter> targetCharacter) {
    dialogThumbnailTexture_ = MakeThumbnailTexture();
    Film(dialogThumbnailCamera, targetCharacter, dialogThumbnailTexture_);
    const float height = targetCharacter->displayLocalPosition.y;
    // Set at every start, as the control still has the last speaker's height. A height of 2 gives
    // 2 for the living and 1 for the dead.
    dialogThumbnailCamera->GetComponent<RenderCameraControl>()->addPosition.y =
        targetCharacter->IsDead() ? height / 2 : height;
}

void CharacterRenderTextures::DialogThumbnailGeneratorStop() {
    SwitchOff(dialogThumbnailCamera);
    dialogThumbnailTexture_ = nullptr;
}

void CharacterRenderTextures::RenderToRenderTextureStart(Ref<BattleCharacter> character,
                                                         std::shared_ptr<RenderTexture> renderTexture) {
    Film(previewCamera, character, std::move(renderTexture));
}

void CharacterRenderTextures::RenderToRenderTextureEnd() {
    SwitchOff(previewCamera);
}

}  // namespace game
