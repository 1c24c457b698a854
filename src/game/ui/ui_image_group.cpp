/*
 * Fills a widget with copies of template objects: one that is picked by key, or a row of the same
 * one. Each showing first recycles the widget's children, then takes its copies from the pool or
 * instantiates them plainly. A pooled copy may carry the layout of its last use, so sizes are set
 * anew on each showing.
 */
#include "game/ui/ui_image_group.h"

#include "engine/ui/rect_transform.h"
#include "game/core/object_pool.h"
#include "game/gamedata/asset_data.h"

namespace game {
namespace {

Ref<Object> CopyOf(Ref<Object> original, Ref<Transform> parent, bool isPooled) {
    return isPooled ? Spawn(original, parent) : Instantiate(original, parent, Vec3{}, Quat{});
}

}  // namespace

REGISTER_TYPE(UIImageGroup, Component)
REGISTER_TYPE(UIImageStamp, Component)

Ref<Object> UIImageGroup::GetImage(int keyId) const {
    return groupAssetData->GetImage(keyId);
}

Ref<Object> UIImageGroup::SetImage(int keyId) {
    return Show(keyId, /*isPooled=*/true);
}

Ref<Object> UIImageGroup::SampleImage(int keyId) {
    return Show(keyId, /*isPooled=*/false);
}

Ref<Object> UIImageGroup::Show(int keyId, bool isPooled) {
    RecycleChildren(GetTransform());
    const auto original = GetImage(keyId);
    // The old children have been recycled by now, so a missing key leaves no earlier picture up.
    // `HasImage` tests a key beforehand.
    if (!original) throw Error(groupAssetData->Path() + " has no image " + std::to_string(keyId));

    const auto image = CopyOf(original, GetTransform(), isPooled);
    Place(image, original);
    if (const auto anchor = anchorName.empty() ? nullptr : image->GetTransform()->Find(anchorName)) {
        // It is the widget that moves, not the picture: an anchor at (30, -10) puts the widget at
        // (-30, 10).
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
    Show(size, /*isPooled=*/true);
}

void UIImageStamp::SampleStamp(int size) {
    Show(size, /*isPooled=*/false);
}

void UIImageStamp::Show(int size, bool isPooled) {
    RecycleChildren(GetTransform());
    // From the template's size, since a pooled copy has been scaled before.
    const Vec2 imageSize = RectOf(imageTemplate)->SizeDelta() * imageScale;
    // A 20 by 30 template at a scale of 0.5 gives copies of 10 by 15. A size of 0 or less just
    // empties the row.
    for (int i = 0; i < size; ++i) RectOf(CopyOf(imageTemplate, GetTransform(), isPooled))->SetSizeDelta(imageSize);
}

}  // namespace game
