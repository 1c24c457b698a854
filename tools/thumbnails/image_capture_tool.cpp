/*
 * Turns a range of templates into square PNG icons. CreateModel fills the tool's transform with
 * named copies, and MakeThumbnailIcon then shows them to the main camera one by one. The names
 * given in the first step become the file names in the second, so the calls must come in that
 * order.
 */
#include "thumbnails/image_capture_tool.h"

#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/png.h"
#include "engine/scene/input.h"
#include "game/gamedata/asset_data.h"

namespace game {

REGISTER_TYPE(ImageCaptureTool, Component)

void ImageCaptureTool::CreateModel() {
    while (GetTransform()->ChildCount() > 0) {
        const Ref<Object> old = GetTransform()->Child(0)->GetObject();
        old->SetActive(false);
        // Detaching is what lowers ChildCount and ends the loop, whenever Destroy takes effect.
        old->GetTransform()->SetParent(nullptr);
        Destroy(old);
    }
    for (const auto& [id, original] : assetDataIdToTemplate->list) {
        if (id < startId || id > endId) continue;
        const Ref<Object> model = Instantiate(original, GetTransform(), modelPosition, Quat::Euler(modelRotation));
        model->GetTransform()->SetLocalScale(modelScale);
        model->SetName(prefix + "-" + std::to_string(id));
    }
}

void ImageCaptureTool::MakeThumbnailIcon(OffscreenRenderer& renderer) {
    const Ref<Camera> camera = Camera::Main();
    // The two strings are joined with no separator, so savePath brings its own leading slash.
    const std::filesystem::path folder = App().Options().dataFolder.string() + savePath;
    camera->targetTexture = renderTexture = std::make_shared<RenderTexture>(kThumbnailSize, kThumbnailSize);

    // Hides all the models first, or neighbours would appear in the picture.
    ShowChildren(false);
    for (const Transform* child : GetTransform()->Children()) {
        const Ref<Object> model = child->GetObject();
        model->SetActive(true);
        WritePng(renderer.Capture(*camera), folder / (model->Name() + ".png"));
        model->SetActive(false);
    }
    ShowChildren(true);
    camera->targetTexture = nullptr;
}

void ImageCaptureTool::OnUpdate() {
#ifndef NDEBUG
    if (App().GetInput().WasKeyPressed(Key{' '})) Time::SetScale(Time::Scale() > 0 ? 0 : 1);
#endif
}

void ImageCaptureTool::ShowChildren(bool shown) const {
    for (const Transform* child : GetTransform()->Children()) child->GetObject()->SetActive(shown);
}

}  // namespace game
