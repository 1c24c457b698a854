#pragma once

#include "game/core/engine.h"

namespace pilot {

/// Random input anywhere. It never waits for a reaction, so its inputs land in the middle of animations and requests,
/// and at times several in one frame, as after a hitch.
class Monkey : public engine::Component {
public:
    /// It plays until its object is destroyed.
    static engine::Ref<Monkey> Join(std::uint64_t seed);

    /// Taps, drags, keys and texts so far.
    int Inputs() const { return inputs_; }
    /// Lets go of the pointer, and goes.
    void Leave();

private:
    engine::Routine PlayRoutine();
    engine::Routine Fidget();
    engine::Routine Tap(engine::Vec2 point);
    engine::Routine Drag(engine::Vec2 from, engine::Vec2 to);
    void UseKeyboard();
    void UseWindow();
    /// What lies between two events: mostly nothing or a frame, by the mood that it is in.
    engine::Routine Hesitate();

    engine::Vec2 Anywhere();
    engine::Vec2 OnControl();
    engine::Vec2 OnCard();
    engine::Vec2 OnFigure();
    bool Chance(float share) { return random_.Value() < share; }
    template <class List>
    auto PickFrom(const List& list) {
        return list[random_.Range(0, static_cast<int>(std::size(list)))];
    }

    engine::Random random_;
    /// Whether it backs out of the pause menu, where it would give up every run on its first floor.
    bool keepsRun_ = false;
    float hesitation_ = 0;
    int inputs_ = 0;
};

}  // namespace pilot
