#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/engine.h"

namespace engine {
class GraphRunner;
}

namespace game {

class BattleCharacter;
struct AttackInfo;
struct GameDataCard;

/// What may be asked of a card's effect while it lasts.
class ICardAbility {
public:
    virtual bool Equal(std::int64_t createId, int skillId) const = 0;
    virtual bool Equal(const std::string& tag, int skillId) const = 0;
    virtual void DeleteAbility(Ref<BattleCharacter> owner) = 0;
    virtual void Overlap() = 0;
    virtual void TimeUpdate() = 0;
    virtual float AttackSpeed() const = 0;
    virtual float IgnoreStatus(int statusId) const = 0;
    virtual void StatUpdate() = 0;
    virtual void ActionStart() = 0;
    virtual void ActionEnd() = 0;
    virtual bool Attacking(AttackInfo& attackInfo, std::function<void()> onEnd) = 0;
    virtual bool Attacked(Ref<BattleCharacter> attacker, std::function<void()> onEnd) = 0;
    virtual bool Updating() = 0;
    virtual const std::vector<Ref<BattleCharacter>>* GetTargets() const = 0;

protected:
    ~ICardAbility() = default;
};

/// One use of a card. It binds the graph on its object to the card's user and target, and reports when the graph has
/// run `PMCAFinish`. What the card does is all in that graph; docs/cards.md tells how to write one.
class CardFSM : public Component, public ICardAbility {
public:
    using Characters = std::vector<Ref<BattleCharacter>>;
    using EndCallback = std::function<void(Ref<CardFSM>)>;

    /// Leaves the graph stopped, at the owner's place.
    void Init(Ref<BattleCharacter> owner, Ref<Transform> muzzle, Ref<Object> arrowObject, const GameDataCard* cardDP);
    void Init(Ref<BattleCharacter> owner, Ref<Transform> muzzle, Ref<Object> arrowObject, const GameDataCard* cardDP,
              float customPower, Characters customTargets);
    void SettingCustomPower(float customPower, Characters customTargets);
    /// `target` is empty for a card that is not aimed. The graph starts after the caller has returned.
    virtual void Run(Ref<BattleCharacter> target, EndCallback onEnd);
    /// Stops the graph and calls `onEnd`, once for each `Run`.
    virtual void Finish();

    /// What the graph has spawned and means to remove itself. Should the card be cut short, these go with it.
    void Hold(Ref<Object> prop) { props_.push_back(prop); }
    void Release(Ref<Object> prop) { std::erase(props_, prop); }

    int ID() const;
    Ref<BattleCharacter> Owner() const { return owner; }
    const GameDataCard* CardDP() const { return cardDP; }
    Ref<GraphRunner> VisualScript() const { return visualScript; }

    bool Equal(std::int64_t otherCreateId, int skillId) const override;
    bool Equal(const std::string& tag, int skillId) const override;
    void DeleteAbility(Ref<BattleCharacter>) override {}
    void Overlap() override {}
    void TimeUpdate() override {}
    float AttackSpeed() const override { return 1; }
    float IgnoreStatus(int) const override { return 0; }
    void StatUpdate() override {}
    void ActionStart() override {}
    void ActionEnd() override {}
    bool Attacking(AttackInfo&, std::function<void()>) override { return false; }
    bool Attacked(Ref<BattleCharacter>, std::function<void()>) override { return false; }
    bool Updating() override { return false; }
    const Characters* GetTargets() const override { return nullptr; }

    Ref<BattleCharacter> owner;
    Ref<Transform> muzzle;
    const GameDataCard* cardDP = nullptr;
    std::int64_t createId = 0;
    std::string keyTag;
    bool IsCustomPowerMode = false;
    float CustomPowerValue = 0;
    Characters CustomTargets;

protected:
    virtual void OnInit() {}

private:
    void OnDisable() override;

    EndCallback onEnd;
    Ref<GraphRunner> visualScript;
    std::vector<Ref<Object>> props_;
};

}  // namespace game
