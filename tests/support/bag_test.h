#pragma once

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dungeon/panels/ui_panel_navi_menu.h"
#include "game/screens/inventory/ui_inventory.h"
#include "support/popups.h"

namespace game {

/// A party that stands at a merchant's spot, for the screens that act on what it carries.
class BagTest : public WorldTest {
public:
    static constexpr int kPotion = 10, kScroll = 11, kWhetstone = 16, kSand = 17, kQuill = 18, kTent = 19;
    static constexpr int kIronSword = 101, kSabre = 103, kWand = 201;
    using Piece = std::shared_ptr<UserDataEquipItem>;

    void Arrive(Link link = Link::Offline) {
        StartRun({PlaceOf(EnumDataBattleSpotMethod::Store, {1})}, link);
        if (!Reach(State::MenuSelect)) throw Error("the party did not reach the spot");
    }

    static void Give(int itemId, int count) { User().AddItem(itemId, count, /*isCallUpdate=*/true); }
    static Piece GivePiece(int id, int level = 1, EnumDataBattleAttr attr = EnumDataBattleAttr::None) {
        const auto piece = std::make_shared<UserDataEquipItem>(User().CreateItemId(), id, level);
        piece->attr = attr;
        return User().AddEquipItem(piece, /*isCallUpdate=*/true);
    }
    static int Held(int itemId) { return User().GetItem(itemId) ? User().GetItem(itemId)->count : 0; }
    static bool Holds(const Piece& piece) { return User().GetEquipItem(piece->createId) != nullptr; }

    static void Choose(EnumDataNaviMenuKind kind) {
        for (const auto button : FindActiveComponent<UIPanelNaviMenu>()->buttons) {
            if (button->menuKind == kind) return Tap(button);
        }
        throw Error("the spot's menu does not offer " + EnumName(kind));
    }

    /// Once it can be reached, and then again before anything has had time to move.
    static void DoubleTap(Ref<Component> target) {
        Tap(target);
        pointer::Tap(pointer::ScreenPointOf(target->GetObject()));
    }

    /// Until every animation of a popup has ended.
    static void Settle() { RunFrames(60); }
};

}  // namespace game
