#pragma once

#include "engine/ui/control.h"

namespace engine {

class Button : public Control {
public:
    /// What a tap does: nothing unless it is interactable.
    void Click();
    void OnTap(PointerEvent&) override { Click(); }

    /// For content to bind `onClick` to: one step back, and opening the element of that name in any category.
    void Back();
    void OpenElement(const std::string& name);

    /// A handler may take the button, or nothing.
    class ClickEvent : public BoundEvent<Ref<Button>> {
    public:
        using BoundEvent::Subscribe;
        void Subscribe(Ref<Entity> owner, std::function<void()> handler) {
            Subscribe(owner, Handler([handler = std::move(handler)](Ref<Button>) { handler(); }));
        }
        template <class Owner, class Class>
        void Subscribe(Owner* owner, void (Class::*member)()) {
            Subscribe(owner, Handler([owner, member](Ref<Button>) { (owner->*member)(); }));
        }
    };

    ClickEvent onClick;
    FIELDS(onClick)
};

}  // namespace engine
