#pragma once

#include "game/player/user_data_manager.h"
#include "support/game_test.h"

namespace game {

/// A new player with a run in progress, and no scene.
class RunTest : public GameTest {
public:
    RunTest() {
        UserData().Initialize();
        UserData().EnterDungeon();
    }

    static UserDataManager& UserData() { return UserDataManager::Instance(); }
    static UserDataPlayer& Player() { return *UserData().Player; }
    static UserDataDungeon& Dungeon() { return UserData().Run(); }

    /// Adds a new piece to the run and puts it in the slot. The stats are left as they are.
    static std::shared_ptr<UserDataEquipItem> Wear(UserDataCharacter& character, int slot, int id) {
        const auto piece = UserData().AddEquipItem(id, /*isCallUpdate=*/false);
        character.SetEquipItem(slot, piece->createId);
        return piece;
    }
};

}  // namespace game
