#pragma once

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace engine {
class Label;
class ParticleSystem;
}  // namespace engine

namespace game {

/// The way into a sub-dungeon, which opens after some battles and closes when the party moves on.
class SubDungeonPortal : public Component {
public:
    static constexpr int kNone = -1;

    struct PortalData {
        EnumDataDungeonKind kind = EnumDataDungeonKind::Forest;
        Ref<ParticleSystem> fxDoor;
        FIELDS(kind, fxDoor)
    };

    /// With `kNone` it picks a portal and notes it in the run.
    void Show(int portalIndex);
    void Hide();

    std::vector<PortalData> portals;
    Ref<Label> nameText;
    FIELDS(portals, nameText)

    const PortalData* nowPortal = nullptr;

private:
    void OnPointerUp() override;
};

}  // namespace game
