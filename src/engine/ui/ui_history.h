#pragma once

#include "engine/ui/ui_element.h"

namespace engine {

/// The elements by name, their history and the back button. The back key takes one step back.
class UIHistory {
public:
    static UIHistory& Get();
    UIHistory();

    /// The first loaded element of that name, or none. An empty category matches any.
    Ref<UIElement> Find(std::string_view name, std::string_view category = {}) const;
    /// Outside the history. Nothing when there is no such element.
    void Show(std::string_view name, std::string_view category);
    void Hide(std::string_view name, std::string_view category);

    /// Hides the element that was opened last. Nothing while the back button is disabled or the history is empty.
    void Back();
    /// What a step back would hide, or none.
    Ref<UIElement> Top() const;
    /// What the steps back would hide, the last first to go; an element destroyed since reads as none.
    const std::vector<Ref<UIElement>>& History() const { return history_; }

    /// The lock counts: it holds until every `DisableBack` has had its `EnableBack`.
    void DisableBack() { ++backLocks_; }
    void EnableBack() { backLocks_ = std::max(backLocks_ - 1, 0); }
    void EnableBackByForce() { backLocks_ = 0; }
    bool IsBackDisabled() const { return backLocks_ > 0; }

private:
    friend class UIElement;

    void Animate();

    std::vector<Ref<UIElement>> elements_;
    std::vector<Ref<UIElement>> history_;
    std::vector<Ref<UIElement>> moving_;
    int backLocks_ = 0;
};

}  // namespace engine
