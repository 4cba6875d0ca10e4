#pragma once

#include <memory>

namespace Platform {

// Base of everything a handle can point at: scene objects and components.
// The shared flag outlives the object and reads false once it is destroyed.
class Trackable {
public:
    Trackable() : _alive(std::make_shared<bool>(true)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { *_alive = false; }

    const std::shared_ptr<const bool>& AliveFlag() const { return _aliveView; }

private:
    std::shared_ptr<bool> _alive;
    std::shared_ptr<const bool> _aliveView = _alive;
};

// A non-owning reference that knows when its object was destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _object(object) {
        if (object != nullptr) {
            _alive = object->AliveFlag();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    // The object, or null once it has been destroyed.
    T* Get() const { return IsValid() ? _object : nullptr; }
    bool IsValid() const { return _alive != nullptr && *_alive; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace Platform
