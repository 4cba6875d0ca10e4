/*
 * Renders small test scenes off screen and compares single pixels with expected colours to check
 * how the face marker and the pickaxe's block preview look. A base fixture builds an engine with
 * one camera, a GL renderer and a square target; its helper draws the enabled mesh renderers and
 * reads back the pixel at which a world point shows. The second fixture adds the tool and block
 * list from the content folder and moves the camera in front of the preview. The tests change
 * state through the highlight, a block message or a global shader value, then look again without
 * running an engine frame in between. The expected colours come from the sky, the atlas tiles or a
 * blend.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/CommonComponents.h"
#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/GlTestScene.h"
#include "platform/render/gl/Renderer.h"
#include "player/CharacterTool.h"
#include "player/FaceHighlight.h"
#include "player/PlayerComponents.h"
#include "support/ContentFile.h"
#include "support/RecordingComponent.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"

namespace VoxelGame::Character {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Platform::Color32;
using VoxelEngine::BlockType;

constexpr int Size = 320;
// The camera's background colour as bytes: 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204. A
// pixel of this colour means that nothing was drawn there, so change it together with
// SetBackgroundColor in the fixture.
const Color32 Sky{51, 102, 204, 255};

// The scene object of that name among the world scene's top-level objects.
json SceneObjectNamed(const std::string& name) {
    const json scene = json::parse(::Testing::ReadContentFile("scenes/TarrowindPlayer.json"));
    for (const json& object : scene["objects"]) {
        if (object.value("name", "") == name) {
            return object;
        }
    }
    // Without a match the caller gets an empty object rather than an error; the test notices this
    // later, when it finds that the highlight has no material or that the marker isn't drawn.
    return json::object();
}

// The face marker of the world scene and the pickaxe of the tools, drawn with an atlas of
// plain tiles by a camera at the origin that looks along +z.
class PlayerPicturesTest : public testing::Test {
protected:
    PlayerPicturesTest() {
        // The shader globals and render settings are shared by the whole process, so they are
        // reset before each test as well as after it; otherwise a value such as the tool light
        // would carry over into the next test.
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
        Platform::RegisterRenderComponents(engine.Registry());
        Platform::RegisterAnimComponents(engine.Registry());
        VoxelEngine::Utils::RegisterCommonComponents(engine.Registry());
        VoxelEngine::RegisterPlayerComponents(engine.Registry());
        _camera = &engine.CreateObject("Eye").AddComponent<Platform::Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        // The same size as the target, so that PixelOf and the drawn picture agree on where a
        // point falls.
        _camera->SetPixelSize(Size, Size);
    }
    ~PlayerPicturesTest() override {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
    }

    // Where a world point shows in the picture, x from the left and y from the top.
    glm::ivec2 PixelOf(const glm::vec3& point) const {
        // The point must lie in front of the camera and inside the view. The divide by w gives
        // coordinates from -1 to 1, and y is flipped because picture rows count downwards. A point
        // in the centre of the view, ndc (0, 0), lands on pixel (160, 160); an ndc x of 1 would
        // give 320, one past the last column.
        const glm::vec4 clip =
            _camera->ProjectionMatrix() * _camera->WorldToCameraMatrix() * glm::vec4(point, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x + 1.0f) * 0.5f * Size), int((1.0f - ndc.y) * 0.5f * Size)};
    }

    Color32 Seen(const glm::vec3& point) {
        // The list is gathered afresh on each call, so a renderer that was switched on or off
        // since the last look is taken into account at once.
        std::vector<Platform::DrawItem> items;
        for (Platform::MeshRenderer* renderer : Platform::MeshRenderer::Enabled()) {
            items.push_back(Platform::GL::Renderer::ItemOf(*renderer));
        }
        _renderer.Render(*_camera, items, _target);
        const glm::ivec2 pixel = PixelOf(point);
        // Only the colour shows on the screen, not the target's alpha.
        Color32 seen = Platform::GL::PixelAt(_target.ReadImage(), pixel.x, pixel.y);
        seen.a = 255;
        return seen;
    }

    // Members are built in the order in which they are declared: the GL context has to come first
    // because the atlas, the renderer and the target below are made with it.
    Platform::GL::EglContext& _context = Platform::GL::TestContext();
    Platform::LogCapture log;
    Platform::Engine engine;
    Platform::Camera* _camera = nullptr;
    std::shared_ptr<Platform::Texture> _atlas = Platform::GL::TileAtlas();
    // The renderer asks for textures by name through this callback. It answers just the block
    // atlas and returns null for other names. It captures this, so the fixture must stay in place
    // while the renderer lives.
    Platform::GL::Renderer _renderer{
        [this](std::string_view name) { return name == "BlockAtlas" ? _atlas : nullptr; }};
    Platform::GL::FrameTarget _target{Size, Size};
};

TEST_F(PlayerPicturesTest, TheFaceMarkerOutlinesTheCellWhiteOrRedAndFadesOut) {
    Platform::SceneObject& marker =
        engine.Instantiate(Platform::Template("FaceMarker", SceneObjectNamed("FaceMarker")));
    auto& owner =
        engine.CreateObject("Skills").AddComponent<Platform::Testing::RecordingComponent>();
    engine.RunFrame(0.02f);
    FaceHighlight highlight;
    highlight.Setup(owner, &marker);
    ASSERT_NE(highlight.Material(), nullptr);
    // The message after << is evaluated only if the expectation fails, so front() isn't called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    _camera->GetTransform().SetPosition({0.5f, 0.5f, 0.0f});
    const VoxelEngine::Vector3i cell{0, 0, 2};
    // The middle of the left edge of the cell's face towards the camera, and of the face.
    const glm::vec3 edge{0.5f - 0.5f * FaceHighlight::CellScale, 0.5f,
                         2.5f - 0.5f * FaceHighlight::CellScale};
    const glm::vec3 inside{0.5f, 0.5f, 2.0f};
    EXPECT_TRUE(Platform::GL::Near(Seen(edge), Sky)) << "hidden before the first touch";

    highlight.Show(cell, false, std::nullopt);
    EXPECT_TRUE(Platform::GL::Near(Seen(edge), {255, 255, 255, 255}));
    EXPECT_TRUE(Platform::GL::Near(Seen(inside), Sky)) << "only the edges are drawn";

    highlight.Show(cell, true, std::nullopt);
    EXPECT_TRUE(Platform::GL::Near(Seen(edge), {255, 0, 0, 255}));

    // Ten steps take the marker to half strength. Halfway between red (255, 0, 0) and the sky (51,
    // 102, 204) is (153, 51, 102), checked with a tolerance of 3 for the rounding of the blend.
    for (int step = 0; step < 10; ++step) {
        highlight.Fade();
    }
    EXPECT_TRUE(Platform::GL::Near(Seen(edge), {153, 51, 102, 255}, 3)) << "half faded";
    // These bring the total to 21 steps, after which the marker has faded out completely and is
    // back at the origin.
    for (int step = 0; step < 11; ++step) {
        highlight.Fade();
    }
    EXPECT_EQ(marker.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(Platform::GL::Near(Seen(edge), Sky));
}

// The real tools and block list; the camera straight in front of the pickaxe's preview.
class PickaxePreviewTest : public PlayerPicturesTest {
protected:
    PickaxePreviewTest() {
        const fs::path tools = fs::path(TARROWIND_CONTENT_DIR) / "tools";
        for (const auto& entry : fs::directory_iterator(tools / "clips")) {
            const std::string name = entry.path().stem().string();
            engine.Assets().Add(Platform::AnimationClip::Parse(
                name, ::Testing::ReadContentFile("tools/clips/" + name + ".json")));
        }
        // The clips and this template go into the asset store before the tool is instantiated
        // below, since it is looked up there by name.
        engine.Assets().Add(Platform::Template::Parse(
            "Tool_Pickaxe", ::Testing::ReadContentFile("tools/Tool_Pickaxe.json")));
        engine.Assets().AddSource(VoxelEngine::Testing::AnyTemplate());
        const auto list = VoxelEngine::LoadBlockBaseList(
            "BlockBaseList", ::Testing::ReadContentFile("worlds/default/BlockBaseList.json"),
            engine.Assets());
        // The catalogue is filled before the tool exists and runs its first frame. SideTile later
        // reads it through BlockTypes::Instance().
        engine.CreateObject("Catalogue")
            .AddComponent<VoxelEngine::BlockTypes>()
            .CreateBlockBaseList(*list);
        Platform::SceneObject& tool =
            engine.Instantiate(*engine.Assets().Find<Platform::Template>("Tool_Pickaxe"));
        engine.RunFrame(0.02f);
        // Turned to face the camera square on, its centre 0.6 ahead.
        Platform::Transform& preview = *tool.GetTransform().Find("Preview");
        preview.SetLocalRotation(glm::quat(1, 0, 0, 0));
        _centre = preview.Position();
        _camera->GetTransform().SetPosition(_centre - glm::vec3(0.0f, 0.0f, 0.6f));
        // The base constructor has just reset the globals, so full light is set here explicitly.
        SetToolLight(1.0f);
    }

    static void SetToolLight(float light) {
        Platform::ShaderGlobals::SetGlobalFloat(CharacterTool::ToolLightProperty, light);
    }

    // Turns a tile's corner in the 8 x 8 atlas into its index, counted from the top row. The uv
    // (0, 0.875) is tile 0; (0.25, 0.75) is column 2 in row 1, so 2 + 8 = tile 10. Rounding
    // absorbs small float errors.
    static int TileOf(const glm::vec2& uv) {
        return int(std::lround(uv.x * 8)) + 8 * int(std::lround((0.875f - uv.y) * 8));
    }
    // The type must be in the loaded block list, because the record is used without a null check.
    static int SideTile(BlockType type) {
        return TileOf(VoxelEngine::BlockTypes::Instance()->GetBlockType(type)->TextureSideUV());
    }
    static void Select(BlockType type) {
        Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
            Ziv::Broadcaster::BlockChangedMessage(type));
    }

    glm::vec3 _centre{0.0f};
};

TEST_F(PickaxePreviewTest, ThePreviewShowsTheSideTileOfTheSelectedBlock) {
    struct Case {
        BlockType type;
        float height;  // of the point looked at, from the preview's centre
        bool shown;
    };
    // The half block fills the lower half of the preview's box.
    const Case cases[] = {
        {BlockType::Brick, 0.05f, true},
        {BlockType::Grass, 0.05f, true},
        {BlockType::Stone, -0.05f, true},
        {BlockType::HalfTopBrick, -0.05f, true},
        {BlockType::HalfTopGrayBrick, 0.05f, false},
        {BlockType::HalfBottomGrayBrick, -0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VoxelEngine::BlockTypeName(c.type));
        // No frame runs before the picture is taken, so the preview has to change while the
        // message is being broadcast.
        Select(c.type);
        const Color32 seen = Seen(_centre + glm::vec3(0.0f, c.height, 0.0f));
        EXPECT_TRUE(
            Platform::GL::Near(seen, c.shown ? Platform::GL::TileColor(SideTile(c.type)) : Sky));
    }
    // If these two blocks shared a tile, the loop couldn't tell a preview that changes from one
    // that keeps the first block.
    EXPECT_NE(SideTile(BlockType::Brick), SideTile(BlockType::Grass));
}

TEST_F(PickaxePreviewTest, TheHeldToolDarkensWithTheToolLight) {
    Select(BlockType::Brick);
    const glm::vec3 point = _centre + glm::vec3(0.0f, 0.05f, 0.0f);
    const Color32 lit = Seen(point);
    SetToolLight(0.5f);
    const Color32 dim = Seen(point);
    // Integer division drops the fraction, so a channel of 101 is expected as 50.
    EXPECT_TRUE(Platform::GL::Near(
        dim, {std::uint8_t(lit.r / 2), std::uint8_t(lit.g / 2), std::uint8_t(lit.b / 2), 255}));
    // Black, not the sky colour: the preview is still drawn without light.
    SetToolLight(0.0f);
    EXPECT_TRUE(Platform::GL::Near(Seen(point), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace VoxelGame::Character
