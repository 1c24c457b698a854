#pragma once

#include <vector>

#include "game/gamedata/enum_data.h"
#include "game/screens/achievements/achievement.h"

// The nine kinds. An achievement's template in /assets/achievements says which one it is.

namespace game {

/// Measures a collection that the player record keeps anyway, and announces only its completion.
class CollectionAchievement : public Achievement {
protected:
    virtual int CountCollected() const = 0;
    /// Takes the present count without judging it, and judges it anew at each of these events.
    template <class... Parameters>
    void CountOn(Event<Parameters...>& event) {
        Recount();
        event.Subscribe(this, [this](Parameters...) { OnCollected(); });
    }

private:
    void Recount();
    void OnCollected();
};

class AchievementGetCard : public CollectionAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

private:
    int CountCollected() const override;
};

class AchievementMissionClear : public CollectionAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

private:
    int CountCollected() const override;
};

/// Every weapon, or every relic stone, that can be found.
class AchievementGetEquipItem : public CollectionAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

private:
    int CountCollected() const override;
};

class AchievementEquipUpgrade : public Achievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;
};

/// Counts the battles that are won in a certain way, at the kill that ends each.
class WinAchievement : public Achievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

private:
    virtual bool WinCounts() const = 0;
    void OnKillEnemy();
};

/// One hero makes every kill.
class AchievementAce : public WinAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

    int targetCharacterId = 0;

private:
    bool WinCounts() const override;
};

/// Every hero's weapon has one option.
class AchievementEquipOptionWin : public WinAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

    int equipOptionId = 0;

private:
    bool WinCounts() const override;
};

/// Every hero is of one attribute.
class AchievementEquipAttrWin : public WinAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

    EnumDataBattleAttr equipAttr = EnumDataBattleAttr::None;

private:
    bool WinCounts() const override;
};

/// Every hero is at full HP.
class AchievementPerfectWin : public WinAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

private:
    bool WinCounts() const override;
};

/// The party wears `characterCount` of the listed pieces, whoever wears them.
class AchievementEquipItemPlayWin : public WinAchievement {
public:
    void Setting(std::shared_ptr<UserDataAchievement> record) override;

    int characterCount = 0;
    std::vector<int> needEquipItemIds;

private:
    bool WinCounts() const override;
};

}  // namespace game
