#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Object;

// The shared block a Ref reads: `target` goes null when the object is destroyed.
struct Liveness {
    Object* target = nullptr;
};

// Base of everything a Ref can point at: scene objects, transforms, components, data assets.
// Not copyable: a copy would share the identity of the original.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }
    // A process-unique id, never reused (handy for logs and maps).
    uint64_t instanceId() const { return instanceId_; }

private:
    std::shared_ptr<Liveness> liveness_;
    uint64_t instanceId_;
};

// A weak reference that reads as empty once its target is destroyed. Copying it never allocates.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : block_(target ? static_cast<const Object*>(target)->liveness() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { block_.reset(); }

private:
    std::shared_ptr<Liveness> block_;
};

} // namespace platform
