/*
 * A named asset that shares ownership of its templates; the list is filled through VisitFields and
 * read through a const accessor.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
// A declaration is enough here, since std::shared_ptr can hold an incomplete type.
class Template;
}  // namespace Platform

namespace VoxelEngine {

// The ambient particle templates of a world.
class ParticlesData : public Platform::Asset {
public:
    explicit ParticlesData(std::string name) : Asset(std::move(name)) {}

    const std::vector<std::shared_ptr<Platform::Template>>& Particle() const { return _particles; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<std::shared_ptr<Platform::Template>> _particles;
};

}  // namespace VoxelEngine
