#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;
class Engine;
class SceneObject;
class Transform;

// Builds scene objects from template or scene data: first every object and component, then
// the fields, so that references between objects of the same data resolve. Used inside a
// ConstructionScope, which delivers the callbacks afterwards.
class TemplateBuilder {
public:
    TemplateBuilder(Engine& engine, std::string context);

    // Null when the node is not an object description (logged).
    SceneObject* Build(const nlohmann::json& node, Transform* parent);
    void ReadFields();

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
    };

    SceneObject* BuildNested(const nlohmann::json& node, Transform* parent);
    void ApplyObjectValues(const nlohmann::json& node, SceneObject& object);
    void AddComponents(const nlohmann::json& node, SceneObject& object);
    void Error(const std::string& problem) const;

    Engine& _engine;
    std::string _context;
    std::unordered_map<std::string, SceneObject*> _ids;
    std::vector<PendingFields> _pending;
};

}  // namespace Platform
