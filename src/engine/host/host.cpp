/*
 * Opens the window, builds the application and drives its loop until it quits. Each pass hands
 * over the waiting SDL events and then runs one frame, during which the application's audio and
 * draw phases call back into the host. Window, application and host are created in that order and
 * so destroyed in reverse, which keeps the GL context alive until the renderer is gone.
 */
#include "engine/host/host.h"

#include "engine/audio/audio.h"
#include "engine/audio/speaker.h"
#include "engine/base/log.h"
#include "engine/host/window.h"
#include "engine/host/window_input.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/input.h"
#include "engine/scene/scenes.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<float>;

class Host {
public:
    Host(Window& window, Application& application) : window_(window), application_(application) {
        application_.SetScreenSize(window_.PixelSize());
        application_.AddSystem(Phase::Audio, [this] { speaker_.Update(Audio::Voices()); });
        application_.AddSystem(Phase::Draw, [this] { Draw(); });
    }

    void Run() {
        while (!application_.IsQuitting()) {
            // While minimised, `NextEvent` waits instead of polling, so this loop keeps going and
            // frames stop until the window is back or the application quits.
            SDL_Event event;
            while (!application_.IsQuitting() && NextEvent(event)) Handle(event);
            if (!application_.IsQuitting()) RunFrame();
        }
    }

private:
    /// A minimised game sleeps until something happens to its window.
    bool NextEvent(SDL_Event& event) const { return minimised_ ? SDL_WaitEvent(&event) : SDL_PollEvent(&event); }

    void Handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            if (!application_.Close()) SetMinimised(true);
        } else if (event.type != SDL_WINDOWEVENT) {
            FeedInput(event, window_, application_.GetInput());
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            SetMinimised(true);
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                   event.window.event == SDL_WINDOWEVENT_SHOWN) {
            SetMinimised(false);
        }
    }

    void SetMinimised(bool minimised) {
        // Several window events can report the same change, such as shown and then restored. Only
        // the first one has an effect.
        if (std::exchange(minimised_, minimised) == minimised) return;
        application_.SetPaused(minimised);
        speaker_.SetPaused(minimised);
        // The time spent minimised must not count as part of the next frame.
        lastFrame_ = Clock::now();
    }

    void RunFrame() {
        const Clock::time_point now = Clock::now();
        application_.SetScreenSize(window_.PixelSize());
        // `lastFrame_` is replaced as it is read, so the application gets the seconds between two
        // frame starts: about 0.017 at 60 frames a second.
        application_.RunFrame(Seconds(now - std::exchange(lastFrame_, now)).count());
        FollowSettings();
        WaitForNextFrame();
    }

    void Draw() {
        // The loading sign stays until there is a scene to show.
        if (application_.GetScenes().Loaded().empty() && !hasDrawn_) return;
        // From now on frames are drawn even when no scene is loaded.
        hasDrawn_ = true;
        renderer_.Draw({.width = Screen::Get().Width(), .height = Screen::Get().Height()});
        window_.Present();
    }

    void FollowSettings() const {
        const Screen& screen = Screen::Get();
        SDL_ShowCursor(screen.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        screen.keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        const bool wantsText = application_.GetInput().wantsText;
        // SDL is asked for its present state, so text input is started or stopped only when the
        // wish differs from it.
        if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
    }

    /// Frames keep a steady beat, but a late one is not made up for.
    void WaitForNextFrame() {
        const int rate = Screen::Get().targetFrameRate;
        // Zero or less means no waiting here; the swap in `Window::Present` may still hold the
        // frame back.
        if (rate <= 0) return;
        // At a rate of 50 the beat is 20 ms. If the last target was 100 ms and it is now 105, the
        // next is 120. If it is already 130, the target becomes 130: there is no wait, and the
        // beat goes on from there.
        nextFrame_ = std::max(nextFrame_ + std::chrono::nanoseconds(std::chrono::seconds(1)) / rate, Clock::now());
        std::this_thread::sleep_until(nextFrame_);
    }

    Window& window_;
    Application& application_;
    Renderer renderer_;
    Speaker speaker_;
    Clock::time_point lastFrame_ = Clock::now();
    Clock::time_point nextFrame_ = Clock::now();
    bool minimised_ = false;
    bool hasDrawn_ = false;
};

}  // namespace

// The try covers the whole body, so host, application and window are already destroyed when the
// error is logged.
int RunInWindow(const std::string& title, ApplicationOptions options, const std::function<void()>& start) try {
    Window window(title, options.screenSize, options.leastScreenSize);
    window.ShowLoadingSign();
    // Empties `options`, so the window has to take its sizes first.
    Application application(std::move(options));
    Host host(window, application);
    start();
    host.Run();
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    LogError(title + " cannot run: " + error.what());
    return EXIT_FAILURE;
}

}  // namespace engine
