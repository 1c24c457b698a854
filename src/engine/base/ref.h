#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

/// The root of every type that content can name and create (see `REGISTER_TYPE`).
class Reflected {
public:
    virtual ~Reflected() = default;
};

struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

/// Anything a `Ref` can point at, and so anything that can own a subscription or a callback. Main thread only.
class Entity : public Reflected {
public:
    Entity();
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    Handle GetHandle() const { return handle_; }

private:
    Handle handle_;
};

namespace detail {

struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 0;
};

extern constinit Slot* slots;

[[gnu::always_inline]] inline Entity* Lookup(Handle handle) {
    const Slot& slot = slots[handle.slot];
    return slot.generation == handle.generation ? slot.entity : nullptr;
}

[[noreturn]] void ThrowEmptyRef(const std::type_info& refType, bool wasDestroyed);

}  // namespace detail

/// A checked handle. It reads as empty once its target is destroyed, and dereferencing an empty one throws.
/// `T` may be incomplete wherever the handle is only stored, copied or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->GetHandle() : Handle{}) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(Ref<U> other) : handle_(other.GetHandle()) {}

    /// Null when empty. Do not keep the pointer beyond the current frame.
    T* Get() const { return static_cast<T*>(detail::Lookup(handle_)); }

    T* operator->() const {
        Entity* target = detail::Lookup(handle_);
        if (!target) detail::ThrowEmptyRef(typeid(Ref), handle_.slot != 0);
        return static_cast<T*>(target);
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return detail::Lookup(handle_) != nullptr; }

    /// Empty when the target is not a `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(detail::Lookup(handle_));
    }

    Handle GetHandle() const { return handle_; }

    /// All empty handles are equal, whatever they once pointed at.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return detail::Lookup(handle_) == detail::Lookup(other.GetHandle());
    }
    bool operator==(const Entity* other) const { return detail::Lookup(handle_) == other; }

    /// The caller vouches that the handle's target is a `T`.
    static Ref FromHandle(Handle handle) {
        Ref ref;
        ref.handle_ = handle;
        return ref;
    }

private:
    Handle handle_;
};

}  // namespace engine

/// Slots differ from one play to the next: look up by `Ref`, but let no rule depend on such a map's order.
template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept { return ref.GetHandle().slot; }
};
