#pragma once

#include <memory>
#include <optional>

#include "engine/data/value.h"

namespace game {

/// A flow's hold on the stored run, from the start of a window to its end. While any is held, a save leaves the run
/// on the disk as it was, and the player record with it but for its settings, so that a restart plays the window again
/// from there and counts nothing twice. It is let go when released, replaced or destroyed.
class RunHold {
public:
    bool IsHeld() const { return held_ != nullptr; }
    void Release() { held_.reset(); }

private:
    friend class UserDataManager;
    struct Held {
        /// The player record that a held save writes; none leaves the disk's own.
        std::optional<engine::Value> player;
    };
    std::shared_ptr<Held> held_;
};

}  // namespace game
