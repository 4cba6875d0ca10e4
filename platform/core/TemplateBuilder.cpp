/*
 * Builds scene objects from JSON descriptions in two phases. Build creates an object, applies its
 * values, adds its components and recurses into its children, while _ids collects the objects by
 * id and _pending the components whose fields are still unread. ReadFields must follow once the
 * whole tree stands, since a field may refer to an object built later. A node with "template" goes
 * to BuildNested, which runs both phases with a builder of its own.
 */
#include "platform/core/TemplateBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace Platform {

namespace {

// Returns true only for a list of exactly three numbers. On false, value may be partly
// overwritten: [1, 2, "x"] leaves 1 and 2 in it, so callers use it only after true.
bool ReadVec3(const nlohmann::json& node, const char* key, glm::vec3& value) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) {
            return false;
        }
        value[i] = (*it)[i].get<float>();
    }
    return true;
}

}  // namespace

TemplateBuilder::TemplateBuilder(Engine& engine, std::string context)
    : _engine(engine), _context(std::move(context)) {}

void TemplateBuilder::Error(const std::string& problem) const {
    Log::Error("[Templates] {}: {}", _context, problem);
}

SceneObject* TemplateBuilder::Build(const nlohmann::json& node, Transform* parent) {
    if (!node.is_object()) {
        Error("an object description must be a JSON object");
        return nullptr;
    }
    if (node.contains("template")) {
        return BuildNested(node, parent);
    }
    SceneObject& object = _engine.CreateObject(node.value("name", std::string("Object")), parent);
    // Comes before components and children, so an object with "active": false is already inactive
    // when they are added.
    ApplyObjectValues(node, object);
    AddComponents(node, object);
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            Error("\"children\" of \"" + object.Name() + "\" must be a list");
        } else {
            for (const nlohmann::json& child : *children) {
                // The result is not needed: a child that can't be built is logged and left out,
                // and its siblings are still built.
                Build(child, &object.GetTransform());
            }
        }
    }
    return &object;
}

SceneObject* TemplateBuilder::BuildNested(const nlohmann::json& node, Transform* parent) {
    const nlohmann::json& nameNode = node["template"];
    if (!nameNode.is_string()) {
        Error("\"template\" must name a template");
        return nullptr;
    }
    const std::string name = nameNode.get<std::string>();
    auto source = _engine.Assets().Find<Template>(name);
    if (!source) {
        Error("template \"" + name + "\" not found");
        return nullptr;
    }
    // The placed template keeps its own ids; its references resolve inside it.
    TemplateBuilder nested(_engine, "template \"" + name + "\"");
    SceneObject* object = nested.Build(source->Root(), parent);
    if (object == nullptr) {
        return nullptr;
    }
    // Must run while source is held, because the pending entries point into its JSON.
    nested.ReadFields();
    if (auto it = node.find("name"); it != node.end() && it->is_string()) {
        object->SetName(it->get<std::string>());
    }
    // Called on this builder, not on nested, so the placing node's "id" enters the outer _ids and
    // fields outside the template can refer to the placed root. Values the node leaves out stay as
    // the template set them.
    ApplyObjectValues(node, *object);
    return object;
}

void TemplateBuilder::ApplyObjectValues(const nlohmann::json& node, SceneObject& object) {
    if (auto it = node.find("id"); it != node.end() && it->is_string()) {
        // emplace keeps the first object under a repeated id, so references resolve to that one
        // and the build goes on.
        if (!_ids.emplace(it->get<std::string>(), &object).second) {
            Error("id \"" + it->get<std::string>() + "\" is used twice");
        }
    }
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) {
        object.SetTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) {
        object.SetLayer(it->get<int>());
    }
    Transform& transform = object.GetTransform();
    glm::vec3 value;
    if (ReadVec3(node, "position", value)) {
        transform.SetLocalPosition(value);
    }
    if (ReadVec3(node, "rotation", value)) {
        transform.SetLocalRotation(EulerRotation(value));
    }
    if (ReadVec3(node, "scale", value)) {
        transform.SetLocalScale(value);
    }
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) {
        object.SetActive(it->get<bool>());
    }
}

void TemplateBuilder::AddComponents(const nlohmann::json& node, SceneObject& object) {
    auto list = node.find("components");
    if (list == node.end()) {
        return;
    }
    if (!list->is_array()) {
        Error("\"components\" of \"" + object.Name() + "\" must be a list");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        const std::string type =
            entry.is_object() ? entry.value("type", std::string()) : std::string();
        std::unique_ptr<Component> component = _engine.Registry().Create(type);
        // Only this entry is skipped; the rest of the list is still added.
        if (!component) {
            Error("unknown component type \"" + type + "\" on \"" + object.Name() + "\"");
            continue;
        }
        Component& added = object.AddComponent(std::move(component));
        if (auto enabled = entry.find("enabled"); enabled != entry.end() && enabled->is_boolean()) {
            added.SetEnabled(enabled->get<bool>());
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            // Stores a pointer into the description, not a copy, so the JSON must stay alive and
            // unchanged until ReadFields has run.
            _pending.push_back({&added, &*fields});
        }
    }
}

void TemplateBuilder::ReadFields() {
    auto resolve = [this](std::string_view id) -> SceneObject* {
        auto it = _ids.find(std::string(id));
        // Ids are looked up among this builder's objects only, and an unknown one gives null.
        return it == _ids.end() ? nullptr : it->second;
    };
    for (const PendingFields& pending : _pending) {
        // The last argument says where the fields belong, such as: template "Door", "Handle" for
        // an object named Handle in the template Door.
        JsonFieldReader reader(*pending.fields, _engine.Assets(), resolve,
                               _context + ", \"" + pending.component->Object().Name() + "\"");
        pending.component->VisitFields(reader);
    }
    // Emptied so that another call doesn't read the same fields again; _ids is kept.
    _pending.clear();
}

}  // namespace Platform
