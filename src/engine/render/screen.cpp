/*
 * Reads the application's screen size anew at each call, so the results follow a resized window.
 */
#include "engine/render/screen.h"

#include "engine/scene/application.h"

namespace engine {

Screen& Screen::Get() {
    return App().Service<Screen>();
}

int Screen::Width() const {
    return RoundToInt(App().ScreenSize().x);
}

int Screen::Height() const {
    return RoundToInt(App().ScreenSize().y);
}

// A render height of 540 gives 0.5 in a window 1080 high, and 1 once the window is 540 or less.
float Screen::RenderScale() const {
    return renderHeight_ > 0 && renderHeight_ < Height() ? static_cast<float>(renderHeight_) / Height() : 1.0f;
}

}  // namespace engine
