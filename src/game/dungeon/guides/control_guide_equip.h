#pragma once

#include <memory>

#include "game/dungeon/guides/control_guide.h"

namespace game {

class BattleCharacter;
class UIPopup;
struct UserDataEquipItem;

/// Walks through the character screen to put a first find on a hero. The player taps the mask, and the guide operates
/// what lies under it.
class ControlGuideEquip : public ControlGuide {
protected:
    virtual bool Teaches(int itemId) const = 0;
    /// None when it suits nobody in the party.
    virtual Ref<BattleCharacter> WearerOf(int itemId) const = 0;
    virtual const char* MessageKey() const = 0;
    virtual Ref<UIPopup> ConfirmPopup() const = 0;
    virtual Ref<Button> EquipButton() const = 0;
    virtual void PressEquip() const = 0;

private:
    Routine PlayRoutine() override;
    void OnStopped() override;

    std::shared_ptr<UserDataEquipItem> PickItem() const;
    Routine EquipRoutine(std::shared_ptr<UserDataEquipItem> item);
};

class ControlGuideEquipWeapon : public ControlGuideEquip {
    bool Teaches(int itemId) const override;
    Ref<BattleCharacter> WearerOf(int itemId) const override;
    const char* MessageKey() const override { return "컨트롤가이드-무기장착캐릭터"; }
    Ref<UIPopup> ConfirmPopup() const override;
    Ref<Button> EquipButton() const override;
    void PressEquip() const override;
};

class ControlGuideEquipStone : public ControlGuideEquip {
    bool Teaches(int itemId) const override;
    Ref<BattleCharacter> WearerOf(int itemId) const override;
    const char* MessageKey() const override { return "컨트롤가이드-보른석장착캐릭터"; }
    Ref<UIPopup> ConfirmPopup() const override;
    Ref<Button> EquipButton() const override;
    void PressEquip() const override;
};

}  // namespace game
