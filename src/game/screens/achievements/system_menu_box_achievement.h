#pragma once

#include "game/screens/widgets/system_menu_box.h"

namespace game {

/// The way to the achievement popup. It carries a mark while a reward waits to be claimed.
class SystemMenuBoxAchievement : public SystemMenuBox {
public:
    void UpdateNoticeMark();

    Ref<Object> noticeMark;
    Ref<Object> fxNew;
    FIELDS(noticeMark, fxNew)

    /// How many rewards were waiting when the game started.
    int lastCount = 0;

private:
    void OnEnable() override;
    void OnUpdate() override;

    bool isListening_ = false;
};

}  // namespace game
