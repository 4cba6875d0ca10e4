/*
 * Checks the assembled world scene from end to end: that the expected components are placed and
 * wired, that edits and tools are heard, that the sky belongs to the chosen world, and that the
 * world's edges show their energy field. The fixture installs an audio backend whose voices log
 * each start into a shared list, and finds components by the name of their type. Tests act through
 * the scene's own handlers, messages and transforms, then run frames before they look at the
 * result. The cases of the sound test share one world and depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/CharacterSkills.h"
#include "render/EnergyFieldFX.h"
#include "session/WorldSceneTest.h"
#include "support/SceneReferences.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using Character::CharacterSkills;
using LongPress = VoxelEngine::Events::VoxelInputEvents::LongPressState;
using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::Vector3i;
using Ziv::Broadcaster::MessageBroadcaster;

// Thirty frames of this length make one second, which is how the waits below are measured.
constexpr float Frame = 1.0f / 30;

// What each built Part places in the world scene: the component type, how many of it at least,
// and the references among its fields that must be set.
struct Placed {
    // Serves only to label a failure; the lookup goes by the type.
    const char* part;
    // The full dotted name, compared as a whole with the name of a component's actual class.
    const char* type;
    std::size_t count;
    // Names as SceneReferences reports them, including paths into nested objects and array
    // elements such as "_tools[2]._characterTool".
    std::vector<std::string> references;
};

// An empty list of references checks presence alone. The 24 * 4 * 24 entry asks for 2304 chunk
// objects; with an edge of 8 blocks, 24 chunks span the 192 blocks at which the edge test below
// expects the world to end.
const std::vector<Placed> PlacedParts = {
    {"block catalogue", "VoxelEngine.BlockTypes", 1, {}},
    {"liquids", "VoxelEngine.TaskQueueManager", 1, {}},
    {"chunk meshes", "VoxelEngine.ChunkObject", 24 * 4 * 24, {}},
    {"render quality", "VoxelEngine.PerformanceManager", 1, {"_camera", "_cameraCulling"}},
    {"render quality", "VoxelEngine.ChangeCameraCulling", 1, {}},
    {"render quality", "VoxelEngine.Skydome", 1, {"_camera", "_meshRenderer"}},
    {"render quality", "VoxelEngine.ForceField", 4, {"_fieldFx"}},
    {"render quality", "VoxelEngine.EnergyFieldFX", 1, {}},
    {"terrain", "VoxelEngine.IsleTerrainGenerator", 1, {}},
    {"world session",
     "VoxelGame.VoxelWorldController",
     1,
     {"_terrainGenerator", "_chunkTemplate", "_worldTransform", "_character", "_loadingScreen",
      "_performanceManager", "_particlesFactory", "_jumpMode", "_flyMode"}},
    {"world session", "VoxelGame.LoadingScreenController", 1, {"canvasGroup", "_progressImage"}},
    {"world session", "VoxelGame.ParticleFactory", 1, {}},
    {"block editing",
     "VoxelGame.Character.CharacterSkills",
     1,
     {"_soundController", "_faceMarker", "_characterEvents", "_longPressFeedBackController",
      "_firstPersonController", "_toolsControler._anchor",
      "_toolsControler._tools[0]._characterTool", "_toolsControler._tools[1]._characterTool",
      "_toolsControler._tools[2]._characterTool", "_toolsControler._tools[3]._characterTool"}},
    {"block editing",
     "VoxelEngine.LongPressFeedBackController",
     1,
     {"_outerCircleImage", "_innerCircleImage"}},
    {"tools",
     "VoxelGame.Character.CharacterSoundController",
     1,
     {"_createBlock", "_destroyBlock", "_error"}},
    {"tools", "VoxelGame.Character.CharacterToolNone", 1, {}},
    {"tools",
     "VoxelGame.Character.CharacterToolPickaxe",
     1,
     {"_fullBlockMeshRenderer", "_halfBlockMeshRenderer", "_extrudedBlockMeshRenderer",
      "_customModelParticle"}},
    {"tools",
     "VoxelGame.Character.CharacterToolDrill",
     1,
     {"_animation", "_particle", "_drillStartingSound", "_drillingSound"}},
    {"tools",
     "VoxelGame.Character.CharacterToolTNT",
     1,
     {"_animation", "_particle", "_particleTray", "_particleExplosion", "_particleAnchor"}},
    {"touch input", "VoxelEngine.Events.VoxelInputEvents", 1, {}},
    {"touch input", "VoxelEngine.VirtualJoystickController", 1, {"_image"}},
    {"touch input", "VoxelEngine.JumpButtonHandler", 1, {"_flyMode"}},
    {"touch input", "VoxelEngine.FlyButtonHandler", 1, {"_jumpMode"}},
    {"first-person movement",
     "VoxelEngine.FirstPersonController",
     1,
     {"m_Camera", "m_FootstepSounds[0]", "m_WaterFootstepSounds[0]", "m_JumpSound", "m_LandSound",
      "m_LandWaterSound"}},
    {"screenshots", "VoxelGame.CaptureScreenshot", 1, {}},
    {"audio", "ZivGames.Audio.AudioManager", 1, {"_bgm"}},
    {"audio", "ZivGames.Audio.AudioDataCollection", 2, {}},
    {"audio", "ZivGames.Audio.SoundManager", 1, {}},
    {"object pools", "VoxelEngine.Utils.DynamicObjectPool", 1, {}},
};

// A voice of the null backend that tells the recorder when it starts.
class RecordedVoice : public Platform::AudioVoice {
public:
    struct Start {
        std::string clip;
        // Shared and not copied, so that a volume applied after Play is still seen by a test that
        // reads the entry later.
        std::shared_ptr<Settings> settings;  // the voice's, as they are now
    };

    using Starts = std::shared_ptr<std::vector<Start>>;

    // Owns the wrapped voice, which does the actual work, and shares the list with the other
    // voices.
    RecordedVoice(std::unique_ptr<Platform::AudioVoice> voice, Starts starts)
        : _voice(std::move(voice)), _starts(std::move(starts)) {}

    void SetClip(std::shared_ptr<const Platform::AudioClip> clip) override {
        // The name is read before the clip is moved on, since the pointer is empty afterwards. A
        // null clip clears the name, so a later start is not logged under the old one.
        _clip = clip != nullptr ? clip->Name() : "";
        _voice->SetClip(std::move(clip));
    }
    // Overwrites the shared object in place instead of replacing it; a new object would cut the
    // logged starts off from later changes.
    void Apply(const Settings& settings) override {
        *_settings = settings;
        _voice->Apply(settings);
    }
    // Each call adds an entry, even for a voice that is already playing.
    void Play() override {
        _starts->push_back({_clip, _settings});
        _voice->Play();
    }
    void Pause() override { _voice->Pause(); }
    // Passed on without an entry, so a resumed clip does not count as a new start.
    void UnPause() override { _voice->UnPause(); }
    void Stop() override { _voice->Stop(); }
    bool IsPlaying() const override { return _voice->IsPlaying(); }
    float PlaybackTime() const override { return _voice->PlaybackTime(); }
    void SetPlaybackTime(float seconds) override { _voice->SetPlaybackTime(seconds); }
    void Advance(float seconds) override { _voice->Advance(seconds); }

private:
    std::unique_ptr<Platform::AudioVoice> _voice;
    Starts _starts;
    std::string _clip;
    // One object for the voice's whole life: if the voice starts twice, both entries show the
    // latest settings.
    std::shared_ptr<Settings> _settings = std::make_shared<Settings>();
};

// The null backend, recording the clip of every voice that starts; the voices may outlive it.
class RecordingAudioBackend : public Platform::NullAudioBackend {
public:
    explicit RecordingAudioBackend(RecordedVoice::Starts starts) : _starts(std::move(starts)) {}

    // Wraps the voice of the null backend, so that playback state and time behave as they do
    // without recording.
    std::unique_ptr<Platform::AudioVoice> CreateVoice() override {
        return std::make_unique<RecordedVoice>(NullAudioBackend::CreateVoice(), _starts);
    }

private:
    // Shared ownership keeps the list alive for voices that remain after the backend is gone.
    RecordedVoice::Starts _starts;
};

class WorldScenePartsTest : public WorldSceneTest {
protected:
    // Runs before a test body loads the scene, so that the voices created for the scene are
    // recorded ones. The list is declared last in the class, yet its initialiser has run by the
    // time this body starts.
    WorldScenePartsTest() {
        Platform::AudioSystem::Install(std::make_unique<RecordingAudioBackend>(starts));
    }
    // A derived destructor runs before that of its base, so the backend is already replaced when
    // the base fixture is torn down.
    ~WorldScenePartsTest() override { Platform::AudioSystem::Install(nullptr); }

    // Every component of the type, on active objects or not.
    std::vector<Platform::Component*> ComponentsOfType(const std::string& type) const {
        std::vector<Platform::Component*> found;
        // Asks for the common base class, with inactive objects included, and then filters by the
        // class each component really has. An object of a derived class therefore does not match
        // the name of its base.
        for (Platform::Component* component : engine.FindObjectsOfType<Platform::Component>(true)) {
            if (Platform::DottedTypeName(typeid(*component)) == type) {
                found.push_back(component);
            }
        }
        return found;
    }

    // Relies on the main camera being a direct child of the player, so a scene with both must be
    // loaded first.
    Platform::Transform& Player() const {
        return *Platform::Camera::Main()->GetTransform().Parent();
    }

    RecordedVoice::Starts starts = std::make_shared<std::vector<RecordedVoice::Start>>();
};

TEST_F(WorldScenePartsTest, EveryBuiltPartIsPlacedInTheSceneAndWired) {
    ASSERT_NE(OpenHarbour(), nullptr);
    for (const Placed& placed : PlacedParts) {
        SCOPED_TRACE(std::string(placed.part) + ": " + placed.type);
        const std::vector<Platform::Component*> found = ComponentsOfType(placed.type);
        // Too few components end the test at this entry, while an unset reference below is noted
        // and the checks go on.
        ASSERT_GE(found.size(), placed.count) << "not placed in the world scene";
        // Each component found must be wired, not just the first: all the force fields need their
        // "_fieldFx".
        for (Platform::Component* component : found) {
            const std::map<std::string, bool> references =
                ::Testing::SceneReferences::Of(*component);
            for (const std::string& name : placed.references) {
                const auto it = references.find(name);
                // A name that is not in the map points to a wrong entry in the table or a renamed
                // field, which is reported apart from a field that exists but is not set.
                ASSERT_NE(it, references.end()) << name << " is no reference field";
                EXPECT_TRUE(it->second)
                    << component->Object().Name() << ": " << name << " is not set";
            }
        }
    }
}

// The player's edits and tools through the scene's gesture handlers: each is heard, through the
// scene's sound-effect channels, with its clip from the content at its volume.
TEST_F(WorldScenePartsTest, EditsAndToolsPlayTheirSoundsThroughTheAudioBackend) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    auto* skills = engine.FindObjectOfType<CharacterSkills>();
    ASSERT_NE(skills, nullptr);
    VoxelEngine::World& world = *session->GetWorld();
    const Vector3i ground = ClearGroundAhead(world);
    // The centre of the block's upper face: ground (10, 5, 10) gives (10.5, 6, 10.5).
    const glm::vec3 top = static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.0f, 0.5f);
    const glm::vec2 middle(500, 500);
    // Plays a long press up to Hold and leaves it there. No End is sent, so the tool goes on
    // working during the frames that follow.
    const auto press = [&](const glm::vec3& point) {
        LookAt(point);
        for (LongPress state : {LongPress::Begin, LongPress::Detected, LongPress::Hold}) {
            skills->LongPressCallback(state, middle);
        }
    };
    const auto send = [](const auto& message) {
        MessageBroadcaster::Instance().BroadcastMessage(message);
    };
    struct Heard {
        std::string clip;
        float volume;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Heard> heard;
    };
    // The cases build on each other. The stone placed on the ground by the first is removed by the
    // second, which aims one block higher, at the stone's upper face. The drill then takes away
    // the ground block itself, and the explosive aims one block lower, at the face this uncovers.
    const Case cases[] = {
        {"placing",
         [&] {
             send(Ziv::Broadcaster::ChangeBlockMessage(BlockType::Stone));
             LookAt(top);
             skills->CreateBlockCallback(middle);
         },
         {{"Block_Place", 0.75f}}},
        {"removing", [&] { press(top + glm::vec3(0, 1, 0)); }, {{"Block_Remove", 1}}},
        {"furniture without room",
         [&] {
             // A low ceiling over the cell and its two neighbours along the door's width.
             for (int z = -1; z <= 1; ++z) {
                 // With stone two above the ground, one free cell remains between them, too low
                 // for the door. The placement is refused and the error sound plays.
                 Block& ceiling = world(ground + Vector3i(0, 2, z));
                 ceiling.SetType(BlockType::Stone);
                 world.RefreshChunkMesh(&ceiling, nullptr);
             }
             engine.RunFrames(2, Frame);
             send(Ziv::Broadcaster::ChangeBlockMessage(BlockType::DoorZNorth));
             LookAt(top);
             skills->CreateBlockCallback(middle);
         },
         {{"Block_Error", 1}}},
        {"drilling",
         [&] {
             send(Ziv::Broadcaster::ChangeToolMessage(ToolData::Tools::Drill));
             engine.RunFrames(2, Frame);
             press(top);
         },
         {{"Drill_Start", 0.5f}, {"Drill_Loop", 0.05f}, {"Block_Remove", 1}}},
        {"the explosive",
         [&] {
             // Ends the press that the drilling case left in Hold, before the tool is changed.
             skills->LongPressCallback(LongPress::End, middle);
             send(Ziv::Broadcaster::ChangeToolMessage(ToolData::Tools::TNT));
             engine.RunFrames(2, Frame);
             press(top - glm::vec3(0, 1, 0));
         },
         {{"Tnt_Explosion", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second of rest lets the case before run out, so that a late sound of its own is
        // cleared with the list and not credited to this case.
        engine.RunFrames(30, Frame);
        starts->clear();
        c.act();
        // Some sounds follow the action with a delay, as the drill's loop comes after its start,
        // so the list is read a third of a second later.
        engine.RunFrames(10, Frame);
        for (const Heard& heard : c.heard) {
            // Looks for the first start of the clip anywhere in the list. Neither the order of the
            // sounds nor additional clips make the case fail.
            const auto start = std::find_if(starts->begin(), starts->end(),
                                            [&](const auto& s) { return s.clip == heard.clip; });
            ASSERT_NE(start, starts->end()) << heard.clip << " was not heard";
            // Read through the shared settings, so this is the volume the voice has now and not
            // the one at the moment it started.
            EXPECT_FLOAT_EQ(start->settings->volume, heard.volume) << heard.clip;
        }
    }
}

// A test with parameters needs its own fixture; the parameter is the name of a world.
class WorldSceneSkyTest : public WorldScenePartsTest,
                          public testing::WithParamInterface<const char*> {};

// The chosen world's own sky, from the frame after the scene starts; the world need not be
// built for it.
TEST_P(WorldSceneSkyTest, TheSkyDomeShowsTheChosenWorldsSkyAndFollowsTheCamera) {
    ChooseWorld(GetParam());
    const std::shared_ptr<VoxelEngine::WorldData> data =
        VoxelEngine::BaseWorldController::SelectedWorldData();
    // The material from the catalogue is the reference. It is looked up before the scene loads, so
    // a missing asset fails here and not as a wrong colour later.
    const auto sky = engine.Assets().Find<Platform::Material>(data->SkydomeMaterial());
    ASSERT_NE(sky, nullptr) << data->SkydomeMaterial();
    engine.Scenes().LoadScene("TarrowindPlayer");
    engine.RunFrames(3, Frame);
    const std::vector<Platform::Component*> domes = ComponentsOfType("VoxelEngine.Skydome");
    ASSERT_EQ(domes.size(), 1u);
    Platform::SceneObject& dome = domes.front()->Object();
    const Platform::Material& material =
        *dome.GetComponent<Platform::MeshRenderer>()->GetMaterial();
    EXPECT_EQ(material.ShaderName(), "Skydome");
    // Colours are compared rather than pointers, so the dome may use a material instance of its
    // own.
    for (const char* color : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
        EXPECT_EQ(material.GetColor(color), sky->GetColor(color)) << color;
    }

    const Platform::Transform& camera = Platform::Camera::Main()->GetTransform();
    // Two places far apart, so that a dome standing still cannot pass at both.
    for (const glm::vec3& place : {glm::vec3(20, 50, 30), glm::vec3(150, 45, 170)}) {
        Player().SetPosition(place);
        engine.RunFrame(Frame);
        // Both positions are read after the same frame, so the dome has to include any movement
        // the camera made within it.
        EXPECT_NEAR(glm::distance(dome.GetTransform().Position(), camera.Position()), 0, 1e-4f);
    }
}

// Each name becomes a separate test with a freshly built fixture, so one world's scene cannot
// influence the next.
INSTANTIATE_TEST_SUITE_P(CatalogueWorlds, WorldSceneSkyTest,
                         testing::Values("testfloor", "meadow", "island", "plains", "highlands",
                                         "harbour"));

// The camera running into each edge of the world: the edge stops it and its force field shows
// the energy field on the edge where the camera looks.
TEST_F(WorldScenePartsTest, TheWorldsEdgesShowTheEnergyFieldWhereTheCameraMeetsThem) {
    ASSERT_NE(OpenHarbour(), nullptr);
    const std::vector<Platform::Component*> effects = ComponentsOfType("VoxelEngine.EnergyFieldFX");
    ASSERT_EQ(effects.size(), 1u);
    // The cast relies on ComponentsOfType matching the exact class name.
    auto& effect = static_cast<VoxelEngine::EnergyFieldFX&>(*effects.front());
    struct Edge {
        const char* name;
        glm::vec3 start;  // of the player, high above the ground
        glm::vec3 look;
        // Only its coordinate along the view direction matters, so one corner can serve two edges.
        glm::vec3 corner;  // a point of the edge
    };
    // How far inside the edge a point lies; the player looks out of the world.
    const auto inside = [](const Edge& edge, const glm::vec3& point) {
        // Positive inside the world, zero on the edge, negative beyond it. For the east edge, a
        // point at x = 189.5 gives (189.5 - 192) * -1 = 2.5.
        return glm::dot(point - edge.corner, -edge.look);
    };
    // The world spans 0 to 192 in x and z. Each start lies 2.5 blocks inside its edge and in the
    // middle of the other axis, so that no second edge is near.
    const Edge edges[] = {
        {"west", {2.5f, 60, 96}, {-1, 0, 0}, {0, 0, 0}},
        {"east", {189.5f, 60, 96}, {1, 0, 0}, {192, 0, 192}},
        {"south", {96, 60, 2.5f}, {0, 0, -1}, {0, 0, 0}},
        {"north", {96, 60, 189.5f}, {0, 0, 1}, {192, 0, 192}},
    };
    Platform::Transform& camera = Platform::Camera::Main()->GetTransform();
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        // The middle is 96 blocks from each edge, so no new field is triggered while the old one
        // fades during two seconds.
        Player().SetPosition({96, 60, 96});
        engine.RunFrames(60, Frame);  // the last effect has dissolved
        // A field left over from the edge before would otherwise pass for the new one.
        ASSERT_FALSE(effect.Object().ActiveSelf());
        Player().SetPosition(edge.start);
        // Up cross look gives the right-hand axis, for east (0, 0, -1). The look direction has to
        // be horizontal; a vertical one would give a zero vector that cannot be normalised.
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), edge.look));
        // The matrix columns are the images of the local axes, so the camera's local z axis is
        // turned onto the look direction.
        camera.SetRotation(glm::quat_cast(glm::mat3(right, glm::vec3(0, 1, 0), edge.look)));
        // Read after the player was placed, because the camera moves along with its parent.
        const glm::vec3 eye = camera.Position();
        // A single frame has to be enough for the field to appear.
        engine.RunFrame(Frame);

        ASSERT_TRUE(effect.Object().ActiveSelf()) << "no energy field";
        const glm::vec3 at = effect.GetTransform().Position();
        EXPECT_NEAR(inside(edge, at), 0, 1e-3f) << "on the edge";
        // The falling body and its head bob move the camera within the frame.
        EXPECT_NEAR(at.y, eye.y, 1.0f) << "where the camera looks";
        // The effect's plane lies along the edge.
        const glm::vec3 facing = effect.GetTransform().Rotation() * glm::vec3(0, 1, 0);
        // The sign is dropped because the plane may face either way. A value of 0.999 allows a
        // tilt of about 2.6 degrees.
        EXPECT_GT(std::abs(glm::dot(facing, edge.look)), 0.999f);

        // Half a second later the field must be well on its way, and the material must carry the
        // same value, since that is what the shader draws from.
        engine.RunFrames(15, Frame);
        EXPECT_GT(effect.Progress(), 0.4f) << "the field dissolves";
        EXPECT_FLOAT_EQ(
            effect.Object().GetComponent<Platform::MeshRenderer>()->GetMaterial()->GetFloat(
                "_Dissolved"),
            effect.Progress());
        // Walking on into the edge: the body stays in the world.
        auto* body = Player().Object().GetComponent<Platform::CharacterController>();
        ASSERT_NE(body, nullptr);
        // Three units are more than the 2.5 left to the edge, so a move that nothing stopped would
        // end outside.
        body->Move(3.0f * edge.look);
        EXPECT_GT(inside(edge, Player().Position()), 0.0f);
    }
}

}  // namespace
}  // namespace VoxelGame
