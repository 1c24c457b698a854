#pragma once

#include <functional>
#include <memory>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace game {

class UIBar;
struct GameDataStat;
struct UserDataCharacter;

/// One stat of a hero, as a line of text and a bar.
class UICharacterStatBox : public Component {
public:
    virtual void Setting(std::shared_ptr<UserDataCharacter> characterData);
    virtual void Reflash();

    EnumDataStat stat = EnumDataStat::Hp;
    Ref<Label> viewText;
    Ref<UIBar> bar;
    /// Also shows how far the stat has changed since `Setting`.
    bool useOriginalValueDiff = false;
    FIELDS(stat, viewText, bar, useOriginalValueDiff)

    std::shared_ptr<UserDataCharacter> characterData;
    const GameDataStat* statGameData = nullptr;
    int originalValue = 0;
};

class UICharacterStatBoxAP : public UICharacterStatBox {
public:
    void Setting(std::shared_ptr<UserDataCharacter> characterData) override;
    void Reflash() override;
};

class UICharacterStatBoxHP : public UICharacterStatBox {
public:
    void Reflash() override;

    Ref<UIBar> nowHpBar;
    FIELDS(nowHpBar)
};

/// A stat as it would be after a change of gear.
class UICharacterStatBoxDiff : public Component {
public:
    virtual void Setting(const UserDataCharacter& characterData, const UserDataCharacter& newCharacterData);

    EnumDataStat stat = EnumDataStat::Hp;
    Ref<Label> viewText;
    Ref<UIBar> bar;
    Ref<UIBar> newBar;
    FIELDS(stat, viewText, bar, newBar)
};

/// How often a hero has made one of the level-up choices.
class UICharacterUpgradeBox : public Component {
public:
    void Setting(const UserDataCharacter& userDataCharacter);

    EnumDataCharacterUpgradeKind upgradeKind = EnumDataCharacterUpgradeKind::Stat;
    Ref<Label> statusText;
    FIELDS(upgradeKind, statusText)
};

}  // namespace game
