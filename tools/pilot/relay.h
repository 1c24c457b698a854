#pragma once

#include "pilot/monkey.h"
#include "pilot/player.h"

namespace pilot {

class Observer;

/// The monkey and the careful player by turns, so that the monkey is carried to places that it would never reach alone.
/// When the monkey has spent its inputs, the careful player has to get on from wherever it was left.
class Relay {
public:
    Relay(std::uint64_t seed, int inputs, Observer& observer);

    /// After every frame.
    void Advance();
    /// True once the careful player has, after the last input, played a spot from end to end.
    bool IsOver() const;
    int Inputs() const { return pastInputs_ + (monkey_ ? monkey_->Inputs() : 0); }

private:
    /// A state or a popup that the monkey has not been let loose on yet.
    bool HasSeenSomethingNew() const;
    std::size_t Sights() const;
    void HandToMonkey();
    void HandToPlayer();

    Random random_;
    int wantedInputs_;
    Observer& observer_;
    Ref<Monkey> monkey_;
    Ref<Player> player_;
    int pastInputs_ = 0;
    /// In the monkey's turn a count of inputs, and in the player's a frame.
    std::int64_t turnEnd_ = 0;
    std::size_t sightsAtHandover_ = 0;
    int stepsAtHandover_ = 0;
};

}  // namespace pilot
