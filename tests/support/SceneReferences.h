/*
 * Walks a component's serialised fields as a visitor and collects a map from field path to whether
 * the reference is set. The begin and end callbacks keep a stack of path pieces, and the object
 * and asset callbacks join that stack with the field's name to form the key. Begins and ends must
 * pair up, since a leftover piece would prefix each later path.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace Testing {

// The references among a component's serialised fields, each with whether it is set: scene
// objects, components and assets, by their path ("_toolsControler._anchor",
// "m_FootstepSounds[0]"). Plain values are left out; nothing is changed.
class SceneReferences : private Platform::FieldVisitor {
public:
    static std::map<std::string, bool> Of(Platform::Component& component) {
        SceneReferences references;
        component.VisitFields(references);
        // A member of a local is not moved implicitly; without std::move the map would be copied.
        return std::move(references._set);
    }

private:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec2&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, glm::quat&) override {}
    void ObjectField(std::string_view name, Platform::SceneObject*& object) override {
        // Two references with the same path share one entry, and the later one wins.
        _set[Path(name)] = object != nullptr;
    }
    void AssetField(std::string_view name, std::shared_ptr<Platform::Asset>& asset,
                    const std::type_info&) override {
        _set[Path(name)] = asset != nullptr;
    }
    bool BeginRecord(std::string_view name) override {
        _path.push_back(std::string(name) + ".");
        return true;
    }
    void EndRecord() override { _path.pop_back(); }
    // The length is neither read nor changed, so the visited list keeps its size.
    bool BeginList(std::string_view name, std::size_t&) override {
        _path.push_back(std::string(name));
        return true;
    }
    void BeginElement(std::size_t index) override {
        _path.push_back("[" + std::to_string(index) + "]");
    }
    void EndElement() override { _path.pop_back(); }
    void EndList() override { _path.pop_back(); }

    std::string Path(std::string_view name) const {
        std::string path;
        for (const std::string& part : _path) {
            path += part;
        }
        // Pieces "m_FootstepSounds" and "[0]" with an empty name give "m_FootstepSounds[0]"; a
        // record's piece already ends in its dot.
        return path + std::string(name);
    }

    std::vector<std::string> _path;
    std::map<std::string, bool> _set;
};

}  // namespace Testing
