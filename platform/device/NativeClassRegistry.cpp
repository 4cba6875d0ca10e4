/*
 * Maps class names to tables of callable methods behind one process-wide lock. A call looks its
 * method up under the lock and runs it after the lock is released, so registering, unregistering
 * and calling can overlap.
 */
#include "platform/device/NativeClassRegistry.h"

#include <mutex>

namespace Platform {

namespace {

struct Classes {
    std::mutex lock;
    std::map<std::string, NativeMethods, std::less<>> byName;
};

Classes& TheClasses() {
    static Classes classes;
    return classes;
}

// Returns a copy of the function: a reference into the map could dangle once another thread
// replaces or unregisters the class.
NativeMethod FindMethod(std::string_view className, std::string_view methodName) {
    Classes& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    const auto found = classes.byName.find(className);
    if (found == classes.byName.end()) {
        throw NativeCallError("no native class " + std::string(className));
    }
    const auto method = found->second.find(methodName);
    if (method == found->second.end()) {
        throw NativeCallError("no static method " + std::string(methodName) + " in " +
                              std::string(className));
    }
    return method->second;
}

}  // namespace

void NativeClassRegistry::Register(const std::string& fullName, NativeMethods methods) {
    Classes& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    // Replaces the whole table; methods of an earlier registration are not merged in.
    classes.byName.insert_or_assign(fullName, std::move(methods));
}

void NativeClassRegistry::Unregister(std::string_view fullName) {
    Classes& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    // The lookup takes a string_view thanks to std::less<>, and erasing by iterator avoids
    // building a string key. An unknown name is ignored.
    if (const auto found = classes.byName.find(fullName); found != classes.byName.end()) {
        classes.byName.erase(found);
    }
}

bool NativeClassRegistry::Contains(std::string_view fullName) {
    Classes& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    return classes.byName.contains(fullName);
}

NativeValue NativeClassRegistry::CallStatic(std::string_view className, std::string_view methodName,
                                            const NativeArguments& arguments) {
    // The lock is already free here, so the method may itself use the registry; the mutex is not
    // recursive.
    return FindMethod(className, methodName)(arguments);
}

}  // namespace Platform
