/*
 * Counts updates and, when an interval is full, writes the count in a colour that rates it.
 */
#include "game/core/frame_count.h"

#include "engine/ui/label.h"

namespace game {
namespace {

constexpr int kLeastPlayableFrames = 30;
constexpr int kMostChoppyFrames = 50;

// 29 gives red, 30 and 50 give yellow, 51 gives green.
Color ColorFor(int frames) {
    if (frames < kLeastPlayableFrames) return Color::Hex(0xFF0000);
    return frames <= kMostChoppyFrames ? Color::Hex(0xFFFF00) : Color::Hex(0x00FF00);
}

}  // namespace

REGISTER_TYPE(FrameCount, Component, SetActive)

void FrameCount::SetActive(bool active) {
    text->GetObject()->SetActive(active);
}

void FrameCount::OnUpdate() {
    constexpr double kRounding = 1e-5;
    ++frames;
    secondsCounted_ += Time::UnscaledDelta();
    if (secondsCounted_ + kRounding < UpdateInterval) return;
    // Subtracting keeps the overshoot: 1.01 seconds leave 0.01 for the next interval.
    secondsCounted_ -= UpdateInterval;
    UpdateFPS();
}

void FrameCount::UpdateFPS() {
    text->color = ColorFor(frames);
    text->SetText(std::to_string(frames) + " FPS");
    frames = 0;
}

}  // namespace game
