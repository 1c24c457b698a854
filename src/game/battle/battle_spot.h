#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/cinematic_cut.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"
#include "game/player/player_enums.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BattleCharacter;
class SearchSpot;
struct GameDataBattleSpot;
struct UserDataBattleSpot;
struct UserDataCharacter;

/// Marks where a team stands, for whoever lays out a room.
class BattleSpotTeamPosition : public Component {};

/// The merchant's stall.
class StoreHouse : public Component {
public:
    void Show();
    void Hide();

    Ref<Object> houseObject;
    Ref<ParticleSystem> fxHide;
    FIELDS(houseObject, fxHide)
};

/// One stop of a room. The party stands on it, facing its forward; enemies and chests stand in a row ahead.
class BattleSpot : public Component {
public:
    using Characters = std::vector<Ref<BattleCharacter>>;
    /// Hears of every death that leaves a side with nobody alive: (isSuccess, withCinematicSlow).
    using ClearedCallback = std::function<void(bool, bool)>;

    struct WidthDistance {
        BattleTeam team = BattleTeam::My;
        float distance = 0;
        FIELDS(team, distance)
    };

    /// Binds the spot's row and empties it, building nothing.
    void BaseSetting(ClearedCallback onCleared);
    /// Builds a new stop's occupants, or those of a saved one.
    void Init(ClearedCallback onCleared);
    void Load(ClearedCallback onCleared);
    Ref<BattleCharacter> AddEnemy(int id, int line, int level, EnumDataBattleAttr attr, float bodyScale, int dropId,
                                  bool isAddDungeonCharacter);
    /// Lines a team up. With `onGetPositions` it only reports the places.
    void Reposition(BattleTeam team, bool useRotation,
                    const std::function<void(const std::vector<Vec3>&)>& onGetPositions = {});
    /// The party stands in its places at once, or with `onMoveEnd` walks there.
    void RegisterCharacters(const Characters& party, std::function<void(Ref<BattleCharacter>)> onMoveEnd = {});

    /// Orders everyone by speed and readies them for battle.
    void Ready();
    void TimeUpdate(float dt);
    void Clear();
    /// The party leaves: the enemies go out of the run and back to the pool.
    void End();
    int GetLiveCharacterCount(BattleTeam team) const;
    void OnDead(Ref<BattleCharacter> chr, bool isSelfDead);

    bool IsBossBattle() const;
    std::string GetBGMMove();
    std::string GetBGMBattle();
    std::string GetBGMPlace();
    /// Rolls whether a portal opens.
    bool HasSubDungeon() const;
    /// 0 for none.
    int GetStoryId(EnumDataStoryTimming timming) const;

    /// False when there is no cut to play; `onEnd` has then been called already.
    bool PlayCinematicCut(CinematicCut::Timing timing, std::function<void()> onEnd);
    void CancelCinematicCut();
    void ShowCharacters(bool isShowDisplay);
    void HideCharacters();
    void HideStoreObject();
    void OnMoveNextSpot();
    /// Drops the spot onto the ground.
    void SetYPosition();

    int spotId = 0;
    Vec3 characterCameraOffset{0, 4.34f, -10};
    float enemyDistance = 5;
    /// The step to the front line.
    float lineDistance = 1;
    /// Between neighbours of a team. The enemies' comes from the spot's row.
    std::vector<WidthDistance> widthDistances{{BattleTeam::My, 1.6f}, {BattleTeam::Enemy, 1.6f}};
    std::vector<Ref<BattleSpot>> linkedBattleSpots;
    Ref<Transform> rootSearchSpots;
    Ref<StoreHouse> storeHouse;
    std::vector<Ref<CinematicCut>> cinematicCuts;
    FIELDS(spotId, characterCameraOffset, enemyDistance, lineDistance, widthDistances, linkedBattleSpots,
           rootSearchSpots, storeHouse, cinematicCuts)

    /// Null for a spot that is only passed through.
    std::shared_ptr<UserDataBattleSpot> spotUserData;
    const GameDataBattleSpot* spotGameData = nullptr;
    /// The enemies, then the party; by speed once the battle has begun.
    Characters characters;
    std::vector<Ref<SearchSpot>> searchSpots;

private:
    void InitBattleSpot();
    void InitChestBox();
    void InitStoreSpot();
    void LoadBattleSpot();
    void LoadChestBox();
    Characters RebuildSavedEnemies();
    Ref<BattleCharacter> SpawnEnemy(std::shared_ptr<UserDataCharacter> record);
    void Admit(Ref<BattleCharacter> character);
    float SpacingOf(BattleTeam team) const;
    const GameDataBattleSpot& Row();

    ClearedCallback onCleared_;
};

}  // namespace game
