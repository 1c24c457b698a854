#pragma once

#include <map>
#include <memory>

#include "game/core/mono_singleton.h"
#include "game/gamedata/asset_data.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace game {

class BattleCharacter;

/// Keeps a camera in front of its target, facing it.
class RenderCameraControl : public Component {
public:
    Ref<Transform> cameraTransform;
    Ref<Transform> target;
    float forward = 3;
    Vec3 addPosition;
    Vec3 addRotation;
    FIELDS(cameraTransform, target, forward, addPosition, addRotation)

private:
    void OnLateUpdate() override;
};

/// Live pictures of characters for the interface: the character screen's preview, a thumbnail of each hero, and the
/// portrait of a speaker from outside the party.
class CharacterRenderTextures : public MonoSingleton<CharacterRenderTextures> {
public:
    void Init();
    void OnChangedQuality(Quality quality);

    /// Every hero has its texture when this returns.
    void ThumbnailGenerator();
    void ThumbnailGeneratorStop();
    /// Null outside a run. A thumbnail is kept moving only while somebody else holds it.
    std::shared_ptr<RenderTexture> Thumbnail(int characterId) const;

    void DialogThumbnailGenerator(Ref<BattleCharacter> targetCharacter);
    void DialogThumbnailGeneratorStop();
    const std::shared_ptr<RenderTexture>& dialogThumbnailTexture() const { return dialogThumbnailTexture_; }

    void RenderToRenderTextureStart(Ref<BattleCharacter> character, std::shared_ptr<RenderTexture> renderTexture);
    void RenderToRenderTextureEnd();

    Ref<Camera> previewCamera;
    Ref<Camera> thumbnailCamera;
    Ref<Camera> dialogThumbnailCamera;
    FIELDS(previewCamera, thumbnailCamera, dialogThumbnailCamera)

    /// By character id.
    std::map<int, std::shared_ptr<RenderTexture>> ThumbnailTextures;
    bool isThumbnailAnimation = true;

private:
    void OnCreate() override;
    Routine ThumbnailRoutine();
    void StopThumbnailRoutine();

    std::shared_ptr<RenderTexture> dialogThumbnailTexture_;
};

}  // namespace game
