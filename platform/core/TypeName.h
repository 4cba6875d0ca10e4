#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The full class name with dots between namespaces, as data and log tags name a type:
// VoxelEngine::Utils::AutoDestroy gives "VoxelEngine.Utils.AutoDestroy".
std::string DottedTypeName(const std::type_info& type);

template <class T>
const std::string& DottedTypeName() {
    static const std::string name = DottedTypeName(typeid(T));
    return name;
}

}  // namespace Platform
