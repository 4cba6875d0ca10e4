#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/device/NativeValue.h"

namespace Platform {

using NativeMethod = std::function<NativeValue(const NativeArguments&)>;
using NativeMethods = std::map<std::string, NativeMethod, std::less<>>;

// The process's native classes by full name ("com.example.plugins.SomeClass"), each a set of
// static methods. Safe to use from any thread; a method runs outside the registry's lock.
class NativeClassRegistry {
public:
    // Adds the class, or replaces the one of that name.
    static void Register(const std::string& fullName, NativeMethods methods);
    static void Unregister(std::string_view fullName);
    static bool Contains(std::string_view fullName);

    // Throws NativeCallError for an unknown class or method; whatever the method throws passes.
    static NativeValue CallStatic(std::string_view className, std::string_view methodName,
                                  const NativeArguments& arguments);
};

}  // namespace Platform
