#pragma once

#include "game/core/engine.h"

namespace game {

class UIImageGroup;
class UINumber;

/// The title room's way to the chest-box slots, with the number of boxes owned.
class UIChestBoxButton : public Component {
public:
    /// Hides it; the next `Show` makes an entrance.
    void Init();
    void Show();
    void CBButtonClick();
    void OnUpdateHasCount(int count);

    Ref<Transform> box;
    Ref<Object> fxShow;
    Ref<UIImageGroup> boxImageGroup;
    Ref<UINumber> hasNumber;
    FIELDS(box, fxShow, boxImageGroup, hasNumber)

    bool isFirstShown = false;

private:
    void OnCreate() override;
};

}  // namespace game
