#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// One slot for the next run: empty, or holding a chest box.
class UIChestBoxItem : public Component {
public:
    struct ItemData {
        int boxId = 0;
        Ref<Object> itemObject;
        FIELDS(boxId, itemObject)
    };

    /// Box 0 is none.
    void Setting(int id, std::function<void()> onAdd, std::function<void(int)> onRemove);
    void Setting(int id, bool showGetFx);
    void CBButtonClick();
    /// The box returns to the owned boxes, whatever paid for it.
    void CBButtonRemove();

    Ref<Object> itemFrame;
    Ref<Object> emptyFrame;
    Ref<Button> button;
    Ref<Button> removeButton;
    Ref<Label> nameText;
    std::vector<ItemData> itemList;
    Ref<Object> fxGet;
    Ref<Object> fxRemove;
    FIELDS(itemFrame, emptyFrame, button, removeButton, nameText, itemList, fxGet, fxRemove)

    int boxId = 0;

private:
    void RemoveOnServer(int id);
    void RemoveOffline(int id);
    void ShowRemoved(int id);

    std::function<void()> onAdd_;
    std::function<void(int)> onRemove_;
};

}  // namespace game
