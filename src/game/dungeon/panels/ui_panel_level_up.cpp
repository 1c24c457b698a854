/*
 * Reveals a levelled-up hero in timed stages and lets the player pick an upgrade, which is written
 * to the character at once rather than on closing. Show gives each row a callback; a tapped row
 * reports itself through it, and the panel replaces the earlier choice and redraws the stats. The
 * number of levels gained is shared by both sides: the row adds it to its displayed count, and the
 * panel writes that many entries. The dungeon's camera is off from Show until CButtonClose.
 */
#include "game/dungeon/panels/ui_panel_level_up.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/fx_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_character.h"
#include "game/screens/character/character_render_textures.h"
#include "game/screens/character/ui_character_stat_box.h"

namespace game {
namespace {

constexpr float kBelowScreenY = -800;
constexpr float kGlowTime = 1;
constexpr float kRevealTime = 0.5f;
constexpr float kMessageDelay = 0.25f;
constexpr float kSettleTime = 0.3f;

void ShowDungeon(bool isShown) {
    SetShown(DungeonManager::Instance().mainCamera, isShown);
}

}  // namespace

REGISTER_TYPE(UIUpgradeItem, Component, OnClick)
REGISTER_TYPE(UIPanelLevelUp, Component, CButtonClose)

void UIUpgradeItem::Setting(const UserDataCharacter& character, int levels, OnSelected onSelected) {
    const GameDataCharacterUpgrade& row = GameDataManager::GetData().gameDataCharacterUpgrade[upgradeKind];
    upCount = levels;
    onSelected_ = std::move(onSelected);
    count = character.GetUpgradeCount(upgradeKind);
    maxCount = row.maxCount;
    nameText->SetText(TextHelper::Get(row.name));
    maxLabel->SetActive(IsAtMax());
    button->interactable = true;
    ShowSelected(false);
}

void UIUpgradeItem::OnClick() {
    // A row that is already selected ignores the tap, so OnSelectedItem does not have to replace a
    // choice with itself.
    if (IsAtMax() || selectedImgae->IsActiveSelf()) return;
    FXHelper::Play(fxSelect);
    ShowSelected(true);
    onSelected_(this);
}

void UIUpgradeItem::Unselect() {
    ShowSelected(false);
}

void UIUpgradeItem::ShowSelected(bool isSelected) {
    selectedImgae->SetActive(isSelected);
    // count is the number from before the choice. With count 3, two levels and a maximum of 10,
    // the row reads 3/10 and, once selected, 5/10.
    statusText->SetText(FormatText("{0}/{1}", isSelected ? count + upCount : count, maxCount));
}

void UIPanelLevelUp::OnCreate() {
    // Taken from the layout once, before RevealRoutine first moves the image away from it.
    completePosition_ = RectOf(characterThumbnailImage)->AnchoredPosition();
    statBoxes_ = rootStats->GetObject()->GetComponentsInChildren<UICharacterStatBox>(/*includeInactive=*/true);
}

void UIPanelLevelUp::Show(std::shared_ptr<UserDataCharacter> character, int levels, std::function<void()> onClosed) {
    userDataCharacter = std::move(character);
    levelupCount = levels;
    onClosed_ = std::move(onClosed);
    // A choice left from the last opening would make the first tap erase entries that this
    // character gained earlier.
    selectedItem = nullptr;
    GetObject()->SetActive(true);
    ShowDungeon(false);
    FXHelper::PlaySound(GetComponent<AudioSource>());

    ShowHero();
    for (const auto& item : upgradeItems)
        item->Setting(*userDataCharacter, levels, Owned(this, &UIPanelLevelUp::OnSelectedItem));
    // A reveal still running from an earlier Show would go on moving the same widgets alongside
    // the new one.
    StopAllRoutines();
    StartRoutine(RevealRoutine());
}

void UIPanelLevelUp::ShowHero() {
    const int heroId = userDataCharacter->id;
    for (const auto& box : statBoxes_) box->Setting(userDataCharacter);
    characterThumbnailImage->texture = CharacterRenderTextures::Instance().Thumbnail(heroId);
    titleText->SetText(TextHelper::Get("용사스탯증가", GameDataManager::GetCharacterName(heroId)));
    levelText->SetText(std::to_string(userDataCharacter->level));
}

Routine UIPanelLevelUp::RevealRoutine() {
    const Ref<RectTransform> thumbnail = RectOf(characterThumbnailImage);
    tween::Kill(thumbnail);
    thumbnail->SetAnchoredPosition({completePosition_.x, kBelowScreenY});
    SetShown(upgradeFrameTransform, false);
    for (const Ref<Graphic> graphic :
         std::initializer_list<Ref<Graphic>>{titleText, messageText, glowImage, effectImage}) {
        // A fade left from an earlier reveal would otherwise overwrite the zero set here.
        tween::Kill(graphic);
        graphic->SetAlpha(0);
    }

    tween::Fade(glowImage, 1, kGlowTime);
    tween::Fade(effectImage, 1, kGlowTime);
    symbolTransform->SetLocalScale(0);
    tween::Scale(symbolTransform, 1, kGlowTime).SetEase(Ease::OutBack);
    co_await WaitSeconds(kGlowTime);

    tween::Fade(titleText, 1, kRevealTime);
    tween::Fade(messageText, 1, kRevealTime).SetDelay(kMessageDelay);
    // Zero is a halfway stop for the hero, who moves on to completePosition_ when the first
    // upgrade is picked.
    tween::AnchoredMoveY(thumbnail, 0, kRevealTime);
    co_await WaitSeconds(kRevealTime);

    // The upgrades stay hidden for the first 1 + 0.5 = 1.5 seconds, so none can be tapped before
    // the hero has arrived.
    SetShown(upgradeFrameTransform, true);
    upgradeFrameTransform->SetLocalScale({1, 0, 1});
    tween::ScaleY(upgradeFrameTransform, 1, kRevealTime).SetEase(Ease::OutBack);
}

void UIPanelLevelUp::OnSelectedItem(Ref<UIUpgradeItem> upgradeItem) {
    auto& upgrades = userDataCharacter->levelUpgrades;
    if (selectedItem) {
        // The earlier choice is the last levelupCount entries, which holds as long as nothing else
        // is appended while the panel is open. With two levels and a list A, B, picking C gives A,
        // B, C, C; changing to D removes the two C entries and gives A, B, D, D.
        upgrades.erase(upgrades.end() - levelupCount, upgrades.end());
        selectedItem->Unselect();
    } else {
        // Runs for the first choice alone; later changes leave the hero where he is.
        tween::AnchoredMoveY(RectOf(characterThumbnailImage), completePosition_.y, kSettleTime);
    }
    selectedItem = upgradeItem;
    for (int i = 0; i < levelupCount; ++i) userDataCharacter->AddUpgradeItem(upgradeItem->upgradeKind);
    // The character's stats have to be brought up to date before the boxes are redrawn from them.
    userDataCharacter->StatUpdate();
    StatUpdate();
}

void UIPanelLevelUp::StatUpdate() {
    for (const auto& box : statBoxes_) box->Reflash();
}

void UIPanelLevelUp::CButtonClose() {
    ShowDungeon(true);
    // The hidden panel does not hold on to the hero's texture; ShowHero sets it again.
    characterThumbnailImage->texture = nullptr;
    GetObject()->SetActive(false);
    // Cleared before the call, so that the callback may open the panel for another hero and a
    // second close calls nothing.
    if (const auto onClosed = std::exchange(onClosed_, {})) onClosed();
}

}  // namespace game
