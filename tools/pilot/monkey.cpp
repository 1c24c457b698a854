/*
 * Plays the game by random taps, drags, keys and window events, aimed mostly at things that react.
 * PlayRoutine sets a pace for each batch of inputs, Fidget picks one action by weighted chance,
 * and the On... methods choose its target, falling back on a random point when there is none. The
 * choices are drawn from random_, so the seed and the state of the game settle what it does.
 */
#include "pilot/monkey.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/scene/roster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/rect_transform.h"
#include "game/app/ui_popup_pause.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/ui/ui_popup.h"
#include "pilot/player.h"

namespace pilot {
namespace {

// Awkward input for text fields: negative and oversized numbers, broken placeholders, an unclosed
// tag, a lone space and bytes that are not valid UTF-8.
constexpr const char* kTexts[] = {"7",        "-3",   "abc",      "999999999999999999999999999999",
                                  "1,000",    "용사", "🙂",       "{0}{1",
                                  "<color=#", " ",    "\xFF\xC0", "True'None"};
constexpr Key kEditingKeys[] = {Key::Enter, Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End};
constexpr Vec2 kWindowSizes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {640, 480}};
/// The chance that a frame passes between two events, from a frenzy to a hurried person.
constexpr float kHesitations[] = {0.03f, 0.1f, 0.1f, 0.25f, 0.5f, 1};
constexpr int kInputsInAMood = 40;

}  // namespace

Ref<Monkey> Monkey::Join(std::uint64_t seed) {
    const Ref<Object> object = Object::Create("Monkey");
    KeepAcrossScenes(object);
    const Ref<Monkey> monkey = object->AddComponent<Monkey>();
    // Must come before the first Chance, which draws from this generator.
    monkey->random_.Seed(seed);
    // Decided once for the monkey's whole life: about 85 in 100 back out of the pause popup
    // whenever they meet it.
    monkey->keepsRun_ = monkey->Chance(0.85f);
    monkey->StartRoutine(monkey->PlayRoutine());
    return monkey;
}

void Monkey::Leave() {
    // The routine may be stopped between a press and its release, so the pointer is lifted here,
    // or it would stay down for whoever plays next.
    App().GetInput().PointerUp(App().GetInput().PointerPosition());
    StopAllRoutines();
    Destroy(GetObject());
}

Routine Monkey::PlayRoutine() {
    for (;;) {
        hesitation_ = PickFrom(kHesitations);
        for (int count = 0; count < kInputsInAMood; ++count) co_await Fidget();
        if (Chance(0.05f)) UseWindow();
        // At a low hesitation a whole batch can pass without waiting. This frame makes sure that
        // the endless loop hands control back to the game.
        co_await NextFrame();
    }
}

Routine Monkey::Fidget() {
    // The roll splits into about 40 percent taps on controls, 8 on figures or cards, 17 anywhere,
    // 17 drags from a card, 10 other drags and 8 keyboard.
    const int roll = random_.Range(0, 100);
    if (keepsRun_ && TopPopup().As<UIPopupPause>()) {
        App().GetInput().PressKey(Key::Back);
        ++inputs_;
        co_await NextFrame();
    } else if (roll < 40) {
        const Vec2 point = OnControl();
        // The point is chosen once, so a double tap strikes the same place twice even if the
        // control has moved or gone.
        for (int taps = Chance(0.25f) ? 2 : 1; taps > 0; --taps) co_await Tap(point);
    } else if (roll < 48) {
        co_await Tap(Chance(0.5f) ? OnFigure() : OnCard());
    } else if (roll < 65) {
        co_await Tap(Anywhere());
    } else if (roll < 82) {
        const Vec2 from = OnCard();
        co_await Drag(from, Chance(0.7f) ? OnFigure() : Anywhere());
    } else if (roll < 92) {
        const Vec2 from = Chance(0.5f) ? OnControl() : Anywhere();
        co_await Drag(from, Chance(0.5f) ? OnControl() : Anywhere());
    } else {
        UseKeyboard();
    }
    co_await Hesitate();
}

Routine Monkey::Tap(Vec2 point) {
    App().GetInput().PointerDown(point);
    // Often no frame passes here, so press and release can reach the game within the same frame.
    co_await Hesitate();
    App().GetInput().PointerUp(point);
    ++inputs_;
}

Routine Monkey::Drag(Vec2 from, Vec2 to) {
    App().GetInput().PointerDown(from);
    // Two moves, to the halfway point and to the end, with a slight chance of a key in the middle
    // of the drag.
    for (const Vec2 point : {Lerp(from, to, 0.5f), to}) {
        co_await Hesitate();
        App().GetInput().PointerMove(point);
        if (Chance(0.02f)) UseKeyboard();
    }
    co_await Hesitate();
    App().GetInput().PointerUp(to);
    ++inputs_;
}

void Monkey::UseKeyboard() {
    Input& input = App().GetInput();
    // About half the rolls fall to the default, which makes Back the most frequent key.
    switch (random_.Range(0, 8)) {
        case 0:
        case 1: input.Type(PickFrom(kTexts)); break;
        case 2: input.Compose(Chance(0.5f) ? PickFrom(kTexts) : ""); break;
        case 3: input.PressKey(PickFrom(kEditingKeys)); break;
        default: input.PressKey(Key::Back); break;
    }
    ++inputs_;
}

// About 30 percent resize the window; the rest is shared evenly between the wheel and a pause.
// None of these count towards inputs_.
void Monkey::UseWindow() {
    if (Chance(0.3f)) {
        App().SetScreenSize(PickFrom(kWindowSizes));
    } else if (Chance(0.5f)) {
        App().GetInput().Wheel(OnControl(), random_.Range(-20.0f, 20.0f));
    } else {
        // Paused and resumed with no frame in between, as when a window loses focus for an
        // instant.
        App().SetPaused(true);
        App().SetPaused(false);
    }
}

Routine Monkey::Hesitate() {
    if (Chance(hesitation_)) co_await NextFrame();
}

Vec2 Monkey::Anywhere() {
    return Scale(App().ScreenSize(), {random_.Value(), random_.Value()});
}

/// Mostly one of the top popup's; else any that is switched on, whether it can be reached or not.
Vec2 Monkey::OnControl() {
    const Ref<UIPopup> popup = TopPopup();
    std::vector<Ref<Control>> controls;
    if (popup && Chance(0.85f)) {
        controls = popup->GetObject()->GetComponentsInChildren<Control>();
    } else {
        // Gathers the controls of each canvas in the roster, including those that a popup covers.
        Roster<Canvas>::Get().ForEach([&controls](const Canvas& canvas) {
            std::ranges::copy(canvas.GetObject()->GetComponentsInChildren<Control>(), std::back_inserter(controls));
        });
    }
    return controls.empty() ? Anywhere() : RectOf(PickFrom(controls))->ScreenCenter();
}

Vec2 Monkey::OnCard() {
    // The instance is asked for only after IsInstance has confirmed it, so the order of the tests
    // matters outside a dungeon.
    if (!DungeonManager::IsInstance() || DungeonManager::Instance().cardHand->cards().empty()) return Anywhere();
    const Vec2 middle = RectOf(PickFrom(DungeonManager::Instance().cardHand->cards()))->ScreenCenter();
    // A card's middle can lie beyond the screen's edge: a y of -20 is raised to 1, so that the
    // press still lands on the screen.
    return {middle.x, std::max(middle.y, 1.0f)};
}

/// A hero, a monster, a door or a portal.
Vec2 Monkey::OnFigure() {
    std::vector<Vec3> places;
    PhysicsSystem::Get().colliders.ForEach([&places](const Collider& collider) {
        const Bounds bounds = collider.WorldBounds();
        places.push_back(Lerp(bounds.min, bounds.max, 0.5f));
    });
    const Ref<Camera> camera = Camera::Main();
    if (places.empty() || !camera) return Anywhere();
    const Vec2 point = camera->WorldToScreenPoint(PickFrom(places)).XY();
    // A figure outside the camera's view would be pressed off the screen, so a random point takes
    // its place.
    return Rect::FromCorners({}, App().ScreenSize()).Contains(point) ? point : Anywhere();
}

}  // namespace pilot
