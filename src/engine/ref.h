// Ref<T>: a non-owning reference to a scene object or component that reads as missing once the
// target is destroyed (after the end of the frame in which it was destroyed). Design-time links
// between components ("the panel", "the avatar") are Refs, so code can ask "does it still exist".
#pragma once

#include <cstddef>
#include <memory>

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <typename U>
    Ref(const Ref<U>& other) : target_(other.weak()) {}
    // From a raw pointer to an engine-owned object or component.
    Ref(T* target) {
        if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
    }

    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
