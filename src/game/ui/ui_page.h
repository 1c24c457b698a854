#pragma once

#include <functional>

#include "game/core/engine.h"

namespace game {

/// A full-screen page on a `UIElement`. Unlike a popup, it leaves the dungeon's state alone.
class UIPage : public Component {
public:
    /// `onClosed` is called once, when this showing starts to leave.
    virtual Ref<UIPage> Show(bool isInstantOpen, std::function<void()> onClosed = {});

    /// Shows the pages' shared background behind it.
    bool useBackspace = true;
    FIELDS(useBackspace)

protected:
    void OnCreate() override;
    virtual void OnEnterStart();
    virtual void OnEnterEnd() {}
    virtual void OnExitStart();
    virtual void OnExitEnd() {}

private:
    std::function<void()> onClosed_;
};

}  // namespace game
