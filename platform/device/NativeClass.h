#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// A handle to a native class by full name; the class is looked up at each call, so it may be
// registered after the handle is made.
class NativeClass {
public:
    explicit NativeClass(std::string fullName) : _fullName(std::move(fullName)) {}

    const std::string& FullName() const { return _fullName; }

    NativeValue CallStatic(std::string_view methodName, const NativeArguments& arguments) const {
        return NativeClassRegistry::CallStatic(_fullName, methodName, arguments);
    }
    // The result as a T; throws NativeCallError when the method returns another type.
    template <class T>
    T CallStatic(std::string_view methodName, const NativeArguments& arguments) const;

private:
    std::string _fullName;
};

template <class T>
T NativeClass::CallStatic(std::string_view methodName, const NativeArguments& arguments) const {
    NativeValue result = CallStatic(methodName, arguments);
    if (T* value = std::get_if<T>(&result)) {
        return std::move(*value);
    }
    throw NativeCallError(std::string(methodName) + " of " + _fullName + " returned another type");
}

}  // namespace Platform
