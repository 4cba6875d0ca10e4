/*
 * Covers what the player's skills do besides editing blocks: the respawn event, the light on the
 * tools, the highlight under the finger, the choice of tool and the block shown on the pickaxe.
 * The tests share a scene and a recorder of tool messages through a fixture. They change the
 * player, the world or the selection, run frames where time matters, and read the outcome from the
 * skills, from the scene objects or from material and shader values.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <stdexcept>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderGlobals.h"
#include "player/CharacterToolPickaxe.h"
#include "player/SkillsScene.h"

namespace VoxelGame::Character::Testing {
namespace {

using Tools = ToolData::Tools;
using PickaxeState = CharacterToolPickaxe::CharacterToolPickaxeState;
using Ziv::Broadcaster::MessageBroadcaster;
using Ziv::Broadcaster::WorldCreationFinishedMessage;

const glm::vec3 Down{0.0f, -1.0f, 0.0f};

// The tool announcements are heard from before the player is made.
class CharacterSkillsTest : public ::testing::Test {
protected:
    // Reads as the origin while the marker is hidden.
    glm::vec3 MarkerPosition() const {
        return scene.skills->Highlight().Marker()->GetTransform().Position();
    }
    float MarkerAlpha() const {
        return scene.skills->Highlight().Material()->GetColor(FaceHighlight::ColorProperty).a;
    }
    // Throws for a tool that is not in the list, because the result is a reference and there is
    // nothing to refer to.
    Platform::SceneObject& ToolObject(Tools type) const {
        for (const auto& tool : scene.skills->ToolsController().ToolList()) {
            if (tool.ToolType() == type) {
                return tool.ToolInstance->Object();
            }
        }
        throw std::logic_error("no such tool");
    }
    // The name may be a path such as full/fullTop. It has to exist, since the result of the search
    // is used unchecked.
    Platform::SceneObject& PickaxePart(const std::string& name) const {
        return ToolObject(Tools::Pickaxe).GetTransform().Find(name)->Object();
    }
    glm::vec4 PickaxeValue(const std::string& part, const char* property) const {
        return PickaxePart(part).GetComponent<Platform::MeshRenderer>()->GetMaterial()->GetColor(
            property);
    }

    // Must stay above the scene. Members are built in order of declaration, and making the scene
    // already announces the pickaxe. They are destroyed in reverse, so the recorder also outlives
    // the scene.
    ToolMessages messages;
    SkillsScene scene;
};

TEST_F(CharacterSkillsTest, RespawnIsRaisedInEveryFrameBelowTheGround) {
    int raised = 0;
    // The handler refers to a local variable while the scene belongs to the fixture and lives
    // longer, so the handler has to be removed before the test ends.
    const int id = scene.skills->AddRespawnPlayer([&raised] { ++raised; });
    Platform::Transform& body = scene.player->GetTransform();
    struct Step {
        float y;
        int frames;
        int total;
    };
    // Totals add up over the steps: 4 frames at -1 bring 4, and the single frame at exactly 0
    // brings a fifth, so ground level itself counts. At 0.5 nothing is added.
    for (const Step step :
         {Step{5.0f, 3, 0}, Step{-1.0f, 4, 4}, Step{0.0f, 1, 5}, Step{0.5f, 3, 5}}) {
        SCOPED_TRACE(step.y);
        body.SetPosition({30.0f, step.y, 30.0f});
        scene.Run(step.frames);
        EXPECT_EQ(raised, step.total);
    }
    scene.skills->RemoveRespawnPlayer(id);
    body.SetPosition({30.0f, -1.0f, 30.0f});
    scene.Run(2);
    EXPECT_EQ(raised, 5);
}

TEST_F(CharacterSkillsTest, TheToolLightFollowsTheGroundOnceTheWorldIsBuilt) {
    scene.player->GetTransform().SetPosition({30.5f, 20.2f, 30.5f});
    // The cell under the player's feet, which are at y = 20.2. Darkening it gives the light a
    // distant value to move towards.
    scene.world(30, 19, 30).SetLight(Block::MinLight);
    scene.Run(3);
    // Still full light after three frames over dark ground, because the world has not been
    // reported as finished.
    EXPECT_EQ(scene.skills->ToolsController().CurrentLight(), 1.0f);

    MessageBroadcaster::Instance().BroadcastMessage(WorldCreationFinishedMessage{});
    struct Step {
        float frame;
        float light;
    };
    // A 60th of a second closes a twelfth of the gap; a fifth of a second all of it.
    for (const Step step : {Step{1.0f / 60.0f, 1.0f - 0.8f / 12.0f}, Step{0.2f, 0.2f}}) {
        SCOPED_TRACE(step.frame);
        // The second argument is the length of the frame, which lets one frame stand for a fifth
        // of a second.
        scene.Run(1, step.frame);
        EXPECT_NEAR(scene.skills->ToolsController().CurrentLight(), step.light, 1e-5f);
        // The shaders read the light from this global, so it has to change in the same frame as
        // the controller's value.
        EXPECT_NEAR(Platform::ShaderGlobals::GetGlobalFloat(CharacterTool::ToolLightProperty),
                    step.light, 1e-5f);
    }
}

TEST_F(CharacterSkillsTest, TheHighlightFollowsTheFingerAndFadesASecondAfterItLeaves) {
    scene.Place({4, 10, 7}, BlockType::Stone);
    scene.Place({6, 10, 7}, BlockType::Stone);
    scene.Aim({4.5f, 14.0f, 7.5f}, Down);
    // Longer than the wait before the fade. Each drag starts that wait anew, so the marker is
    // still opaque at the end.
    for (int frame = 0; frame < 75; ++frame) {
        scene.skills->DragCallback(SkillsScene::Middle);
        scene.Run(1);
    }
    // Dragging marks the touched block itself, not the empty cell on top of it that a tap would
    // fill.
    EXPECT_EQ(MarkerPosition(), glm::vec3(4.5f, 10.5f, 7.5f));
    EXPECT_EQ(MarkerAlpha(), 1.0f);

    scene.Aim({6.5f, 14.0f, 7.5f}, Down);
    scene.skills->DragCallback(SkillsScene::Middle);
    // No frame has run since the drag: the marker moves within the call.
    EXPECT_EQ(MarkerPosition(), glm::vec3(6.5f, 10.5f, 7.5f));
    // Counted from the last drag, the marker is opaque at 45 frames, partly faded at 55 and gone
    // at 95.
    scene.Run(45);
    EXPECT_EQ(MarkerAlpha(), 1.0f);
    scene.Run(10);
    EXPECT_GT(MarkerAlpha(), 0.0f);
    EXPECT_LT(MarkerAlpha(), 1.0f);
    EXPECT_EQ(MarkerPosition(), glm::vec3(6.5f, 10.5f, 7.5f));
    scene.Run(40);
    // The end of the fade sends the marker back to the origin, as hiding it does.
    EXPECT_EQ(MarkerPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(scene.skills->Highlight().IsFading());
}

TEST_F(CharacterSkillsTest, ReachingForAnEmptyCellHidesTheHighlight) {
    scene.Place({4, 10, 7}, BlockType::Stone);
    scene.Aim({4.5f, 14.0f, 7.5f}, Down);
    scene.skills->DragCallback(SkillsScene::Middle);
    ASSERT_EQ(MarkerPosition(), glm::vec3(4.5f, 10.5f, 7.5f));

    // Emptied, its collider not yet rebuilt.
    scene.world(4, 10, 7).SetType(BlockType::Air);
    // The ray still hits the old collider, but the cell behind it is air. There is nothing to
    // remove, so the highlight must go and no removal may be announced.
    scene.skills->DestroyBlock(SkillsScene::Middle);

    EXPECT_EQ(MarkerPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(scene.listener.removed.empty());
}

TEST_F(CharacterSkillsTest, ExactlyOneToolIsShownAndEveryChoiceIsAnnounced) {
    struct Step {
        Tools chosen;
        Tools current;
        bool shown;
        float range;
    };
    EXPECT_EQ(messages.tools, std::vector<Tools>{Tools::Pickaxe});
    std::vector<Tools> announced = messages.tools;
    // The portal has no entry among the tools here: choosing it is announced, but the drill
    // remains the current tool and is hidden. None is a real entry with an object of its own,
    // which is shown like the others. The explosive brings its own range.
    for (const Step step : {Step{Tools::Drill, Tools::Drill, true, SkillsScene::Range},
                            Step{Tools::Portal, Tools::Drill, false, SkillsScene::Range},
                            Step{Tools::TNT, Tools::TNT, true, SkillsScene::TntRange},
                            Step{Tools::None, Tools::None, true, SkillsScene::Range}}) {
        SCOPED_TRACE(static_cast<int>(step.chosen));
        scene.Select(step.chosen);
        announced.push_back(step.chosen);
        EXPECT_EQ(messages.tools, announced);
        EXPECT_EQ(scene.skills->CurrentToolSelected(), step.current);
        EXPECT_EQ(scene.skills->ToolRange(), step.range);
        for (Tools tool : {Tools::None, Tools::Pickaxe, Tools::TNT, Tools::Drill}) {
            // For the portal no tool may be visible, the drill included.
            EXPECT_EQ(ToolObject(tool).ActiveSelf(), step.shown && tool == step.current)
                << static_cast<int>(tool);
        }
    }
}

TEST_F(CharacterSkillsTest, ThePickaxeShowsTheBlockATapWouldPlaceWhileAnotherToolIsInHand) {
    struct Case {
        BlockType type;
        PickaxeState state;
        const char* shown;
        float sideAlpha;
    };
    // Takes the pickaxe out of hand, so the checks below show that a hidden pickaxe is kept up to
    // date too.
    scene.Select(Tools::Drill);
    for (const Case& c : {Case{BlockType::HalfTopBrick, PickaxeState::HalfBlock, "half", 1.0f},
                          Case{BlockType::Foliage, PickaxeState::AsteriskBlock, "extruded", 0.0f},
                          Case{BlockType::BedXWest, PickaxeState::Custom3DModel, "furniture", 1.0f},
                          Case{BlockType::Stone, PickaxeState::FullBlock, "full", 1.0f}}) {
        SCOPED_TRACE(c.shown);
        scene.SelectBlock(c.type);
        EXPECT_EQ(scene.skills->CurrentBlockSelected(), c.type);
        // The search is by the base class. The cast relies on the tool on this object being the
        // pickaxe.
        const auto& pickaxe = static_cast<const CharacterToolPickaxe&>(
            *ToolObject(Tools::Pickaxe).GetComponent<CharacterTool>());
        EXPECT_EQ(pickaxe.State(), c.state);
        for (const char* part : {"full", "half", "extruded", "furniture"}) {
            // Compared as strings, since comparing the two char pointers would test addresses and
            // not names.
            EXPECT_EQ(PickaxePart(part).ActiveSelf(), std::string(part) == c.shown) << part;
        }
        // The expected value has a scale of 1 in x and y and the tile's offset in z and w. The
        // face number picks the tile: 0.25 for the top, 0.5 for the side and 0.75 for the bottom.
        const auto tile = [&](float face) {
            return glm::vec4(1.0f, 1.0f, SkillsScene::Tile(c.type, face));
        };
        const char* offset = CharacterToolPickaxe::TextureOffsetProperty;
        // The full and the half block get their tiles even when another part is the visible one.
        EXPECT_EQ(PickaxeValue("full/fullTop", offset), tile(0.25f));
        EXPECT_EQ(PickaxeValue("half", offset), tile(0.5f));
        EXPECT_EQ(PickaxeValue("half/halfBottom", offset), tile(0.75f));
        // Foliage makes the half block's side fully transparent; the other three types leave it
        // opaque.
        EXPECT_EQ(PickaxeValue("half", CharacterToolPickaxe::ColorProperty).a, c.sideAlpha);
    }
}

}  // namespace
}  // namespace VoxelGame::Character::Testing
