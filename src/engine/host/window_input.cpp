/*
 * Translates SDL's mouse, key and text events into calls on `Input`. Positions pass through
 * `Window::ToScreen`, so `Input` gets pixels counted from the bottom left. Keys pass through
 * `ToKey`, and those it does not know are dropped, as are other mouse buttons and event types.
 */
#include "engine/host/window_input.h"

#include "engine/host/window.h"
#include "engine/scene/input.h"

#include <SDL.h>

namespace engine {
namespace {

Key ToKey(SDL_Keycode code) {
    // Relies on `Key` numbering F1 to F6 in a row, as SDL does: F3 is two after `SDLK_F1` and
    // becomes two after `Key::F1`.
    if (code >= SDLK_F1 && code <= SDLK_F6) return Key{static_cast<int>(Key::F1) + code - SDLK_F1};
    // These keys keep their character code as their `Key` value. SDL reports a letter key in lower
    // case even while Shift is held, so capitals need no case here.
    if (code == ' ' || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return Key{code};
    switch (code) {
        case SDLK_ESCAPE: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: return Key::None;
    }
}

void FeedKey(const SDL_KeyboardEvent& event, Input& input) {
    const Key key = ToKey(event.keysym.sym);
    // Only editing repeats: a held Escape must not close one popup after another.
    const bool repeats = key == Key::Backspace || key == Key::Delete || key == Key::Left || key == Key::Right;
    if (key != Key::None && (!event.repeat || repeats)) input.PressKey(key);
}

void FeedWheel(const SDL_MouseWheelEvent& event, const Window& window, Input& input) {
    SDL_Point mouse;
    // The cursor's position is asked for here and not taken from the wheel event.
    SDL_GetMouseState(&mouse.x, &mouse.y);
    // `preciseY` keeps the fractions of a notch that smooth wheels and touchpads send.
    input.Wheel(window.ToScreen(mouse.x, mouse.y), event.preciseY);
}

}  // namespace

void FeedInput(const SDL_Event& event, const Window& window, Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION: return input.PointerMove(window.ToScreen(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerDown(window.ToScreen(event.button.x, event.button.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerUp(window.ToScreen(event.button.x, event.button.y));
            return;
        case SDL_MOUSEWHEEL: return FeedWheel(event.wheel, window, input);
        case SDL_KEYDOWN: return FeedKey(event.key, input);
        // Finished text replaces the text being composed, so the composition is emptied before the
        // typed text goes in.
        case SDL_TEXTINPUT: input.Compose({}); return input.Type(event.text.text);
        case SDL_TEXTEDITING: return input.Compose(event.edit.text);
        default: return;
    }
}

}  // namespace engine
