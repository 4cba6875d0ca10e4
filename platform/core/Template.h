#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace Platform {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tree of scene objects described as data, instantiated with Engine::Instantiate.
//
// An object: {"name", "id", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type", "enabled", "fields": {...}}], "children": [...]}, or
// {"template": NAME, ...} to place another template there. A field that refers to an object
// holds that object's "id"; a field that refers to an asset holds the asset's name.
class Template : public Asset {
public:
    // Throws TemplateError when the root is not an object.
    Template(std::string name, nlohmann::json root);
    // Throws TemplateError for text that is not JSON or not a template.
    static std::shared_ptr<Template> Parse(std::string name, std::string_view json);

    const nlohmann::json& Root() const { return _root; }

private:
    nlohmann::json _root;
};

// A scene as data: {"objects": [object, ...]} with objects as in a template; ids are shared by
// the whole scene.
class SceneData : public Asset {
public:
    SceneData(std::string name, nlohmann::json scene);
    static std::shared_ptr<SceneData> Parse(std::string name, std::string_view json);

    const nlohmann::json& Objects() const { return _objects; }

private:
    nlohmann::json _objects;
};

}  // namespace Platform
