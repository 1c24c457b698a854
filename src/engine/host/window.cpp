/*
 * Opens an SDL window with an OpenGL ES context, paints a sign in it while the game loads and
 * turns window coordinates into pixels. The GL attributes are set before the window is created,
 * because SDL reads them then. A constructor that throws gets no destructor call, so failures
 * after video has started call `Close` themselves.
 */
#include "engine/host/window.h"

#include "engine/math/scalar.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

/// The loading sign's dots, in the gold of the game's texts.
constexpr float kDotShare = 1.0f / 60;
constexpr int kDotCount = 3;
constexpr float kDotColour[] = {0.92f, 0.80f, 0.52f};

/// With no display SDL falls back on a driver that shows nothing, and the game would run on unseen.
bool FellBackOnInvisibleDriver() {
    // Needs video to be initialised: before that SDL returns null, which a `string_view` cannot be
    // made from.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // A driver asked for through the environment variable is a choice, not a fallback, and is
    // accepted.
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

}  // namespace

Window::Window(const std::string& title, Vec2 size, Vec2 leastSize) {
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // By default SDL asks X11 window managers to turn off compositing for its window; "0" stops
    // that.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    if (FellBackOnInvisibleDriver()) {
        Close();
        throw std::runtime_error("cannot open a window: no display was found. Start the game from a desktop.");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int leastWidth = RoundToInt(leastSize.x);
    const int leastHeight = RoundToInt(leastSize.y);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(RoundToInt(size.x), leastWidth), std::max(RoundToInt(size.y), leastHeight),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) {
        // Copied before `Close`, whose SDL calls could replace the message.
        const std::string reason = SDL_GetError();
        Close();
        throw std::runtime_error("OpenGL ES 3.0 is not available (" + reason +
                                 "). Install a graphics driver, or libgl1-mesa-dri to draw without one.");
    }
    SDL_SetWindowMinimumSize(window_, leastWidth, leastHeight);
    // Adaptive sync shows a late frame at once instead of halving the rate.
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        // Not every driver has adaptive sync, so ordinary vertical sync is the fallback.
        SDL_GL_SetSwapInterval(1);
    }
}

Window::~Window() {
    Close();
}

void Window::ShowLoadingSign() {
    const Vec2 size = PixelSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, RoundToInt(size.x), RoundToInt(size.y));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // In a 1280 by 720 window a dot is 12 pixels wide. Three dots with two gaps of the same width
    // take 60, so `left` is 640 - 30 = 610 and the dots start at 610, 634 and 658.
    const int dot = std::max(RoundToInt(size.y * kDotShare), 2);
    const int left = RoundToInt(size.x / 2) - dot * (2 * kDotCount - 1) / 2;
    glEnable(GL_SCISSOR_TEST);
    glClearColor(kDotColour[0], kDotColour[1], kDotColour[2], 1);
    for (int i = 0; i < kDotCount; ++i) {
        // A clear paints only inside the scissor box, which draws a square without a shader or a
        // buffer.
        glScissor(left + i * 2 * dot, RoundToInt(size.y / 2) - dot / 2, dot, dot);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the scissor box would cut off whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    Present();
}

Vec2 Window::PixelSize() const {
    SDL_Point size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    // At least 1 by 1, so that callers can divide by the size.
    return {float(std::max(size.x, 1)), float(std::max(size.y, 1))};
}

Vec2 Window::ToScreen(int x, int y) const {
    SDL_Point size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    // The halves aim at the middle of a pixel, and y is turned to point up. With a window of 800
    // by 600 and a drawable of 1600 by 1200, (10, 20) becomes (10.5, 579.5) * 2 = (21, 1159).
    return Vec2{x + 0.5f, size.y - y - 0.5f} * (PixelSize().y / std::max(size.y, 1));
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// Also works on a half-built window. The context goes before the window it belongs to, and the
// last call balances the constructor's `SDL_InitSubSystem`.
void Window::Close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
