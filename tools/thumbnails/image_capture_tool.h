#pragma once

#include <memory>
#include <string>

#include "game/core/engine.h"

namespace engine {
class OffscreenRenderer;
class RenderTexture;
}  // namespace engine

namespace game {

class AssetDataIdToTemplate;

/// An author's tool, run by `duskfall-view --thumbnails`: it photographs the templates of an asset table.
class ImageCaptureTool : public Component {
public:
    static constexpr int kThumbnailSize = 512;

    /// Replaces the children with a copy of each template from `startId` to `endId`, named "prefix-id".
    void CreateModel();
    /// Writes each child, alone before the main camera, to "<data folder><savePath>/<name>.png".
    void MakeThumbnailIcon(OffscreenRenderer& renderer);

    Ref<AssetDataIdToTemplate> assetDataIdToTemplate;
    int startId = 0;
    int endId = 0;
    std::string prefix;
    std::string savePath;
    Vec3 modelPosition;
    Vec3 modelRotation;
    Vec3 modelScale = Vec3::One();
    FIELDS(assetDataIdToTemplate, startId, endId, prefix, savePath, modelPosition, modelRotation, modelScale)

    std::shared_ptr<RenderTexture> renderTexture;

private:
    /// In debug builds the space bar freezes and releases time, to catch a pose.
    void OnUpdate() override;
    void ShowChildren(bool shown) const;
};

}  // namespace game
