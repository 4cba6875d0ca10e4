#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
class Template;
}  // namespace Platform

namespace VoxelEngine {

// The character templates a world is populated with.
class NPCsData : public Platform::Asset {
public:
    explicit NPCsData(std::string name) : Asset(std::move(name)) {}

    const std::vector<std::shared_ptr<Platform::Template>>& NPCs() const { return _npcs; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<std::shared_ptr<Platform::Template>> _npcs;
};

}  // namespace VoxelEngine
