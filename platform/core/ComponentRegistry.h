#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/TypeName.h"

namespace Platform {

// Maps the type names that templates and scenes use to component factories. The fields of a
// component are visited by its own VisitFields.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under its full dotted class name ("VoxelEngine.Utils.AutoDestroy").
    template <class T>
    void Register() {
        Register(DottedTypeName<T>(), [] { return std::make_unique<T>(); });
    }
    // Throws std::invalid_argument when the name is taken.
    void Register(std::string typeName, Factory factory);
    bool Contains(std::string_view typeName) const { return _factories.contains(typeName); }
    // Null for an unknown name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace Platform
