#include "engine/ui/control.h"
#include "pilot/hand.h"
#include "pilot/player.h"

namespace pilot {
namespace {

constexpr const char* kTexts[] = {"7",        "-3",   "abc",      "999999999999999999999999999999",
                                  "1,000",    "용사", "🙂",       "{0}{1",
                                  "<color=#", " ",    "\xFF\xC0", "True'None"};

/// Any control of the interface that is switched on, whether it can be reached or not.
std::vector<Ref<Control>> ShownControls() {
    std::vector<Ref<Control>> controls;
    for (const Ref<Object> root : RootObjects()) {
        if (root->IsActiveSelf())
            std::ranges::copy(root->GetComponentsInChildren<Control>(), std::back_inserter(controls));
    }
    return controls;
}

}  // namespace

// It never waits for a reaction, so its next input lands in the middle of animations and requests.
Routine Player::Fidget() {
    const auto anywhere = [this] { return Scale(App().ScreenSize(), {random_.Value(), random_.Value()}); };
    const int roll = random_.Range(0, 100);
    if (roll < 40) {
        const std::vector<Ref<Control>> controls = ShownControls();
        const auto point = controls.empty() ? std::nullopt : hand::PointOn(PickFrom(controls)->GetObject());
        for (int taps = random_.Range(1, 3); taps > 0; --taps) co_await hand::Jab(point.value_or(anywhere()));
    } else if (roll < 65) {
        co_await hand::Jab(anywhere());
    } else if (roll < 92) {
        // Mostly from where the cards are.
        const Vec2 from = roll < 85 ? Scale(App().ScreenSize(), {random_.Range(0.3f, 0.7f), 0.1f}) : anywhere();
        co_await hand::Drag(from, anywhere());
    } else if (roll < 97) {
        co_await hand::Back();
    } else {
        co_await hand::Type(PickFrom(kTexts));
    }
}

}  // namespace pilot
