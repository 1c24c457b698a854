#pragma once

#include "engine/math/vector.h"

#include <string>

struct SDL_Window;

namespace engine {

/// A resizable desktop window whose OpenGL ES 3.0 context is current for as long as it lives.
class Window {
public:
    /// Throws `std::runtime_error`, with a message for the player, when there is no display or no usable GL. A size
    /// below `leastSize` is made up to it.
    Window(const std::string& title, Vec2 size, Vec2 leastSize);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// A picture that needs nothing loaded: three dots on black, shown until the first frame is drawn.
    void ShowLoadingSign();

    Vec2 PixelSize() const;
    /// From the window system's coordinates to pixels from the bottom left.
    Vec2 ToScreen(int x, int y) const;
    void Present();

private:
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
