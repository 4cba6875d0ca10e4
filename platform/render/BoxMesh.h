#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {

class Mesh;

// A model made of axis-aligned boxes, each with one atlas tile on all its faces. When created it
// builds the mesh of the MeshRenderer on its object.
class BoxMesh : public Component {
public:
    // Atlas units: an atlas of 8 x 8 tiles.
    static constexpr float DefaultTileSize = 0.125f;

    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        // Lower-left corner of the tile, in atlas units.
        glm::vec2 tile{0.0f};

        void VisitFields(FieldVisitor& visitor);
    };

    // Replaces the mesh with one submesh: four vertices and two triangles a face, wound so that
    // (v2 - v1) x (v3 - v1) points out of the box; white vertex colours; the tile on channel 0.
    static void Build(std::span<const Box> boxes, float tileSize, Mesh& mesh);

    const std::vector<Box>& Boxes() const { return _boxes; }

    // "_boxes": [{"center", "size", "tile"}], "_tileSize".
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    std::vector<Box> _boxes;
    float _tileSize = DefaultTileSize;
};

}  // namespace Platform
