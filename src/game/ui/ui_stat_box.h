#pragma once

#include <string>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace game {

/// A stat's short name beside a value, coloured by whether the value is good news.
class UIStatBox : public Component {
public:
    void Setting(EnumDataStat stat, std::string value, bool isPositive = true);

    Ref<Label> statNameText;
    Ref<Label> statValueText;
    Color colorPositive;
    Color colorNagetive;
    FIELDS(statNameText, statValueText, colorPositive, colorNagetive)
};

}  // namespace game
