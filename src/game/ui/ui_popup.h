#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_history.h"
#include "game/core/engine.h"

namespace game {

/// The category of every popup's element but the title scene's own.
inline constexpr std::string_view kPopupCategory = "CORVEL";

/// One step back: closes the popup that was opened last, unless the back button is disabled.
inline void BackStep() {
    UIHistory::Get().Back();
}

/// Closes them all, from the top down, whatever they say of the back key; the back button is enabled again.
void CloseEveryPopup();

/// The base of every popup. It sits on a `UIElement` and follows its animations; while it is on screen the dungeon is
/// in its `Popup` state. Derive from `UIPopupOf`, and see docs/popups.md.
class UIPopup : public Component {
public:
    NESTED_ENUM(State, None, EnterStart, EnterEnd, ExitStart, ExitEnd)

    virtual bool UseBackspace() const { return useBackspace; }
    /// Shows it as the next thing that a step back closes. An override fills in its content first.
    virtual Ref<UIPopup> Open();
    /// Hides it whatever lies above it, even while the back button is disabled.
    virtual void Close();
    /// Await it from another component: the popup's own routines stop when it is hidden.
    Routine WaitExitEndRoutine();
    bool IsOpen() const { return state == State::EnterStart || state == State::EnterEnd; }

    void Validate() override;

    /// Off for a popup that covers the screen, behind which the dungeon need not be drawn.
    bool useBackspace = true;
    /// An element to show behind it. The kit's popups bring their own dimmer and leave this empty.
    std::string backgroundElementName;
    bool usePushPopupState = true;
    FIELDS(useBackspace, backgroundElementName, usePushPopupState)

    State state = State::None;
    /// Called every time the exit animation has finished.
    std::function<void()> onEnd;

protected:
    /// An override of any of these five calls this one first.
    void OnCreate() override;
    virtual void OnEnterStart();
    virtual void OnEnterEnd();
    virtual void OnExitStart();
    virtual void OnExitEnd();

    /// The popup on the first loaded element of that name, or none.
    static Ref<UIPopup> Find(std::string_view elementName, std::string_view category);
    /// "PopupStore" for `UIPopupStore`.
    static std::string ElementNameOf(const std::type_info& type);

private:
    void ShowDungeon(bool isShown) const;

    bool hasPushedState_ = false;
};

/// Gives a popup its accessor: `class UIPopupStore : public UIPopupOf<UIPopupStore>`, registered with the base
/// `UIPopup`.
template <class T>
class UIPopupOf : public UIPopup {
public:
    /// Empty while no loaded scene holds it.
    static Ref<T> Popup() { return Find(ElementNameOf(typeid(T)), kPopupCategory).template As<T>(); }
};

}  // namespace game
