#pragma once

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace engine {
class Light;
class ParticleSystem;
}  // namespace engine

namespace game {

class BattleSpot;
struct UserDataBattleSpot;

/// The exit of a room. It takes a tap only after a flow has opened it for one.
class RoomDoor : public Component {
public:
    void Init();
    void Open(bool enableTouchCollider, bool playSound);

    Ref<Transform> transformLeft;
    Ref<Transform> transformRight;
    Ref<ParticleSystem> fxPortal;
    Ref<Object> textObject;
    FIELDS(transformLeft, transformRight, fxPortal, textObject)

private:
    void OnPointerUp() override;
    void SetTappable(bool tappable);
};

/// The first root of every room scene.
class RoomContainer : public Component {
public:
    static constexpr int kStartSpotId = 10001;

    /// Shuts the door, hands the record to the spot after the start, and returns the start.
    Ref<BattleSpot> Setting(std::shared_ptr<UserDataBattleSpot> spotUserData);

    void Validate() override;

    Ref<BattleSpot> startBattleSpot;
    EnumDataBattleSpotMethod method = EnumDataBattleSpotMethod::Battle;
    int roomId = 0;
    /// Where a portal opens; none in a room that never has one.
    Ref<Transform> subDungeonPortal;
    /// Follows the colour and strength of the world's light.
    Ref<Light> roomLight;
    std::vector<Ref<Object>> combineObjects;
    EnumDataDungeonKind dungeonKind = EnumDataDungeonKind::Forest;
    FIELDS(startBattleSpot, method, roomId, subDungeonPortal, roomLight, combineObjects, dungeonKind)

    Ref<RoomDoor> door;
};

/// Switches its light off when the player chooses the lowest quality.
class LightControl : public Component {
private:
    void OnCreate() override;
};

}  // namespace game
