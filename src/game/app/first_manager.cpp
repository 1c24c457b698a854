/*
 * Plays the logo as a chain of routines: enter, linger, leave. While the logo lingers, the title
 * scene loads and the sign-in service is checked, and the logo leaves only when the title is ready
 * and the check has ended or run out of time.
 */
#include "game/app/first_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/render/screen.h"
#include "engine/scene/input.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/app/boot.h"
#include "game/app/start_up.h"

namespace game {
namespace {

constexpr int kFrameRate = 60;
constexpr float kBeat = 0.6f;
constexpr float kLingerTime = 1.2f;
constexpr float kOffScreen = 1000;
/// How long after the logo's own wait the sign-in service may still take to answer.
constexpr double kServicePatience = 5;

}  // namespace

REGISTER_TYPE(FirstManager, Component)

void FirstManager::OnStart() {
    Screen::Get().targetFrameRate = kFrameRate;
    Screen::Get().keepAwake = true;
    // The logo waits above the screen, because its entry begins half a beat after the
    // background's.
    RectOf(logoImage)->SetAnchoredPosition({0, kOffScreen});
    StartRoutine(LogoRoutine());
}

Routine FirstManager::LogoRoutine() {
    co_await EnterRoutine();

    const RoutineHandle serviceCheck = StartRoutine(CheckSignInServiceRoutine());
    const auto title = App().GetScenes().Load(kTitleScene);
    // Without this the title could take over as soon as it had loaded, cutting the logo short.
    title->allowActivation = false;
    co_await LingerRoutine();

    // Counted from the end of the linger, so time spent waiting for the title uses up the same 5
    // seconds. The title's own loading has no limit.
    const double deadline = Time::UnscaledElapsed() + kServicePatience;
    co_await WaitUntil([&] { return title->progress >= SceneOperation::kReady || title->isDone; });
    co_await WaitUntil([&] { return !serviceCheck.IsRunning() || Time::UnscaledElapsed() > deadline; });

    co_await LeaveRoutine();
    title->allowActivation = true;
}

Routine FirstManager::EnterRoutine() {
    tween::Tint(backgroundImage, Color::White(), kBeat);
    // The logo starts 0.3 seconds into the background's 0.6, so the whole entry takes 0.9.
    co_await WaitSeconds(kBeat / 2);

    tween::AnchoredMoveY(RectOf(logoImage), 0, kBeat).SetEase(Ease::OutBack);
    logoImage->color = Color::White().WithAlpha(0);
    tween::Fade(logoImage, 1, kBeat);
    showLogoAudio->Play();
    co_await WaitSeconds(kBeat);
}

Routine FirstManager::LingerRoutine() {
    const double end = Time::Elapsed() + kLingerTime;
    // Lets the current frame pass, so a press made in it does not skip the wait.
    co_await NextFrame();
    co_await WaitUntil([end] { return Time::Elapsed() >= end || App().GetInput().WasPointerPressed(); });
}

Routine FirstManager::LeaveRoutine() {
    tween::AnchoredMoveY(RectOf(logoImage), -kOffScreen, kBeat / 2).SetEase(Ease::OutSine);
    co_await WaitSeconds(kBeat / 2);
    tween::Tint(backgroundImage, Color::Black(), kBeat);
    co_await WaitSeconds(kBeat);
}

}  // namespace game
