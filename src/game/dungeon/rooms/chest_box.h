#pragma once

#include "game/core/engine.h"

namespace game {

struct GameDataChestBox;

/// What makes a character of the enemy side a chest.
class ChestBox : public Component {
public:
    void Setting(int boxId);
    bool IsNeedKey() const;
    int NeedKeyId() const;

    void Open(std::function<void()> onCompleted) { StartRoutine(OpenRoutine(std::move(onCompleted))); }
    /// Ends with the contents on the ground and the chest gone.
    Routine OpenRoutine(std::function<void()> onCompleted);

    const GameDataChestBox* gameData = nullptr;
    bool IsOpened = false;
};

}  // namespace game
