/*
 * Finds a point in a template's JSON tree in two steps: a field among the root's components gives
 * an id, and a search through the tree for the object with that id gives the position. Absent or
 * malformed data at either step ends in the zero vector, not in an error.
 */
#include "voxel/ModelTemplatePoints.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Template.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

// The first component that has the field wins, whatever kind its value is, so the caller checks
// the kind. The result points into the object and lives no longer than it.
const json* FieldOfAnyComponent(const json& object, const std::string& field) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) {
        return nullptr;
    }
    for (const json& component : *components) {
        const auto fields = component.find("fields");
        if (fields != component.end() && fields->is_object() && fields->contains(field)) {
            return &(*fields)[field];
        }
    }
    return nullptr;
}

// Depth first, an object before its children, so among duplicate ids the first in document order
// is found.
const json* FindObjectWithId(const json& object, const std::string& id) {
    if (const auto own = object.find("id"); own != object.end() && *own == id) {
        return &object;
    }
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) {
        return nullptr;
    }
    for (const json& child : *children) {
        if (child.is_object()) {
            if (const json* found = FindObjectWithId(child, id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// All or nothing: [1, "a", 3] gives (0, 0, 0), not (1, 0, 0).
glm::vec3 PositionOf(const json& object) {
    const auto position = object.find("position");
    if (position == object.end() || !position->is_array() || position->size() != 3) {
        return glm::vec3(0.0f);
    }
    glm::vec3 value(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (!(*position)[i].is_number()) {
            return glm::vec3(0.0f);
        }
        value[i] = (*position)[i].get<float>();
    }
    return value;
}

}  // namespace

glm::vec3 TemplateParticleSpawnPoint(const Platform::Template& model) {
    const json* id = FieldOfAnyComponent(model.Root(), "_particleSpawnPoint");
    if (id == nullptr || !id->is_string()) {
        return glm::vec3(0.0f);
    }
    const json* point = FindObjectWithId(model.Root(), id->get<std::string>());
    return point != nullptr ? PositionOf(*point) : glm::vec3(0.0f);
}

}  // namespace VoxelEngine
