/*
 * Rolls what a hero finds at a spot, taking the first drop of its row that both applies and wins
 * its roll, and sets the spot on the ground with a ray.
 */
#include "game/dungeon/rooms/search_spot.h"

#include <algorithm>

#include "engine/physics/raycast.h"
#include "game/battle/formula_character.h"
#include "game/gamedata/game_data_manager.h"

namespace game {
namespace {

constexpr float kProbeHeight = 10;

// A zero id or an empty list sets no limit. The hours run up to but not including the second, so
// {6, 18} takes 6 to 17.
bool Applies(const GameDataSearchDrop& drop, int characterId, int hour, WeatherCategory weather) {
    return (!drop.characterId || drop.characterId == characterId) &&
           (drop.hour.empty() || (hour >= drop.hour.at(0) && hour < drop.hour.at(1))) &&
           (drop.weather.empty() || std::ranges::count(drop.weather, weather) > 0);
}

}  // namespace

REGISTER_TYPE(SearchSpot, Component)

std::shared_ptr<UserDataEquipItem> SearchSpot::GetItem(int characterId, int hour, WeatherCategory weather) const {
    const DataContainers& data = GameDataManager::GetData();
    for (const int dropId : data.gameDataSearchSpot[id].dropIds) {
        const GameDataSearchDrop& drop = data.gameDataSearchDrop[dropId];
        // A later drop gets its turn only when the earlier ones fail, so the order of dropIds
        // changes the odds.
        if (Applies(drop, characterId, hour, weather) && App().GetRandom().Value() < drop.rate) {
            return FormulaCharacter::GetDropEquipItem(drop.dropId);
        }
    }
    return nullptr;
}

void SearchSpot::SetYPosition() {
    // Starting 10 units up lets a spot sunk below the surface still find it; without a hit it
    // stays put.
    const Ray down{GetTransform()->Position() + Vec3::Up() * kProbeHeight, Vec3::Down()};
    if (const auto hit = Raycast(down)) GetTransform()->SetPosition(hit->point);
}

}  // namespace game
