/*
 * Demangles the name of a type and replaces each "::" with a dot.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Platform {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so it is released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // On failure the pointer is null, and the mangled name is used instead.
    const std::string_view full = status == 0 ? demangled.get() : type.name();
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    return name;
}

}  // namespace Platform
