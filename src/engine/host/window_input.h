#pragma once

union SDL_Event;

namespace engine {

class Input;
class Window;

/// Hands a mouse, key or text event to the application: the left button is the finger and Escape the back key.
void FeedInput(const SDL_Event& event, const Window& window, Input& input);

}  // namespace engine
