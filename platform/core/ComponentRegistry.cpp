/*
 * Keeps a table from type name to factory and makes components from it; a taken name throws before
 * the table changes, and an unknown one gives null.
 */
#include "platform/core/ComponentRegistry.h"

#include <stdexcept>

namespace Platform {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    if (_factories.contains(typeName)) {
        throw std::invalid_argument("component type \"" + typeName + "\" is already registered");
    }
    _factories.emplace(std::move(typeName), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : it->second();
}

}  // namespace Platform
