/*
 * Draws the same chunk twice, once from the builder's quads and once from the vertex and index
 * lists they stand for, and demands identical pixels. The fixture sets up a camera, three
 * materials and a renderer with its own target; FillChunk and Build prepare both meshes and
 * Picture renders one of them. Shader globals and render settings are static, so they are reset
 * before and after each test. The comparison runs with smooth light and edges on, then off.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "MeshScene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/GlTestScene.h"
#include "platform/render/gl/Renderer.h"

namespace VoxelEngine {
namespace {

using Testing::MeshScene;
using Testing::ScopedRendererSettings;

constexpr int Width = 200;
constexpr int Height = 150;

// A chunk of every kind of quad the builder writes: cubes with smoothed light and edge flags,
// half blocks, glass with its copies, water, foliage, lights that differ from block to block.
void FillChunk(MeshScene& scene) {
    for (int x = 0; x < Chunk::Size; ++x) {
        for (int z = 0; z < Chunk::Size; ++z) {
            scene.Put({x, 0, z}, (x + z) % 3 == 0 ? BlockType::Stone : BlockType::Grass);
            // The remainder lies in 0 to 203, which gives lights from 51 to 254; at x = 7, z = 7
            // it is 574 % 204 = 166, hence 217.
            scene.SetLight({x, 1, z}, Block::MinLight + (x * 29 + z * 53) % 204);
        }
    }
    scene.Put({1, 1, 1}, BlockType::Dirt);
    scene.Put({2, 1, 1}, BlockType::Dirt);
    scene.Put({2, 2, 1}, BlockType::Stone);
    scene.Put({4, 1, 2}, BlockType::Glass);
    scene.Put({5, 1, 5}, BlockType::Water);
    scene.Put({6, 1, 5}, BlockType::Water);
    scene.Put({2, 1, 5}, BlockType::Foliage);
    scene.Put({6, 1, 1}, BlockType::Lamp);
    scene.Put({1, 1, 6}, BlockType::HalfBottomBrick);
    scene.Put({3, 1, 6}, BlockType::HalfTopGrayBrick);
}

class ChunkQuadPictureTest : public testing::Test {
protected:
    ChunkQuadPictureTest() {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
        _camera = &_scene.engine.CreateObject("Eye").AddComponent<Platform::Camera>();
        _camera->GetTransform().SetPosition({12, 15, 5});
        _camera->GetTransform().SetRotation(Platform::EulerRotation({42, 0, 0}));
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        _camera->SetFarClipPlane(100);
        // The order is that of the submeshes, opaque, water and cutout, because the draw item
        // hands over the materials as a plain list.
        const char* shaders[] = {"VoxelOpaque", "VoxelTransparent", "VoxelCutout"};
        for (const char* shader : shaders) {
            auto material = std::make_shared<Platform::Material>(shader, shader);
            material->SetTexture("_MainTex", "BlockAtlas");
            material->SetFloat("_Cutoff", 0.5f);
            material->EnableKeyword("VOXEL_BORDER");
            _materials.push_back(std::move(material));
        }
    }
    ~ChunkQuadPictureTest() override {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
    }

    Platform::Image Picture(const Platform::Mesh& mesh) {
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(MeshScene::Offset));
        // Both meshes get the same camera, materials and placement, so a differing pixel can come
        // only from the mesh data.
        const Platform::DrawItem item{&mesh, _materials, place};
        _renderer.Render(*_camera, std::span(&item, 1), _target);
        return _target.ReadImage();
    }

    // Members are initialised in declaration order, so the context is there before the atlas,
    // renderer and target that need it. It is a reference; the object itself lives elsewhere.
    Platform::GL::EglContext& _context = Platform::GL::TestContext();
    MeshScene _scene;
    Platform::Camera* _camera = nullptr;
    std::vector<std::shared_ptr<Platform::Material>> _materials;
    std::shared_ptr<Platform::Texture> _atlas = Platform::GL::TileAtlas();
    Platform::GL::Renderer _renderer{
        [this](std::string_view name) { return name == "BlockAtlas" ? _atlas : nullptr; }};
    Platform::GL::FrameTarget _target{Width, Height};
};

TEST_F(ChunkQuadPictureTest, AChunkDrawnFromItsQuadsLooksLikeTheListsTheyStandFor) {
    for (const bool smooth : {true, false}) {
        SCOPED_TRACE(smooth ? "smooth light and edges" : "flat light");
        const ScopedRendererSettings settings(smooth, smooth);
        FillChunk(_scene);
        _scene.Build();
        const Platform::Image fromQuads = Picture(_scene.meshes.renderQuads);
        const Platform::Image fromLists = Picture(_scene.render);
        ASSERT_EQ(fromQuads.Pixels.size(), fromLists.Pixels.size());
        int drawn = 0;
        int different = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Platform::Color32 lists = Platform::GL::PixelAt(fromLists, x, y);
                // The background 0.2, 0.4, 0.8 becomes 51, 102, 204 in bytes; a pixel counts as
                // drawn when its red or blue differs from that.
                drawn += lists.b != 204 || lists.r != 51 ? 1 : 0;
                different += Platform::GL::PixelAt(fromQuads, x, y) != lists ? 1 : 0;
            }
        }
        // More than 7500 of the 30000 pixels must be drawn; otherwise two empty pictures would
        // pass as equal.
        EXPECT_GT(drawn, Width * Height / 4) << "the chunk fills much of the view";
        EXPECT_EQ(different, 0);
    }
}

}  // namespace
}  // namespace VoxelEngine
