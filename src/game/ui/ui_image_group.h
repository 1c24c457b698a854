#pragma once

#include <string>

#include "game/core/engine.h"

namespace game {

class AssetDataImageGroup;

/// Shows one picture of an image group, chosen by its key. It owns all its children: give it none of your own.
class UIImageGroup : public Component {
public:
    /// Returns the picture now shown. Throws for a key that the group lacks.
    Ref<Object> SetImage(int keyId);
    template <class Enum>
        requires std::is_enum_v<Enum>
    Ref<Object> SetImage(Enum key) {
        return SetImage(static_cast<int>(key));
    }
    /// A preview for authors: the same with a plain copy, which no pool lends.
    Ref<Object> SampleImage(int keyId);
    /// The template, or none.
    Ref<Object> GetImage(int keyId) const;
    bool HasImage(int keyId) const { return static_cast<bool>(GetImage(keyId)); }

    Ref<AssetDataImageGroup> groupAssetData;
    /// The picture fills the widget, instead of keeping its template's place and size.
    bool isResettingTransform = true;
    /// A point of the picture to bring onto the widget's origin.
    std::string anchorName;
    FIELDS(groupAssetData, isResettingTransform, anchorName)

private:
    Ref<Object> Show(int keyId, bool isPooled);
    void Place(Ref<Object> image, Ref<Object> original) const;
};

/// A row of copies of one picture, which a layout on the same object arranges.
class UIImageStamp : public Component {
public:
    void Stamp(int size);
    /// A preview for authors: the same with plain copies, which no pool lends.
    void SampleStamp(int size);

    Ref<Object> imageTemplate;
    float imageScale = 1;
    FIELDS(imageTemplate, imageScale)

private:
    void Show(int size, bool isPooled);
};

}  // namespace game
