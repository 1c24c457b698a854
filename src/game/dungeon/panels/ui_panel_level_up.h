#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UICharacterStatBox;
struct UserDataCharacter;

/// One way in which a hero can grow.
class UIUpgradeItem : public Component {
public:
    using OnSelected = std::function<void(Ref<UIUpgradeItem>)>;

    void Setting(const UserDataCharacter& character, int levels, OnSelected onSelected);
    void OnClick();
    void Unselect();
    bool IsAtMax() const { return count >= maxCount; }

    EnumDataCharacterUpgradeKind upgradeKind = EnumDataCharacterUpgradeKind::Stat;
    Ref<Label> nameText;
    Ref<Label> statusText;
    Ref<Object> maxLabel;
    Ref<Object> selectedImgae;
    Ref<Button> button;
    Ref<ParticleSystem> fxSelect;
    FIELDS(upgradeKind, nameText, statusText, maxLabel, selectedImgae, button, fxSelect)

    int upCount = 0;
    /// How often the hero had taken it before these levels.
    int count = 0;
    int maxCount = 0;

private:
    void ShowSelected(bool isSelected);

    OnSelected onSelected_;
};

/// Covers the screen while the player chooses how a hero grows. The choice is written to the hero at once, and can be
/// changed until the panel is closed; closing it with none leaves the hero as it was.
class UIPanelLevelUp : public Component {
public:
    void Show(std::shared_ptr<UserDataCharacter> character, int levels, std::function<void()> onClosed);
    void OnSelectedItem(Ref<UIUpgradeItem> upgradeItem);
    void StatUpdate();
    void CButtonClose();

    Ref<Label> titleText;
    Ref<Label> levelText;
    Ref<Label> messageText;
    Ref<RawImage> characterThumbnailImage;
    Ref<Transform> rootStats;
    Ref<Transform> symbolTransform;
    Ref<Image> glowImage;
    Ref<Image> effectImage;
    Ref<Transform> upgradeFrameTransform;
    std::vector<Ref<UIUpgradeItem>> upgradeItems;
    Ref<Button> closeButton;
    FIELDS(titleText, levelText, messageText, characterThumbnailImage, rootStats, symbolTransform, glowImage,
           effectImage, upgradeFrameTransform, upgradeItems, closeButton)

    std::shared_ptr<UserDataCharacter> userDataCharacter;
    int levelupCount = 0;
    Ref<UIUpgradeItem> selectedItem;

private:
    void OnCreate() override;
    void ShowHero();
    Routine RevealRoutine();

    std::function<void()> onClosed_;
    Vec2 completePosition_;
    std::vector<Ref<UICharacterStatBox>> statBoxes_;
};

}  // namespace game
