#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/application.h"

namespace engine {

/// The enabled components of one type, in the order in which they were enabled: how a system finds its work without
/// walking the world. A component joins in `OnEnable` and leaves in `OnDisable`.
template <class T>
class Roster {
public:
    static Roster& Get() { return App().Service<Roster>(); }

    void Add(T* member) { members_.push_back(member); }

    void Remove(T* member) {
        const auto found = std::find(members_.rbegin(), members_.rend(), member);
        if (found == members_.rend()) return;
        *found = nullptr;
        hasHoles_ = true;
    }

    /// `visit(T&)` may add and remove members; those it adds wait for the next pass. An error ends only one visit.
    template <class Visit>
    void ForEach(Visit&& visit) {
        if (passes_ == 0 && std::exchange(hasHoles_, false)) std::erase(members_, nullptr);
        ++passes_;
        for (std::size_t i = 0, count = members_.size(); i < count; ++i) {
            if (T* member = members_[i]) Guarded(member, [&] { visit(*member); });
        }
        --passes_;
    }

private:
    std::vector<T*> members_;
    int passes_ = 0;
    bool hasHoles_ = false;
};

}  // namespace engine
