/*
 * Alternates between a monkey and a careful player until the wanted inputs are spent. Advance ends
 * the monkey's turn by inputs and the player's by frames or by a new sight. The last turn is the
 * player's, and IsOver waits for its steps.
 */
#include "pilot/relay.h"

#include "pilot/observer.h"

namespace pilot {
namespace {

constexpr int kInputsInATurn[] = {30, 300, 1000, 3000};
constexpr int kMostFramesInATurn = 1500;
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
    } else if (Inputs() < wantedInputs_ && (Time::FrameCount() >= turnEnd_ || HasSeenSomethingNew())) {
        HandToMonkey();
    }
}

bool Relay::IsOver() const {
    return player_ && Inputs() >= wantedInputs_ && observer_.steps >= stepsAtHandover_ + kStepsToShow;
}

bool Relay::HasSeenSomethingNew() const {
    return Sights() > sightsAtHandover_;
}

std::size_t Relay::Sights() const {
    return observer_.states.size() + observer_.popups.size();
}

void Relay::HandToMonkey() {
    if (player_) Destroy(std::exchange(player_, nullptr)->GetObject());
    const int most = kInputsInATurn[random_.Range(0, static_cast<int>(std::size(kInputsInATurn)))];
    // With 1000 inputs wanted, 950 spent and 200 drawn, the turn ends at 1000.
    turnEnd_ = std::min(wantedInputs_, pastInputs_ + random_.Range(1, most));
    monkey_ = Monkey::Join(random_.Next());
}

void Relay::HandToPlayer() {
    // Must come before the exchange: Inputs() adds the monkey's count, which is lost once monkey_
    // is null.
    pastInputs_ = Inputs();
    std::exchange(monkey_, nullptr)->Leave();
    turnEnd_ = Time::FrameCount() + random_.Range(1, kMostFramesInATurn);
    sightsAtHandover_ = Sights();
    stepsAtHandover_ = observer_.steps;
    player_ = Player::Join(Policy::careful, random_.Next());
}

}  // namespace pilot
