#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeName.h"

namespace Platform {

// Base of a service component with one instance. Until an instance is stored, Instance()
// looks one up by type in the loaded scenes. On creation the component stores itself and,
// when its object has no parent, survives scene loads; on destruction it clears the stored
// instance if it is that one.
template <class T>
class SingleInstance : public Component {
public:
    static T* Instance() {
        if (_instance == nullptr && Engine::HasCurrent()) {
            _instance = Engine::Current().FindObjectOfType<T>();
        }
        return _instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

    // "[" + full class name + "] ".
    static const std::string& LogTag() {
        static const std::string tag = "[" + DottedTypeName<T>() + "] ";
        return tag;
    }

protected:
    void InternalCreate() override {
        _instance = static_cast<T*>(this);
        if (GetTransform().Parent() == nullptr) {
            GetEngine().DontDestroyOnLoad(Object());
        }
        OnCreate();
    }
    void InternalDestroy() override {
        OnDestroy();
        if (_instance == this) {
            _instance = nullptr;
        }
    }

private:
    static inline T* _instance = nullptr;
};

}  // namespace Platform
