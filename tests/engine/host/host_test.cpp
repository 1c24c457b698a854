/*
 * Opens real windows through RunInWindow, with SDL's offscreen or dummy drivers, and checks what
 * the host passes on to the application. Each test hands over a start function that creates a
 * component; this component acts in its OnUpdate and writes through a pointer into a local of the
 * test. Those locals are read after RunInWindow has returned, so they must outlive the run. A run
 * ends when a component calls Quit or SDL_QUIT arrives, and the exit code tells whether the game
 * could start.
 */
#include "engine/host/host.h"

#include "engine/scene/input.h"
#include "engine/scene/object.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <deque>

namespace engine {
namespace {

using testing::ElementsAre;

/// Sends the window one event a frame, and writes down what reaches the application.
class Script : public Component {
public:
    std::deque<SDL_Event> events;
    std::vector<std::string>* heard = nullptr;

private:
    // Input is read before the next event is sent, so an event pushed in one frame is heard in a
    // later one.
    void OnUpdate() override {
        const Input& input = App().GetInput();
        const Vec2 pointer = input.PointerPosition();
        if (input.WasPointerPressed()) heard->push_back(fmt::format("press {} {}", pointer.x, pointer.y));
        if (input.WasKeyPressed(Key::Back)) heard->push_back("back");
        // Frames may still run after the last event was sent, and front() on an empty deque is
        // undefined.
        if (events.empty()) return;
        Send();
        // No frame runs while the window is minimised, so what ends that must be on its way already.
        if (minimised_) Send();
    }

    void OnPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }

    void Send() {
        SDL_Event& event = events.front();
        minimised_ = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED;
        // SDL copies the event into its queue, so the entry may be popped right afterwards. The
        // minimised_ flag has to be taken from it before that.
        SDL_PushEvent(&event);
        events.pop_front();
    }

    bool minimised_ = false;
};

int RunOn(const char* videoDriver, const std::function<void()>& start) {
    // SDL reads the driver names when it starts up, so both must be set before RunInWindow.
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RunInWindow("Test", {.screenSize = {640, 360}}, start);
}

TEST(HostTest, TheWindowFeedsInputAndPausesOnMinimisingAndClosing) {
    std::vector<std::string> heard;
    const int exitCode = RunOn("offscreen", [&] {
        const Ref<Script> script = Object::Create("Script")->AddComponent<Script>();
        script->heard = &heard;
        script->events = {
            {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT}},
            {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 0}},
            {.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}},
            {.key = {.type = SDL_KEYDOWN, .repeat = 1, .keysym = {.sym = SDLK_ESCAPE}}},
            {.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}},
            {.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}},
            {.type = SDL_QUIT},
        };
    });
    EXPECT_EQ(exitCode, 0);
    // The right button and the repeated key leave no entry. SDL counts y from the top and the
    // engine from the bottom, and the pointer stands at the pixel's centre: x = 10 + 0.5 and y =
    // 360 - 0 - 0.5 = 359.5. The last pause comes from closing the window.
    EXPECT_THAT(heard, ElementsAre("press 10.5 359.5", "back", "pause", "resume", "pause"));
}

/// Notes the screen's size in the first frame, and quits.
class Measure : public Component {
public:
    Vec2* size = nullptr;

private:
    void OnUpdate() override {
        *size = App().ScreenSize();
        App().Quit();
    }
};

TEST(HostTest, AWindowAskedForBelowItsLeastSizeOpensAtThatSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Vec2 size;
    const int exitCode = RunInWindow("Test", {.screenSize = {480, 720}, .leastScreenSize = {800, 600}},
                                     [&] { Object::Create("Measure")->AddComponent<Measure>()->size = &size; });
    EXPECT_EQ(exitCode, 0);
    // Width and height are raised separately: 480 grows to 800, while 720 is above its least value
    // of 600 and stays.
    EXPECT_EQ(size, (Vec2{800, 720}));
}

/// The colour at the middle of the window's picture. The window's GL context must be current.
std::array<int, 4> MiddleOfPicture() {
    const Vec2 size = App().ScreenSize();
    std::array<std::uint8_t, 4> pixel{};
    // Framebuffer 0 is the window itself; without this the read would come from whichever
    // framebuffer was bound last.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(RoundToInt(size.x / 2), RoundToInt(size.y / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

/// Looks at the picture in its second frame, after one that had no scene to draw, and quits.
class LookAgain : public Component {
public:
    std::vector<std::array<int, 4>>* seen = nullptr;

private:
    void OnUpdate() override {
        if (++frames_ < 2) return;
        seen->push_back(MiddleOfPicture());
        App().Quit();
    }

    int frames_ = 0;
};

TEST(HostTest, TheWindowShowsALoadingSignUntilThereIsASceneToDraw) {
    std::vector<std::array<int, 4>> seen;
    const int exitCode = RunOn("offscreen", [&] {
        // This runs before the first frame, so the sign must already be in the picture when the
        // start function is called.
        seen.push_back(MiddleOfPicture());
        Object::Create("Look")->AddComponent<LookAgain>()->seen = &seen;
    });
    EXPECT_EQ(exitCode, 0);
    const std::array kGold{235, 204, 133, 255};
    EXPECT_THAT(seen, ElementsAre(kGold, kGold));
}

TEST(HostTest, WithoutGlTheGameSaysSoAndDoesNotStart) {
    testing::internal::CaptureStderr();
    // The dummy video driver offers no OpenGL, so the start function must not be reached, and
    // fails the test if it is.
    const int exitCode = RunOn("dummy", [] { ADD_FAILURE() << "the game started"; });
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("OpenGL ES 3.0 is not available"));
    EXPECT_NE(exitCode, 0);
}

}  // namespace
}  // namespace engine
