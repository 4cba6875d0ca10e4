#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A native call that could not be made: unknown class or method, or arguments or a result of
// the wrong type. It reaches the caller of the call.
class NativeCallError : public std::runtime_error {
public:
    explicit NativeCallError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Platform
