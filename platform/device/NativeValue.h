#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/NativeCallError.h"

namespace Platform {

// One argument or result of a native static method; std::monostate is "no value".
using NativeValue = std::variant<std::monostate, int, std::int64_t, float, bool, std::string,
                                 std::vector<int>, std::map<std::string, std::string>>;
using NativeArguments = std::vector<NativeValue>;

// Argument `index` as a T; throws NativeCallError when it is missing or of another type.
template <class T>
const T& ArgumentAt(const NativeArguments& arguments, std::size_t index) {
    if (index >= arguments.size()) {
        throw NativeCallError("missing argument " + std::to_string(index));
    }
    const T* value = std::get_if<T>(&arguments[index]);
    if (value == nullptr) {
        throw NativeCallError("argument " + std::to_string(index) + " has another type");
    }
    return *value;
}

}  // namespace Platform
