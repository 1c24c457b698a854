#include "game/ui/ui_image_group.h"

#include "engine/ui/rect_transform.h"
#include "game/core/object_pool.h"
#include "game/gamedata/asset_data.h"

namespace game {

REGISTER_TYPE(UIImageGroup, Component)
REGISTER_TYPE(UIImageStamp, Component)

Ref<Object> UIImageGroup::GetImage(int keyId) const {
    return groupAssetData->GetImage(keyId);
}

Ref<Object> UIImageGroup::SetImage(int keyId) {
    RecycleChildren(GetTransform());
    const auto original = GetImage(keyId);
    if (!original) throw Error(groupAssetData->Path() + " has no image " + std::to_string(keyId));

    const auto image = Spawn(original, GetTransform());
    Place(image, original);
    if (const auto anchor = anchorName.empty() ? nullptr : image->GetTransform()->Find(anchorName)) {
        RectOf(GetObject())->SetAnchoredPosition(-RectOf(anchor)->AnchoredPosition());
    }
    return image;
}

void UIImageGroup::Place(Ref<Object> image, Ref<Object> original) const {
    const auto rect = RectOf(image);
    if (!rect) return;
    if (isResettingTransform) return rect->FillParent();

    // A pooled copy may last have been stretched by another widget.
    const auto authored = RectOf(original);
    rect->SetLocalPosition(authored->LocalPosition());
    rect->SetAnchors(authored->AnchorMin(), authored->AnchorMax());
    rect->SetSizeDelta(authored->SizeDelta());
    rect->SetAnchoredPosition(authored->AnchoredPosition());
    rect->SetLocalScale(authored->LocalScale());
}

void UIImageStamp::Stamp(int size) {
    RecycleChildren(GetTransform());
    // From the template's size, since a pooled copy has been scaled before.
    const Vec2 imageSize = RectOf(imageTemplate)->SizeDelta() * imageScale;
    for (int i = 0; i < size; ++i) RectOf(Spawn(imageTemplate, GetTransform()))->SetSizeDelta(imageSize);
}

}  // namespace game
