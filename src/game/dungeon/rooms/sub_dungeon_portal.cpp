/*
 * Opens one portal out of a list and, on a tap, asks the player whether to warp through it; Show
 * has to come first, since the tap reads the nowPortal that it sets.
 */
#include "game/dungeon/rooms/sub_dungeon_portal.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/ui/label.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/popups/ui_popup_enter_sub_dungeon.h"
#include "game/dungeon/shorthands.h"

namespace game {

REGISTER_TYPE(SubDungeonPortal, Component)

void SubDungeonPortal::Show(int portalIndex) {
    // Drawn even when the caller names a portal, so either path uses up one random number.
    const int drawn = App().GetRandom().Range(0, static_cast<int>(portals.size()));
    if (portalIndex == kNone) portalIndex = CurrentRun().dungeonSubPortalIndex = drawn;
    // Points into the list, so portals must not be resized while this is in use.
    nowPortal = &portals.at(portalIndex);

    GetObject()->SetActive(true);
    FXHelper::Play(nowPortal->fxDoor);
    nameText->SetText(TextHelper::Get(GameDataManager::GetData().gameDataDungeonSub[nowPortal->kind].name));
    GetComponent<Collider>()->SetEnabled(true);
}

void SubDungeonPortal::Hide() {
    for (const PortalData& portal : portals) {
        FXHelper::Stop(portal.fxDoor);
        portal.fxDoor->GetObject()->SetActive(false);
    }
    GetObject()->SetActive(false);
}

void SubDungeonPortal::OnPointerUp() {
    if (!DungeonManager::Instance().TakesWorldTaps()) return;
    // Off while the popup is open, so that a second tap cannot open another; only a refusal turns
    // it back on here.
    GetComponent<Collider>()->SetEnabled(false);
    const auto onAnswer = [this](bool isEnter) {
        if (isEnter) return DungeonManager::Instance().WarpToSubDungeon(nowPortal->kind);
        GetComponent<Collider>()->SetEnabled(true);
    };
    UIPopupEnterSubDungeon::Popup()->Open(nowPortal->kind, Owned(this, onAnswer));
}

}  // namespace game
