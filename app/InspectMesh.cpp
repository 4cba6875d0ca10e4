/*
 * Builds the render and collision meshes of one chunk of a loaded world and prints them as one
 * line of JSON. AddInspectMesh binds the command line to an InspectMesh, and PrintInspectMesh
 * later works from it. It picks the chunk, sets up an engine with the block catalogue, passes the
 * switches to ChunkRenderer, renders, expands the result and writes the text. The JSON is written
 * piece by piece into one buffer by the Append functions, so each of them must leave its brackets
 * and commas balanced.
 */
#include "InspectMesh.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "DefaultBlockList.h"
#include "Subcommand.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "render/ChunkMeshLists.h"
#include "render/ChunkRenderer.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"

namespace Tarrowind {

namespace {

using VoxelEngine::ChunkRenderer;

// Adds an option that takes the word on or off. The check rejects other words before the callback
// runs, so comparing with "on" is enough. `value` is captured by reference and must outlive
// parsing. The default string is only what the help shows; the real default is what `value`
// already holds.
void AddSwitch(CLI::App& command, const std::string& name, bool& value,
               const std::string& description) {
    command
        .add_option_function<std::string>(
            name, [&value](const std::string& state) { value = state == "on"; }, description)
        ->check(CLI::IsMember({"on", "off"}))
        ->type_name("on|off")
        ->default_str(value ? "on" : "off");
}

// The catalogue gives the atlas tiles and tells the model blocks.
void CreateCatalogue(Platform::Engine& engine) {
    // Named so that it lasts until the function ends; an unnamed temporary would be gone before
    // the list is loaded.
    const Platform::LogCapture quiet;
    std::shared_ptr<VoxelEngine::BlockBaseList> list = LoadDefaultBlockList(engine);
    auto& catalogue = engine.CreateObject("BlockTypes").AddComponent<VoxelEngine::BlockTypes>();
    catalogue.CreateBlockBaseList(*list);
}

// Nine significant digits are enough to read back exactly the same finite float; 0.1f is written
// as 0.100000001.
void AppendNumber(fmt::memory_buffer& out, float value) {
    fmt::format_to(std::back_inserter(out), "{:.9g}", value);
}

void AppendNumber(fmt::memory_buffer& out, unsigned value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

// [[a, b], [c, d], ...] from the elements' numbers.
template <class T, class Numbers>
void AppendList(fmt::memory_buffer& out, std::span<const T> items, Numbers numbers) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out.push_back('[');
        bool first = true;
        // `numbers` returns a small array by value, which the loop keeps alive. Its element type,
        // float or unsigned, picks the AppendNumber overload.
        for (auto number : numbers(items[i])) {
            if (!first) {
                out.push_back(',');
            }
            AppendNumber(out, number);
            first = false;
        }
        out.push_back(']');
    }
    out.push_back(']');
}

// Writes a flat list, unlike AppendList, which wraps each element in its own brackets. No indices
// give [].
void AppendIndices(fmt::memory_buffer& out, std::span<const std::uint32_t> indices) {
    out.push_back('[');
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        AppendNumber(out, indices[i]);
    }
    out.push_back(']');
}

// Writes one index list per submesh. An empty submesh still gives [], so a list's position remains
// the submesh number.
void AppendSubmeshes(fmt::memory_buffer& out, const Platform::Mesh& mesh) {
    out.push_back('[');
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        if (subMesh > 0) {
            out.push_back(',');
        }
        AppendIndices(out, mesh.Triangles(subMesh));
    }
    out.push_back(']');
}

// Keys come out in a fixed order. For the collision mesh only the triangle indices are written,
// while the vertex data is that of the render mesh.
std::string MeshJson(const Platform::Mesh& render, const Platform::Mesh& collision) {
    fmt::memory_buffer out;
    const auto append = [&out](std::string_view text) { out.append(text); };
    append(R"({"vertices":)");
    AppendList(out, render.Vertices(), [](const glm::vec3& v) {
        return std::array<float, 3>{v.x, v.y, v.z};
    });
    append(R"(,"colors":)");
    AppendList(out, render.Colors(), [](const Platform::Color32& c) {
        // The channels are widened to unsigned so that they print as numbers through the unsigned
        // overload.
        return std::array<unsigned, 4>{c.r, c.g, c.b, c.a};
    });
    append(R"(,"uv":)");
    AppendList(out, render.UVs(0), [](const glm::vec2& v) {
        return std::array<float, 2>{v.x, v.y};
    });
    append(R"(,"uv2":)");
    AppendList(out, render.UVs(1), [](const glm::vec2& v) {
        return std::array<float, 2>{v.x, v.y};
    });
    append(R"(,"submeshes":)");
    AppendSubmeshes(out, render);
    append(R"(,"collision":)");
    AppendSubmeshes(out, collision);
    out.push_back('}');
    return fmt::to_string(out);
}

// Gets the grid's size from the last chunk, which relies on the list being non-empty and ending at
// the far corner on all three axes. If Size were 16 and the last chunk lay at x = 48, gridX would
// be 48 / 16 + 1 = 4, and cx could be 0 to 3. The exception thrown for an index beyond that is
// caught in PrintInspectMesh.
VoxelEngine::Chunk& ChunkOf(VoxelEngine::World& world, const InspectMesh& mesh) {
    const VoxelEngine::Chunk& last = world.Chunks().back();
    const int gridX = last.Wx() / VoxelEngine::Chunk::Size + 1;
    const int gridY = last.Wy() / VoxelEngine::Chunk::Size + 1;
    const int gridZ = last.Wz() / VoxelEngine::Chunk::Size + 1;
    if (mesh.cx < 0 || mesh.cy < 0 || mesh.cz < 0 || mesh.cx >= gridX || mesh.cy >= gridY ||
        mesh.cz >= gridZ) {
        throw std::out_of_range(fmt::format("chunk {} {} {} is outside the grid of {} x {} x {}",
                                            mesh.cx, mesh.cy, mesh.cz, gridX, gridY, gridZ));
    }
    return world.ChunkAt(mesh.cx, mesh.cy, mesh.cz);
}

}  // namespace

// The options write straight into `mesh`, so it must stay in place until parsing is over. The
// stored `command` is what RunInspect asks to learn whether this form was used.
void AddInspectMesh(CLI::App& inspect, InspectMesh& mesh) {
    mesh.command = inspect.add_subcommand(
        "mesh", "The render and collision meshes of the chunk CX CY CZ, in build order");
    mesh.command->add_option("CX", mesh.cx, "Chunk index on x")->required();
    mesh.command->add_option("CY", mesh.cy, "Chunk index on y")->required();
    mesh.command->add_option("CZ", mesh.cz, "Chunk index on z")->required();
    AddSwitch(*mesh.command, "--smooth-light", mesh.smoothLight, "Light smoothed per vertex");
    AddSwitch(*mesh.command, "--voxel-border", mesh.voxelBorder, "Edge flags in the second uv");
    AddSwitch(*mesh.command, "--light-attenuation", mesh.lightAttenuation,
              "Draw the darkest flat light as it is instead of 200");
}

int PrintInspectMesh(VoxelEngine::World& world, const InspectMesh& mesh) {
    try {
        // Looked up first, so a bad index fails before an engine and catalogue are created.
        VoxelEngine::Chunk& chunk = ChunkOf(world, mesh);
        Platform::Engine engine;
        CreateCatalogue(engine);
        // These settings belong to the class and not to one call, so they must be set before
        // Render and remain in force after it.
        ChunkRenderer::SetSmoothLight(mesh.smoothLight);
        ChunkRenderer::SetVoxelBorder(mesh.voxelBorder);
        ChunkRenderer::SetLightAttenuation(mesh.lightAttenuation);
        Platform::Mesh renderQuads;
        Platform::Mesh collisionQuads;
        ChunkRenderer::Render(chunk, renderQuads, collisionQuads);
        Platform::Mesh render;
        Platform::Mesh collision;
        // Render's output goes through this step before printing; MeshJson gets the expanded
        // meshes, not the quads.
        VoxelEngine::ChunkMeshLists::Expand(renderQuads, collisionQuads, render, collision);
        fmt::print("{}\n", MeshJson(render, collision));
        return ExitSuccess;
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind inspect: {}\n", e.what());
        return ExitFailure;
    }
}

}  // namespace Tarrowind
