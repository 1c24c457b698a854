#pragma once

#include <string>
#include <vector>

#include "game/dungeon/dungeon_manager.h"

namespace game {

/// The card bench: drops a party, with decks of the cards under test and plenty of AP, straight into a battle.
class CardGeneratorManager : public DungeonManager {
public:
    struct GeneratorData {
        /// Throws for anything but integers.
        std::vector<int> CardIds() const;

        int characterId = 0;
        /// Separated by commas.
        std::string cardIds;
        FIELDS(characterId, cardIds)
    };

    void Validate() override;

    std::vector<GeneratorData> generatorDatas;
    /// The row of `GameDataBattleSpot` that supplies the foes.
    int spotId = 1;
    FIELDS(generatorDatas, spotId)

private:
    Routine Start() override;
    Routine BuildFieldRoutine();
    void Enlist(const GeneratorData& data);
    void OnDecided(bool isSuccess, bool withCinematicSlow);
    Routine OfferRematchRoutine(bool isSuccess);
};

}  // namespace game
