#include "pilot/relay.h"

#include "pilot/observer.h"

namespace pilot {
namespace {

constexpr int kMostInputsInATurn = 2000;
constexpr int kMostFramesInATurn = 600;
/// The first may have been under way already.
constexpr int kStepsToShow = 2;

}  // namespace

Relay::Relay(std::uint64_t seed, int inputs, Observer& observer)
    : random_(seed), wantedInputs_(inputs), observer_(observer) {
    HandToMonkey();
}

void Relay::Advance() {
    if (monkey_) {
        observer_.ForgiveStall();
        if (Inputs() >= turnEnd_) HandToPlayer();
    } else if (Inputs() < wantedInputs_ && Time::FrameCount() >= turnEnd_) {
        HandToMonkey();
    }
}

bool Relay::IsOver() const {
    return player_ && Inputs() >= wantedInputs_ && observer_.steps >= stepsAtHandover_ + kStepsToShow;
}

void Relay::HandToMonkey() {
    if (player_) Destroy(std::exchange(player_, nullptr)->GetObject());
    turnEnd_ = std::min(wantedInputs_, pastInputs_ + random_.Range(1, kMostInputsInATurn));
    monkey_ = Monkey::Join(random_.Next());
}

void Relay::HandToPlayer() {
    pastInputs_ = Inputs();
    std::exchange(monkey_, nullptr)->Leave();
    turnEnd_ = Time::FrameCount() + random_.Range(1, kMostFramesInATurn);
    stepsAtHandover_ = observer_.steps;
    player_ = Player::Join(Policy::careful, random_.Next());
}

}  // namespace pilot
