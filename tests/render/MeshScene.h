#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "render/ChunkMeshLists.h"
#include "render/ChunkRenderer.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelEngine::Testing {

using FaceDirection = ChunkRenderer::FaceDirection;

// The atlas tiles every record of the scene's catalogue gets: one row per type (type mod 8),
// one column per kind of tile, so a wrong tile shows which type and which kind it came from.
inline glm::vec2 TileOf(BlockType type, int column) {
    return {0.125f * static_cast<float>(column),
            0.125f * static_cast<float>(static_cast<int>(type) % 8)};
}
inline glm::vec2 BottomTile(BlockType type) {
    return TileOf(type, 0);
}
inline glm::vec2 TopTile(BlockType type) {
    return TileOf(type, 1);
}
inline glm::vec2 SideTile(BlockType type) {
    return TileOf(type, 2);
}
inline glm::vec2 GeneralTile(BlockType type) {
    return TileOf(type, 3);
}

// One quad of a build, read back from its meshes.
struct Quad {
    int list = 0;
    std::uint32_t first = 0;  // index of v1 in the vertex list
    std::array<glm::vec3, 4> vertices{};
    std::array<std::uint8_t, 4> lights{};
    std::array<glm::vec2, 4> uv{};
    std::array<glm::vec2, 4> uv2{};

    // (v2 - v1) x (v3 - v1), which points away from the block.
    glm::vec3 Normal() const {
        return glm::cross(vertices[1] - vertices[0], vertices[2] - vertices[0]);
    }
    // For axis-aligned faces: the face direction of the normal.
    FaceDirection Direction() const {
        const glm::vec3 n = Normal();
        if (std::abs(n.y) > 0.5f * (std::abs(n.x) + std::abs(n.z))) {
            return n.y > 0 ? FaceDirection::Top : FaceDirection::Bottom;
        }
        if (std::abs(n.z) > std::abs(n.x)) {
            return n.z > 0 ? FaceDirection::Front : FaceDirection::Back;
        }
        return n.x > 0 ? FaceDirection::Left : FaceDirection::Right;
    }
    // For axis-aligned faces: the local position of the block the face belongs to.
    Vector3i Block() const {
        const glm::vec3 centre = (vertices[0] + vertices[1] + vertices[2] + vertices[3]) * 0.25f -
                                 0.25f * glm::normalize(Normal());
        return {static_cast<int>(std::floor(centre.x)), static_cast<int>(std::floor(centre.y)),
                static_cast<int>(std::floor(centre.z))};
    }
};

// A chunk's meshes as the game keeps them (quads) and the lists they stand for.
struct BuiltMeshes {
    Platform::Mesh renderQuads;
    Platform::Mesh collisionQuads;
    Platform::Mesh render;
    Platform::Mesh collision;

    void Build(Chunk& chunk) {
        ChunkRenderer::Render(chunk, renderQuads, collisionQuads);
        ChunkMeshLists::Expand(renderQuads, collisionQuads, render, collision);
    }
};

// Every quad of a build in vertex order, whichever list it went to: lists 0..2 are the render
// mesh's submeshes, list 3 the collision mesh's second.
inline std::vector<Quad> BuiltQuads(const Platform::Mesh& render, const Platform::Mesh& collision) {
    std::vector<Quad> quads;
    for (int list = 0; list < ChunkRenderer::IndexListCount; ++list) {
        const auto indices = list == ChunkRenderer::CollisionOnlySubMesh ? collision.Triangles(1)
                                                                         : render.Triangles(list);
        for (std::size_t i = 0; i + 6 <= indices.size(); i += 6) {
            Quad quad;
            quad.list = list;
            quad.first = indices[i];
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint32_t vertex = quad.first + k;
                quad.vertices[k] = render.Vertices()[vertex];
                quad.lights[k] = render.Colors()[vertex].r;
                quad.uv[k] = render.UVs(0)[vertex];
                quad.uv2[k] = render.UVs(1)[vertex];
            }
            quads.push_back(quad);
        }
    }
    std::sort(quads.begin(), quads.end(),
              [](const Quad& a, const Quad& b) { return a.first < b.first; });
    return quads;
}

// A world of 3 x 3 x 3 chunks of Air whose middle chunk is meshed. Blocks are placed by their
// local coordinates in that chunk (-8..15 reach into the neighbours), so every neighbour read
// lies inside the world. A catalogue gives each type the tiles of TileOf.
class MeshScene {
public:
    static constexpr int Offset = Chunk::Size;

    // `extraFields` adds record fields by type name: {"Red": {"_model": "Model"}}.
    explicit MeshScene(int airLight = Block::MaxLight, const nlohmann::json& extraFields = {}) {
        auto bytes = world.WorldInBytes();
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<std::uint8_t>(BlockType::Air);
            bytes[i + 1] = static_cast<std::uint8_t>(airLight);
        }
        engine.Assets().AddSource(AnyTemplate());
        catalogue = &engine.CreateObject("Catalogue").AddComponent<BlockTypes>();
        std::vector<std::pair<BlockType, std::shared_ptr<BlockBase>>> records;
        for (BlockType type : AllBlockTypes()) {
            nlohmann::json fields{{"_textureBottomUV", Json(BottomTile(type))},
                                  {"_textureTopUV", Json(TopTile(type))},
                                  {"_textureSideUV", Json(SideTile(type))},
                                  {"_textureUV", Json(GeneralTile(type))}};
            const std::string name(BlockTypeName(type));
            if (extraFields.contains(name)) {
                fields.update(extraFields[name]);
            }
            records.emplace_back(type, MakeBlockBase(name, fields, engine.Assets()));
        }
        catalogue->CreateBlockBaseList(*MakeList(std::move(records)));
    }

    void Put(const Vector3i& local, BlockType type) {
        const Vector3i at = World(local);
        world.Set(at, VoxelEngine::Block(type, at.x, at.y, at.z));
    }
    void Put(const Vector3i& local, BlockType type, int light) {
        Put(local, type);
        SetLight(local, light);
    }
    void SetLight(const Vector3i& local, int light) { world(World(local)).SetLight(light); }
    VoxelEngine::Block& At(const Vector3i& local) { return world(World(local)); }

    Chunk& Middle() { return world.ChunkAt(1, 1, 1); }
    void Build() { meshes.Build(Middle()); }
    std::vector<Quad> BuildQuads() {
        Build();
        return BuiltQuads(render, collision);
    }

    // The catalogue logs that no world data names a block list.
    Platform::LogCapture log;
    Platform::Engine engine;
    BlockTypes* catalogue = nullptr;
    VoxelEngine::World world{"mesh", "", 3, 3, 3};
    BuiltMeshes meshes;
    const Platform::Mesh& render = meshes.render;
    const Platform::Mesh& collision = meshes.collision;

private:
    static Vector3i World(const Vector3i& local) {
        return local + Vector3i(Offset, Offset, Offset);
    }
    static nlohmann::json Json(const glm::vec2& uv) { return {uv.x, uv.y}; }
};

// The settings a test wants, put back to the defaults when it ends.
class ScopedRendererSettings {
public:
    ScopedRendererSettings(bool smoothLight, bool voxelBorder, bool lightAttenuation = false) {
        ChunkRenderer::SetSmoothLight(smoothLight);
        ChunkRenderer::SetVoxelBorder(voxelBorder);
        ChunkRenderer::SetLightAttenuation(lightAttenuation);
    }
    ~ScopedRendererSettings() {
        ChunkRenderer::SetSmoothLight(false);
        ChunkRenderer::SetVoxelBorder(false);
        ChunkRenderer::SetLightAttenuation(false);
    }
    ScopedRendererSettings(const ScopedRendererSettings&) = delete;
    ScopedRendererSettings& operator=(const ScopedRendererSettings&) = delete;
};

}  // namespace VoxelEngine::Testing
