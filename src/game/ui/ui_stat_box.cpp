/*
 * Fills one label with a stat's name from the game data and another with the caller's text,
 * coloured by the caller's flag.
 */
#include "game/ui/ui_stat_box.h"

#include "engine/ui/label.h"
#include "game/gamedata/game_data_manager.h"

namespace game {

REGISTER_TYPE(UIStatBox, Component)

void UIStatBox::Setting(EnumDataStat stat, std::string value, bool isPositive) {
    statNameText->SetText(GameDataManager::GetData().gameDataStat[stat].key);
    statValueText->SetText(std::move(value));
    statValueText->color = isPositive ? colorPositive : colorNagetive;
}

}  // namespace game
