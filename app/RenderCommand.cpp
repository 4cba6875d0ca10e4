/*
 * Draws a world file to a PNG without a window. RunRender loads the world, takes materials, fog
 * and sky from a catalogue world, builds one mesh per chunk, places the camera, and then draws
 * into an off-screen target that is read back and written out. Scene owns the meshes and
 * materials, and the draw list only points into it. The look is set up before meshing and before
 * the camera is placed, as the later steps use the block catalogue and the fog colour.
 */
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Arguments.h"
#include "DefaultBlockList.h"
#include "Subcommands.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Png.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/Renderer.h"
#include "render/ChunkRenderer.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"

namespace Tarrowind {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VoxelEngine::World;

// The fog ramps up over the last units before the far plane, as in the game.
constexpr float FogDepth = 7.5f;

struct RenderOptions {
    std::string file;
    std::string out;
    std::string size = "640x360";
    std::string camera;
    std::string look;
    float fov = 60;
    float far = 1000;
    std::string worldId;
};

// A failure that is not about the arguments' form: RunRender gives it ExitFailure, whereas a
// CLI::ValidationError gives ExitUsage.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What gets drawn: one render mesh per chunk, the world's materials and the sky.
struct Scene {
    // Runs parallel to chunkPlaces: index i is the same chunk in both. The pointers keep each mesh
    // at a fixed address while the vector grows.
    std::vector<std::unique_ptr<Platform::Mesh>> chunkMeshes;
    std::vector<glm::mat4> chunkPlaces;
    // In the order opaque, transparent, cutout.
    std::array<std::shared_ptr<Platform::Material>, 3> chunkMaterials;
    Platform::Mesh skyMesh;
    // Null when the catalogue world names no sky material, and then no sky is drawn.
    std::shared_ptr<Platform::Material> skyMaterial;
};

// Reads "1,2.5,-3" as three floats. The final peek rejects anything left over, so "1,2,3,4" and
// "1,2,3m" fail instead of being cut short.
glm::vec3 ParsePoint(const std::string& text) {
    glm::vec3 point;
    char a = 0;
    char b = 0;
    std::istringstream in(text);
    if (!(in >> point.x >> a >> point.y >> b >> point.z) || a != ',' || b != ',' ||
        in.peek() != EOF) {
        throw CLI::ValidationError("--camera", "expects X,Y,Z: " + text);
    }
    return point;
}

std::unique_ptr<World> LoadWorld(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // On Linux a stream can open a folder without an error, so a successful open alone does not
    // prove there is a file.
    if (!file || fs::is_directory(path)) {
        throw RenderError(fmt::format("cannot load {}: no readable file", path.string()));
    }
    try {
        const auto header = VoxelEngine::WorldFileFormat::ReadHeader(file);
        // Rounds up to whole chunks. If Size were 16, 40 blocks would give (40 + 15) / 16 = 3.
        const auto chunks = [](int blocks) {
            return (blocks + VoxelEngine::Chunk::Size - 1) / VoxelEngine::Chunk::Size;
        };
        auto world = std::make_unique<World>(path.stem().string(), "", chunks(header.sizeX),
                                             chunks(header.sizeY), chunks(header.sizeZ));
        // The World opens the file again by folder and name; the stream above served only to learn
        // the size it must be built with.
        world->Load(path.parent_path(), path.filename().string());
        return world;
    } catch (const VoxelEngine::WorldLoadException& e) {
        throw RenderError(fmt::format("cannot load {}: {}", path.string(), e.what()));
    }
}

// The catalogue world with the id, or the first one for an empty id.
std::shared_ptr<VoxelEngine::WorldData> FindWorldData(Platform::Engine& engine,
                                                      const std::string& id) {
    auto list = engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    if (list == nullptr) {
        throw RenderError("the built-in bundle has no world catalogue");
    }
    VoxelGame::WorldSelectionConfig* config = list->FindWorld(id);
    if (config == nullptr) {
        throw RenderError(fmt::format("no catalogue world {} (there are: {})", id,
                                      fmt::join(list->WorldIds(), ", ")));
    }
    return config->VoxelWorldData();
}

std::shared_ptr<Platform::Material> FindMaterial(Platform::Engine& engine,
                                                 const std::string& name) {
    // An empty name means the world has no such material, so it gives null without asking the
    // assets.
    return name.empty() ? nullptr : engine.Assets().Find<Platform::Material>(name);
}

// The catalogue, the world's materials, its fog and water colours as the game sets them.
void SetUpWorldLook(Platform::Engine& engine, const RenderOptions& options, Scene& scene) {
    const Platform::LogCapture quiet;
    // Comes before FindWorldData, which needs the catalogue's own asset types to be readable.
    VoxelGame::RegisterCatalogueAssetDecoders();
    LoadDefaultBlockList(engine);
    std::shared_ptr<const VoxelEngine::WorldData> data = FindWorldData(engine, options.worldId);
    // The source is set before the BlockTypes component is created. The lambda holds a shared
    // pointer, so the data outlives this function.
    VoxelEngine::BlockTypes::SetWorldDataSource([data] { return data; });
    engine.CreateObject("BlockTypes").AddComponent<VoxelEngine::BlockTypes>();
    scene.chunkMaterials = {FindMaterial(engine, data->OpaqueMaterial()),
                            FindMaterial(engine, data->TransparentMaterial()),
                            FindMaterial(engine, data->CutoutMaterial())};
    scene.skyMaterial = FindMaterial(engine, data->SkydomeMaterial());
    Platform::RenderSettings::SetFog(true);
    Platform::RenderSettings::SetFogColor(data->FogColor());
    Platform::ShaderGlobals::EnableKeyword("FOG_ON");
    // Fog starts this far from the camera and is complete at the far plane. With the default of
    // 1000 it starts at 992.5 and deepens over 7.5 units.
    Platform::ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", options.far - FogDepth);
    Platform::ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", FogDepth);
    Platform::ShaderGlobals::SetGlobalColor("_WaterColor", data->WaterColor());
    // Keeps the shaders in step with the mesh builder, whose border setting decides whether the
    // keyword is needed.
    if (VoxelEngine::ChunkRenderer::VoxelBorder()) {
        Platform::ShaderGlobals::EnableKeyword("VOXEL_BORDER");
    }
}

void BuildChunkMeshes(World& world, Scene& scene) {
    // Render requires a collision mesh, but the picture does not, so one is reused for all chunks
    // and then dropped.
    Platform::Mesh collision;
    for (VoxelEngine::Chunk& chunk : world.Chunks()) {
        auto mesh = std::make_unique<Platform::Mesh>();
        VoxelEngine::ChunkRenderer::Render(chunk, *mesh, collision);
        scene.chunkMeshes.push_back(std::move(mesh));
        // Added in the same pass as the mesh, which keeps the two vectors aligned.
        scene.chunkPlaces.push_back(
            glm::translate(glm::mat4(1.0f), glm::vec3(chunk.Wx(), chunk.Wy(), chunk.Wz())));
    }
}

// Above the world's centre, looking at it from the south at 45 degrees.
void PlaceCamera(const World& world, const RenderOptions& options, Platform::Camera& camera) {
    const glm::vec3 size(world.WorldVisibleSizeX(), world.WorldVisibleSizeY(),
                         world.WorldVisibleSizeZ());
    // Going up and back by the same distance gives the 45 degree view. A world of 64 x 32 x 128
    // has reach 76.8, so the camera stands at (32, 92.8, -12.8) and looks at the centre (32, 16,
    // 64).
    const float reach = std::max(size.x, size.z) * 0.6f;
    glm::vec3 position(size.x / 2, size.y / 2 + reach, size.z / 2 - reach);
    glm::vec2 look(0, 45);
    if (!options.camera.empty()) {
        position = ParsePoint(options.camera);
    }
    // Independent of --camera: giving only a position keeps yaw 0 and pitch 45, which then need
    // not face the centre.
    if (!options.look.empty()) {
        const auto pair = ParsePair(options.look, ',');
        if (!pair) {
            throw CLI::ValidationError("--look", "expects YAW,PITCH: " + options.look);
        }
        look = {(*pair)[0], (*pair)[1]};
    }
    camera.GetTransform().SetPosition(position);
    // `look` holds yaw then pitch, while the rotation takes pitch about x first, hence the swap.
    camera.GetTransform().SetRotation(Platform::EulerRotation({look.y, look.x, 0}));
    camera.SetFieldOfView(options.fov);
    camera.SetFarClipPlane(options.far);
    // Pixels that nothing covers get the fog's colour, so distant chunks fade into the background.
    // SetUpWorldLook must have set it by now.
    camera.SetBackgroundColor(Platform::RenderSettings::FogColor());
}

// The items hold pointers and spans into `scene`, so it must outlive the list and stay unchanged
// while the list is in use.
std::vector<Platform::DrawItem> DrawList(const Scene& scene, const Platform::Camera& camera) {
    std::vector<Platform::DrawItem> items;
    if (scene.skyMaterial != nullptr) {
        // Placed at the camera's position, so the sky stays around the viewer wherever the camera
        // is put.
        items.push_back({&scene.skyMesh, std::span(&scene.skyMaterial, 1),
                         glm::translate(glm::mat4(1.0f), camera.GetTransform().Position())});
    }
    for (std::size_t i = 0; i < scene.chunkMeshes.size(); ++i) {
        items.push_back({scene.chunkMeshes[i].get(), scene.chunkMaterials, scene.chunkPlaces[i]});
    }
    return items;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int RunRender(const RenderOptions& options) {
    try {
        // Parsed first, so a malformed size is reported before the world is loaded.
        const glm::ivec2 size = ParseSize(options.size);
        std::unique_ptr<World> world = LoadWorld(options.file);
        Platform::Engine engine;
        Scene scene;
        SetUpWorldLook(engine, options, scene);
        const Platform::BoxMesh::Box dome{glm::vec3(0.0f), glm::vec3(20.0f)};
        Platform::BoxMesh::Build(std::span(&dome, 1), 1.0f, scene.skyMesh);
        auto meshStart = Clock::now();
        BuildChunkMeshes(*world, scene);
        const double meshing = MillisecondsSince(meshStart);

        Platform::Camera& camera = engine.CreateObject("Camera").AddComponent<Platform::Camera>();
        PlaceCamera(*world, options, camera);
        // This time covers creating the context, target and renderer, the drawing itself and
        // reading the pixels back, but not writing the PNG.
        const auto drawStart = Clock::now();
        // OpenGL objects need a context, so it is declared before the target and renderer and, as
        // locals are destroyed in reverse, outlives both.
        Platform::GL::EglContext context;
        Platform::GL::FrameTarget target(size.x, size.y);
        Platform::GL::Renderer renderer([&engine](std::string_view name) {
            return engine.Assets().Find<Platform::Texture>(name);
        });
        const std::vector<Platform::DrawItem> items = DrawList(scene, camera);
        renderer.Render(camera, items, target);
        const Platform::Image image = target.ReadImage();
        const double drawing = MillisecondsSince(drawStart);
        Platform::WritePng(options.out, image);
        fmt::print("meshing {:.1f} ms ({} chunks), drawing {:.1f} ms ({} of {} meshes)\n", meshing,
                   scene.chunkMeshes.size(), drawing, renderer.Stats().Visible, items.size());
        return ExitSuccess;
    } catch (const CLI::ValidationError& e) {
        fmt::print(stderr, "tarrowind render: {}\n", e.what());
        return ExitUsage;
    } catch (const std::exception& e) {
        fmt::print(stderr, "tarrowind render: {}\n", e.what());
        return ExitFailure;
    }
}

}  // namespace

Subcommand AddRenderCommand(CLI::App& app) {
    // The parser refers to these fields and the callback reads them later, so the shared pointer
    // has to live on in the callback.
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand("render", "Draw a world file to a PNG, off-screen");
    command->add_option("FILE", options->file, "World file (.dat)")->required();
    command->add_option("--out", options->out, "PNG to write")->required();
    command->add_option("--size", options->size, "Picture size WxH")->capture_default_str();
    command->add_option("--camera", options->camera,
                        "Camera position X,Y,Z (default: above the centre)");
    command->add_option("--look", options->look, "Yaw and pitch in degrees YAW,PITCH (0,45)");
    // The limits keep away from 0 and 180 degrees, where a perspective view has no usable
    // projection.
    command->add_option("--fov", options->fov, "Vertical field of view in degrees")
        ->check(CLI::Range(1.0f, 179.0f))
        ->capture_default_str();
    // The lower limit is 7.5 + 1 = 8.5, which keeps the fog's start, far minus FogDepth, at least
    // 1 unit in front of the camera.
    command->add_option("--far", options->far, "Far plane distance")
        ->check(CLI::Range(FogDepth + 1, 100000.0f))
        ->capture_default_str();
    command->add_option("--bundle-world", options->worldId,
                        "Catalogue world whose materials, fog and sky to use (default: the first)");
    return {command, [options] { return RunRender(*options); }};
}

}  // namespace Tarrowind
