/*
 * Builds a complete small world for tests of the character skills, without any content files. The
 * constructor fills the asset store, the block catalogue and a player made from JSON templates,
 * then connects the skills to the world and to a recording listener. A test places blocks, aims
 * the camera, taps or presses and runs frames, then reads the world, the current tool or the
 * recorded edits and tool messages. Templates refer to component types, assets and objects by
 * string, so registration and assets have to come before the first instantiation. Colliders stand
 * beside the world data and are brought in line with it after each frame.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "common/MessageBroadcaster.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "player/CharacterSkills.h"
#include "player/PlayerComponents.h"
#include "render/ModelComponents.h"
#include "session/IBlockListener.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"

namespace VoxelGame::Character::Testing {

using nlohmann::json;
using VoxelEngine::Block;
using VoxelEngine::BlockType;
using VoxelEngine::Vector3i;

// Every edit the skills report.
class RecordingListener : public VoxelEngine::IBlockListener {
public:
    void OnBlockCreated(BlockType type) override { created.push_back(type); }
    // Single removals and changes leave no trace here; a test that needs them has to record them
    // itself.
    void OnBlockRemoved(BlockType) override {}
    void OnBlockChanged(BlockType) override {}
    void OnMultipleBlocksRemoved(const std::map<BlockType, int>& counts) override {
        // One map per call, so the size of removed tells how often the skills reported, and each
        // map how many blocks of each type went at once.
        removed.push_back(counts);
    }

    std::vector<BlockType> created;
    std::vector<std::map<BlockType, int>> removed;
};

// The tools the skills announce, from the message bus.
class ToolMessages
    : public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::ToolChangedMessage> {
public:
    using Message = Ziv::Broadcaster::ToolChangedMessage;

    // Subscribes by reference for as long as the object lives, and hears just what is sent in that
    // time. To catch a tool announced while a SkillsScene is being built, create this object
    // before the scene.
    ToolMessages() { Ziv::Broadcaster::MessageBroadcaster::Instance().Subscribe<Message>(*this); }
    ~ToolMessages() override {
        Ziv::Broadcaster::MessageBroadcaster::Instance().Unsubscribe<Message>(*this);
    }
    void OnMessageReceived(const Message& message) override {
        tools.push_back(message.ToolTypeSelected());
    }

    std::vector<ToolData::Tools> tools;
};

// A rotation whose forward (+z) axis is the direction.
inline glm::quat LookAlong(const glm::vec3& direction) {
    const glm::vec3 forward = glm::normalize(direction);
    const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

// A world of 8 x 4 x 8 chunks of Air in full light with a small catalogue, and the player: the
// skills with the four tools under the camera's anchor, the face marker, the touch area and the
// ring. Blocks that the ray should find get box colliders; the colliders of blocks that are no
// longer solid are switched off after every frame. Taps aim through the middle of a 1000 x 1000
// view.
class SkillsScene {
public:
    static constexpr float Frame = 0.02f;
    static constexpr float Range = 10.0f;
    // Replaces Range in the TNT template, so a target between 10 and 60 units away is within reach
    // of that tool alone.
    static constexpr float TntRange = 60.0f;
    // The length of Clip_Use in AddAssets, which is 25 frames of 0.02 seconds. Change the two
    // together.
    static constexpr float UseSeconds = 0.5f;
    inline static const glm::vec2 Middle{500.0f, 500.0f};

    // Assets added first take the place of the scene's own of the same name, such as a model
    // template "Model_Door" or "Model_Table" from the content.
    explicit SkillsScene(const std::vector<std::shared_ptr<Platform::Asset>>& assets = {}) {
        // These must go in before AddAssets adds the scene's own assets, or the scene's versions
        // would win.
        for (const auto& asset : assets) {
            engine.Assets().Add(asset);
        }
        auto bytes = world.WorldInBytes();
        // Each cell takes two bytes, the type and then the light, hence the step of 2.
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<std::uint8_t>(BlockType::Air);
            bytes[i + 1] = static_cast<std::uint8_t>(Block::MaxLight);
        }
        RegisterComponents();
        // The assets come before the catalogue, whose door and table records name model templates
        // and are made with this asset store.
        AddAssets();
        world.SetWorldTransform(&engine.CreateObject("World").GetTransform());
        engine.CreateObject("Pools").AddComponent<VoxelEngine::Utils::DynamicObjectPool>();
        BuildCatalogue();
        player = &engine.Instantiate(Platform::Template("Player", PlayerTemplate()));
        skills = player->GetComponent<CharacterSkills>();
        skills->Init(world);
        // The skills are given the world before the listener and before the first frame, so they
        // have both when the player starts to run.
        skills->RegisterBlockListener(listener);
        camera = engine.FindWithTag("MainCamera")->GetComponent<Platform::Camera>();
        camera->SetPixelSize(1000, 1000);
        // Two frames pass before a test gets the scene, so that the new objects are past their
        // first updates.
        Run(2);
    }
    // The listener is destroyed before the engine, which is declared earlier and holds the skills;
    // unregistering here keeps the skills from holding on to a listener that is gone.
    ~SkillsScene() { skills->UnregisterBlockListener(listener); }

    // Sets the type, and gives a solid block a collider of its height on layer 0.
    Block& Place(const Vector3i& cell, BlockType type) {
        Block& block = world(cell);
        block.SetType(type);
        if (block.IsSolid()) {
            AddCollider(cell, block.Volume());
        }
        return block;
    }
    // Sets the type of every cell of the box, without colliders.
    void Fill(const Vector3i& from, const Vector3i& to, BlockType type) {
        for (int x = from.x; x <= to.x; ++x) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int z = from.z; z <= to.z; ++z) {
                    world(x, y, z).SetType(type);
                }
            }
        }
    }
    BlockType TypeAt(const Vector3i& cell) { return world(cell).Type(); }
    // Each type's tiles tell which type and which face they belong to.
    static glm::vec2 Tile(BlockType type, float face) {
        return {static_cast<float>(type) / 256.0f, face};
    }

    // The camera at the eye, looking along the direction.
    void Aim(const glm::vec3& eye, const glm::vec3& direction) {
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetRotation(LookAlong(direction));
    }
    // Calls the skills directly instead of going through the touch area. The middle of the view
    // lies on the camera's axis, so the ray follows the direction last given to Aim.
    void Tap() { skills->CreateBlockCallback(Middle); }
    void Press(CharacterSkills::LongPressState state) { skills->LongPressCallback(state, Middle); }

    void Run(int frames, float frame = Frame) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(frame);
            // Comes after the frame, so a block that is removed during a frame keeps its collider
            // until that frame ends and is out of the ray's way in the next one.
            SyncColliders();
        }
    }

    CharacterTool* Tool() const { return skills->ToolsController().CurrentTool(); }
    // Sends the request to change the tool, while ToolMessages records the announcement that a
    // tool has changed. The two are different messages.
    void Select(ToolData::Tools tool) {
        Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
            Ziv::Broadcaster::ChangeToolMessage(tool));
    }
    void SelectBlock(BlockType type) {
        Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
            Ziv::Broadcaster::ChangeBlockMessage(type));
    }

    // Collects the catalogue's complaint that no world data names a block list.
    Platform::LogCapture log;
    Platform::Engine engine;
    VoxelEngine::World world{"skills", "", 8, 4, 8};
    // These three point into objects that the engine holds, so they are valid while the scene
    // lives.
    Platform::SceneObject* player = nullptr;
    CharacterSkills* skills = nullptr;
    Platform::Camera* camera = nullptr;
    RecordingListener listener;

private:
    void RegisterComponents() {
        Platform::RegisterPhysicsComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
        engine.Registry().Register<Platform::Camera>();
        Platform::RegisterAnimComponents(engine.Registry());
        VoxelEngine::Utils::RegisterCommonComponents(engine.Registry());
        VoxelEngine::RegisterModelComponents(engine.Registry());
        VoxelEngine::RegisterPlayerComponents(engine.Registry());
    }

    void AddAssets() {
        // The lengths matter to tests that wait for a clip: using a tool, opening and closing each
        // take half a second, while idle and loop repeat without end.
        const std::pair<const char*, const char*> clips[] = {
            {"Clip_Idle", R"({"length": 1, "loop": true})"},
            {"Clip_Use", R"({"length": 0.5})"},
            {"Clip_Loop", R"({"length": 0.5, "loop": true})"},
            {"Clip_Open", R"({"length": 0.5})"},
            {"Clip_Close", R"({"length": 0.5})"}};
        for (const auto& [name, text] : clips) {
            engine.Assets().Add(Platform::AnimationClip::Parse(name, text));
        }
        // Each element is copied into tool, which allows it to be moved into the template below.
        for (json tool :
             {ToolTemplate("Tool_None", "CharacterToolNone", {{"_type", 0}}),
              PickaxeTemplate(),
              ToolTemplate(
                  "Tool_Drill", "CharacterToolDrill",
                  {{"_type", 3}, {"_canDestroyBlock", true}, {"_canContinuousDestroy", true}}),
              TntTemplate(),
              DoorTemplate(),
              TableTemplate(),
              {{"name", "Trail"}, {"components", {{{"type", "Platform.ParticleEffect"}}}}},
              {{"name", "Explosion"}, {"components", {{{"type", "Platform.ParticleEffect"}}}}}}) {
            // Read before the move, which leaves tool without its contents.
            const std::string name = tool["name"];
            engine.Assets().Add(std::make_shared<Platform::Template>(name, std::move(tool)));
        }
    }

    void BuildCatalogue() {
        using VoxelEngine::Testing::MakeBlockBase;
        std::vector<std::pair<BlockType, std::shared_ptr<VoxelEngine::BlockBase>>> items;
        // Every record gets tiles that tell its type and face apart.
        const auto add = [&](BlockType type, json fields) {
            for (const auto& [name, face] :
                 {std::pair{"_textureTopUV", 0.25f}, std::pair{"_textureSideUV", 0.5f},
                  std::pair{"_textureBottomUV", 0.75f}}) {
                const glm::vec2 uv = Tile(type, face);
                fields[name] = {uv.x, uv.y};
            }
            items.emplace_back(type, MakeBlockBase(std::string(VoxelEngine::BlockTypeName(type)),
                                                   fields, engine.Assets()));
        };
        for (BlockType type : {BlockType::Dirt, BlockType::Grass, BlockType::Stone, BlockType::Lava,
                               BlockType::Foliage, BlockType::Brick, BlockType::HardStone,
                               BlockType::HalfTopBrick, BlockType::HalfBottomBrick,
                               BlockType::HalfTopGrayBrick, BlockType::HalfBottomGrayBrick,
                               BlockType::Water, BlockType::Air, BlockType::Height}) {
            add(type, json::object());
        }
        // The door fills one more cell, the one above its own.
        const json door = {{"_model", "Model_Door"},
                           {"_cannotAttachBlocks", true},
                           {"_modelFill", {{{"x", 0}, {"y", 1}, {"z", 0}}}}};
        // The bed fills two further cells along x, three in total, and has no model, unlike the
        // door and the table.
        const json bed = {
            {"_modelFill", {{{"x", 1}, {"y", 0}, {"z", 0}}, {{"x", 2}, {"y", 0}, {"z", 0}}}}};
        // Relies on the four variants of each piece of furniture having consecutive enum values
        // that begin with XEast. Together with the 14 plain types above this makes 26 records.
        for (int variant = 0; variant < 4; ++variant) {
            add(static_cast<BlockType>(static_cast<int>(BlockType::DoorXEast) + variant), door);
            add(static_cast<BlockType>(static_cast<int>(BlockType::BedXEast) + variant), bed);
            add(static_cast<BlockType>(static_cast<int>(BlockType::TableXEast) + variant),
                {{"_model", "Model_Table"}});
        }
        engine.CreateObject("Catalogue")
            .AddComponent<VoxelEngine::BlockTypes>()
            .CreateBlockBaseList(*VoxelEngine::Testing::MakeList(std::move(items)));
    }

    // The centre is half the height above the bottom of the collider. For the cell (3, 2, 5) a
    // full block is centred at (3.5, 2.5, 5.5), a top half at (3.5, 2.75, 5.5) and a bottom half
    // at (3.5, 2.25, 5.5), both halves with a height of 0.5.
    void AddCollider(const Vector3i& cell, VoxelEngine::BlockVolume volume) {
        float bottom = 0.0f;
        float height = 1.0f;
        if (volume != VoxelEngine::BlockVolume::Full) {
            height = 0.5f;
            bottom = volume == VoxelEngine::BlockVolume::HalfTop ? 0.5f : 0.0f;
        }
        Platform::SceneObject& object = engine.CreateObject("Block " + cell.ToString());
        object.GetTransform().SetPosition(static_cast<glm::vec3>(cell) +
                                          glm::vec3(0.5f, bottom + height * 0.5f, 0.5f));
        object.AddComponent<Platform::BoxCollider>().SetSize({1.0f, height, 1.0f});
        _colliders.emplace_back(cell, &object);
    }

    // Works one way: a collider that was switched off stays off even if its cell becomes solid
    // again, and one whose block changes to another solid type keeps its old height.
    void SyncColliders() {
        for (const auto& [cell, object] : _colliders) {
            if (object->ActiveSelf() && !world(cell).IsSolid()) {
                object->SetActive(false);
            }
        }
    }

    // Each pair is the name under which a component plays the clip, followed by the name of the
    // clip asset.
    static json Clips(std::initializer_list<std::pair<const char*, const char*>> clips) {
        json list = json::array();
        for (const auto& [name, clip] : clips) {
            list.push_back({{"name", name}, {"clip", clip}});
        }
        return {{"type", "Platform.ClipPlayer"}, {"fields", {{"_clips", list}}}};
    }

    // Sets _animation and _range last, so values for them in fields are overwritten. "root" is the
    // tool's own id, where the clip player sits beside the tool component. The tool component has
    // to stay first in the list, because TntTemplate reaches it by index.
    static json ToolTemplate(const std::string& name, const std::string& kind, json fields) {
        fields["_animation"] = "root";
        fields["_range"] = Range;
        return {
            {"name", name},
            {"id", "root"},
            {"components",
             {{{"type", "VoxelGame.Character." + kind}, {"fields", fields}},
              Clips({{"idle", "Clip_Idle"}, {"interact", "Clip_Use"}, {"loop", "Clip_Loop"}})}}};
    }

    // Each preview draws its sides; its top and bottom faces are drawn by its children.
    static json PickaxeTemplate() {
        // The strings such as "full" and "halfTop" are ids of the child objects built below.
        // Renaming a part means changing it here too. The side entries name the previews
        // themselves, while the top and bottom entries name their children.
        json tool = ToolTemplate("Tool_Pickaxe", "CharacterToolPickaxe",
                                 {{"_type", 1},
                                  {"_canCreateBlock", true},
                                  {"_canDestroyBlock", true},
                                  {"_fullBlockMeshRenderer", "full"},
                                  {"_halfBlockMeshRenderer", "half"},
                                  {"_extrudedBlockMeshRenderer", "extruded"},
                                  {"_customModelParticle", "furniture"},
                                  {"_topMaterial", {"fullTop", "halfTop"}},
                                  {"_sideMaterial", {"full", "half"}},
                                  {"_bottomMaterial", {"fullBottom", "halfBottom"}}});
        const json renderer = {{"type", "Platform.MeshRenderer"}};
        const auto part = [&](const std::string& id) {
            return json{{"name", id}, {"id", id}, {"components", {renderer}}};
        };
        // Calling it with "full" gives a part "full" with the children "fullTop" and "fullBottom".
        const auto preview = [&](const std::string& id) {
            json object = part(id);
            object["children"] = {part(id + "Top"), part(id + "Bottom")};
            return object;
        };
        tool["children"] = {preview("full"),
                            preview("half"),
                            part("extruded"),
                            {{"name", "furniture"},
                             {"id", "furniture"},
                             {"components", {{{"type", "Platform.ParticleEffect"}}}}}};
        return tool;
    }

    static json TntTemplate() {
        json tool = ToolTemplate("Tool_TNT", "CharacterToolTNT",
                                 {{"_type", 2},
                                  {"_canDestroyBlock", true},
                                  {"_canShootProjectile", true},
                                  {"_particleTray", "Trail"},
                                  {"_particleExplosion", "Explosion"},
                                  {"_particleAnchor", "muzzle"}});
        // Has to follow ToolTemplate, which writes the common Range into this field.
        tool["components"][0]["fields"]["_range"] = TntRange;
        tool["children"] = {{{"name", "Muzzle"}, {"id", "muzzle"}, {"position", {0, 0, 0.5}}}};
        return tool;
    }

    // A two-state door whose leaf collider sits right under the model part.
    static json DoorTemplate() {
        // The state animations "close" and "open" must match the names given to Clips below. The
        // leaf reaches from -0.45 to 1.45 in the model's y, so it spans most of the two cells that
        // the door fills.
        return {{"name", "Model_Door"},
                {"id", "root"},
                {"components",
                 {{{"type", "VoxelEngine.TwoState3DModel"},
                   {"fields",
                    {{"_model", "model"},
                     {"_modelAnimation", "root"},
                     {"_firstStateAnimation", "close"},
                     {"_secondStateAnimation", "open"}}}},
                  Clips({{"open", "Clip_Open"}, {"close", "Clip_Close"}})}},
                {"children",
                 {{{"name", "Model"},
                   {"id", "model"},
                   {"children", {Part({0, 0.5, 0}, {0.9, 1.9, 0.2})}}}}}};
    }

    static json TableTemplate() {
        // The collider is just the table top, a slab 0.1 thick from 0.35 to 0.45 above the model's
        // origin; a ray aimed lower passes beneath it.
        return {{"name", "Model_Table"},
                {"id", "root"},
                {"components",
                 {{{"type", "VoxelEngine.Custom3DModel"}, {"fields", {{"_model", "model"}}}}}},
                {"children",
                 {{{"name", "Model"},
                   {"id", "model"},
                   {"children", {Part({0, 0.4, 0}, {1, 0.1, 1})}}}}}};
    }

    // Has no id because no field refers to it; a ray that hits it has to be traced back to the
    // model through its parents.
    static json Part(const glm::vec3& position, const glm::vec3& size) {
        return {{"name", "Part"},
                {"position", {position.x, position.y, position.z}},
                {"components",
                 {{{"type", "Platform.BoxCollider"},
                   {"fields", {{"size", {size.x, size.y, size.z}}}}}}}};
    }

    static json PlayerTemplate() {
        json tools = json::array();
        // These numbers must agree with the _type values in the tool templates. _defautType 1
        // below makes the pickaxe the tool at the start.
        for (const auto& [type, name] : {std::pair{0, "Tool_None"}, std::pair{1, "Tool_Pickaxe"},
                                         std::pair{2, "Tool_TNT"}, std::pair{3, "Tool_Drill"}}) {
            tools.push_back({{"_toolType", type}, {"_characterTool", name}});
        }
        // The ids link the skills to the objects below; "player" is the root itself, which carries
        // the sound controller. The marker's offset (-30, -20, -30) cancels the player's position
        // (30, 20, 30), so the marker starts at the world's origin.
        return {{"name", "Player"},
                {"id", "player"},
                {"position", {30, 20, 30}},
                {"components",
                 {{{"type", "VoxelGame.Character.CharacterSoundController"}},
                  {{"type", "VoxelGame.Character.CharacterSkills"},
                   {"fields",
                    {{"_soundController", "player"},
                     {"_faceMarker", "marker"},
                     {"_characterEvents", "touch"},
                     {"_longPressFeedBackController", "ring"},
                     {"_toolsControler",
                      {{"_tools", tools}, {"_anchor", "anchor"}, {"_defautType", 1}}}}}}}},
                {"children",
                 {{{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"components", {{{"type", "Platform.Camera"}}}},
                   {"children", {{{"name", "Anchor"}, {"id", "anchor"}}}}},
                  {{"name", "Marker"},
                   {"id", "marker"},
                   {"position", {-30, -20, -30}},
                   {"components", {{{"type", "Platform.MeshRenderer"}}}}},
                  {{"name", "TouchArea"},
                   {"id", "touch"},
                   {"components", {{{"type", "VoxelEngine.Events.VoxelInputEvents"}}}}},
                  {{"name", "Ring"},
                   {"id", "ring"},
                   {"components", {{{"type", "VoxelEngine.LongPressFeedBackController"}}}}}}}};
    }

    // Grows with each collider that Place adds and keeps the entries of those switched off, so a
    // cell can appear more than once.
    std::vector<std::pair<Vector3i, Platform::SceneObject*>> _colliders;
};

}  // namespace VoxelGame::Character::Testing
