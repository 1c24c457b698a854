#pragma once

#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace game {

struct UserDataEquipItem;

/// A place in a room where one hero looks for equipment or a relic stone.
class SearchSpot : public Component {
public:
    /// One find at most; null for none.
    std::shared_ptr<UserDataEquipItem> GetItem(int characterId, int hour, WeatherCategory weather) const;
    /// Drops the point onto the ground.
    void SetYPosition();

    /// Its `GameDataSearchSpot` row.
    int id = 0;
    FIELDS(id)
};

}  // namespace game
