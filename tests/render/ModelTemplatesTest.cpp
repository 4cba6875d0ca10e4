/*
 * Instantiates the furniture model templates found on disk and compares their geometry, clips and
 * colliders with what the block list says about each type. The fixture fills the asset table first
 * and only then reads the block list, because the list resolves template names against that table.
 * Both tests walk the list, skip types without a model and create one instance at a time. Mesh
 * vertices and collider corners are brought into the instance's own space and reduced to Box
 * values, so they can be compared with grid cells one unit wide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "render/Custom3DModel.h"
#include "render/ModelComponents.h"
#include "render/TwoState3DModel.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockType.h"
#include "voxel/ModelTemplatePoints.h"
#include "voxel/VoxelAssetLoader.h"

namespace VoxelEngine {
namespace {

namespace fs = std::filesystem;

// Returns an empty string when the path cannot be opened, so a missing file shows up later, in
// whatever parses the text.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// An axis-aligned box in the model's space (the cell centre at the origin).
struct Box {
    // Starts inside out, so the first added point sets both corners. A box that received no points
    // stays that way and has a negative overlap with any cell, which makes an empty mesh fail the
    // tests.
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};

    void Add(const glm::vec3& point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // Cells are unit cubes centred on whole coordinates: the offset (1, 0, 0) gives low (0.5,
    // -0.5, -0.5) and high (1.5, 0.5, 0.5).
    static Box Cell(const Vector3i& offset) {
        const auto centre = static_cast<glm::vec3>(offset);
        return {centre - 0.5f, centre + 0.5f};
    }
    // The slack widens this box on every side to absorb rounding. Touching faces count as
    // contained, even with a slack of 0.
    bool Contains(const Box& other, float slack) const {
        return glm::all(glm::lessThanEqual(low - slack, other.low)) &&
               glm::all(glm::greaterThanEqual(high + slack, other.high));
    }
    // The smallest overlap of the two boxes over the three axes.
    float Overlap(const Box& other) const {
        // Negative when a gap separates the boxes on some axis, 0 when they only touch. A mesh
        // ending at x = 0.6 enters the cell at x = 1 by 0.6 - 0.5 = 0.1.
        const glm::vec3 overlap = glm::min(high, other.high) - glm::max(low, other.low);
        return glm::min(overlap.x, glm::min(overlap.y, overlap.z));
    }
};

// Derives the expectation from the type's name alone, so a test can hold it against the component
// the template really carries. The search is case-sensitive.
bool OpensAndCloses(BlockType type) {
    const std::string_view name = BlockTypeName(type);
    return name.find("Door") != std::string_view::npos ||
           name.find("Window") != std::string_view::npos;
}

// The model templates and clips of content/models in the asset table, the default world's
// block list read against them, and every component the templates use registered.
class ModelTemplatesTest : public ::testing::Test {
protected:
    ModelTemplatesTest() {
        RegisterModelComponents(engine.Registry());
        Platform::RegisterAnimComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
        Platform::RegisterPhysicsComponents(engine.Registry());
        const fs::path content(TARROWIND_CONTENT_DIR);
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(content / "models")) {
            // The recursive walk also yields the directories themselves; the extension test drops
            // them along with other files.
            if (entry.path().extension() != ".json") {
                continue;
            }
            const std::string name = entry.path().stem().string();
            // Only the immediate parent folder decides between clip and template, so a clip in a
            // folder below "clips" would be parsed as a template.
            if (entry.path().parent_path().filename() == "clips") {
                engine.Assets().Add(Platform::AnimationClip::Parse(name, ReadFile(entry.path())));
            } else {
                engine.Assets().Add(Platform::Template::Parse(name, ReadFile(entry.path())));
            }
        }
        // Added before the list is read, since reading it looks up the particle templates by name.
        engine.Assets().AddSource(StandInParticles);
        list = LoadBlockBaseList("BlockBaseList",
                                 ReadFile(content / "worlds/default/BlockBaseList.json"),
                                 engine.Assets());
    }

    // The particle effects have no content yet: empty templates stand in for every template
    // name that is not a model's.
    static std::shared_ptr<Platform::Asset> StandInParticles(std::string_view name,
                                                             const std::type_info& kind) {
        // Refusing "Model_" names keeps a missing model file noticeable instead of replacing it
        // with an empty template.
        if (kind != typeid(Platform::Template) || name.starts_with("Model_")) {
            return nullptr;
        }
        return std::make_shared<Platform::Template>(std::string(name),
                                                    nlohmann::json{{"name", std::string(name)}});
    }

    // Every vertex of every renderer under the model part, in the instance's space.
    static Box MeshBounds(const Custom3DModel& model) {
        std::vector<Platform::MeshRenderer*> renderers;
        model.Model()->Object().GetComponentsInChildren(renderers, true);
        Box bounds;
        for (Platform::MeshRenderer* renderer : renderers) {
            // The instance's own world transform cancels out, so the bounds are the same wherever
            // the instance stands.
            const glm::mat4 toModel = model.GetTransform().WorldToLocalMatrix() *
                                      renderer->GetTransform().LocalToWorldMatrix();
            for (const glm::vec3& vertex : renderer->GetMesh().Vertices()) {
                bounds.Add(glm::vec3(toModel * glm::vec4(vertex, 1)));
            }
        }
        return bounds;
    }

    // Expects the model in its first state. Checks that both clips exist and address real parts,
    // then plays one interaction and compares the parts with the end of the second state's clip. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    static void ExpectClipsOpenAndClose(Platform::Engine& engine, TwoState3DModel& model) {
        auto* player = model.Object().GetComponent<Platform::ClipPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->GetClip("open"), nullptr);
        ASSERT_NE(player->GetClip("close"), nullptr);
        const Platform::AnimationClip* second = player->GetClip(model.SecondStateAnimation());
        ASSERT_NE(player->GetClip(model.FirstStateAnimation()), nullptr);
        ASSERT_NE(second, nullptr);
        for (const char* clip : {"open", "close"}) {
            for (const auto& binding : player->GetClip(clip)->Bindings()) {
                EXPECT_NE(model.GetTransform().Find(binding.path), nullptr)
                    << clip << " animates " << binding.path;
            }
        }
        model.PlayInteraction();
        // Four frames of 0.25 s simulate one second, and the clip has to reach its end within that
        // time for the comparison below to hold.
        engine.RunFrames(4, 0.25f);
        for (const auto& binding : second->Bindings()) {
            const float end = binding.curve.Evaluate(second->Length());
            const Platform::Transform* part = model.GetTransform().Find(binding.path);
            // The curve's last value is taken as a turn about Y alone.
            const glm::quat expected = Platform::EulerRotation({0, end, 0});
            // A quaternion and its negation are the same rotation, hence the absolute value. The
            // dot product is the cosine of half the angle between the two, so 0.9999 admits a
            // difference of about 1.6 degrees.
            EXPECT_TRUE(part != nullptr &&
                        std::abs(glm::dot(part->LocalRotation(), expected)) > 0.9999f)
                << "after a tap " << binding.path << " turned to " << end;
        }
    }

    // The box of every box collider under the model part, in the instance's space.
    static std::vector<Box> ColliderBoxes(const Custom3DModel& model) {
        std::vector<Platform::BoxCollider*> colliders;
        model.Model()->Object().GetComponentsInChildren(colliders, true);
        std::vector<Box> boxes;
        for (const Platform::BoxCollider* collider : colliders) {
            const glm::mat4 toModel = model.GetTransform().WorldToLocalMatrix() *
                                      collider->GetTransform().LocalToWorldMatrix();
            Box box;
            for (int corner = 0; corner < 8; ++corner) {
                // Bits 0, 1 and 2 of the corner number pick the side on X, Y and Z: corner 5
                // (binary 101) gives (0.5, -0.5, 0.5).
                const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                     (corner & 4) ? 0.5f : -0.5f);
                // All eight corners are transformed, not just two opposite ones, so that the
                // result still encloses a collider that is turned.
                box.Add(glm::vec3(toModel *
                                  glm::vec4(collider->Center() + sign * collider->Size(), 1)));
            }
            boxes.push_back(box);
        }
        return boxes;
    }

    Platform::Engine engine;
    std::shared_ptr<BlockBaseList> list;
};

TEST_F(ModelTemplatesTest, EveryFurnitureTypeHasAModelThatFitsItsFootprint) {
    ASSERT_NE(list, nullptr) << "every template the list names is in content/models";
    int models = 0;
    for (const BlockBaseListItem& item : list->List()) {
        const std::shared_ptr<Platform::Template>& source = item.BlockBase()->Model();
        if (source == nullptr) {
            continue;
        }
        ++models;
        SCOPED_TRACE(std::string(BlockTypeName(item.Type())));
        EXPECT_EQ(source->Name(), "Model_" + std::string(BlockTypeName(item.Type())));
        Platform::LogCapture log;
        Platform::SceneObject& instance = engine.Instantiate(*source);
        // The streamed message is evaluated only when the expectation fails, so front() is reached
        // only with at least one line captured.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        auto* model = instance.GetComponent<Custom3DModel>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->Model(), nullptr);

        // A copy, so adding the origin cell leaves the list's record alone. With one extra cell
        // (0, 1, 0) the footprint runs from (-0.5, -0.5, -0.5) to (0.5, 1.5, 0.5).
        std::vector<Vector3i> cells = item.BlockBase()->ModelFill();
        cells.push_back({0, 0, 0});
        Box footprint;
        for (const Vector3i& cell : cells) {
            footprint.Add(Box::Cell(cell).low);
            footprint.Add(Box::Cell(cell).high);
        }
        const Box mesh = MeshBounds(*model);
        EXPECT_TRUE(footprint.Contains(mesh, 1e-4f));
        // Containment alone would accept a model that fills one cell out of several, so the mesh
        // bounds must also enter each cell by more than 0.05 on all three axes.
        for (const Vector3i& cell : cells) {
            EXPECT_GT(mesh.Overlap(Box::Cell(cell)), 0.05f)
                << "the mesh reaches the cell " << cell.x << " " << cell.y << " " << cell.z;
        }

        const Platform::Transform* point = model->ParticleSpawnPoint();
        ASSERT_NE(point, nullptr);
        // With the instance as its direct parent, the point's local position is a position in the
        // model's space, which the next two checks rely on.
        EXPECT_EQ(point->Parent(), &instance.GetTransform());
        EXPECT_EQ(point->LocalPosition(), TemplateParticleSpawnPoint(*source));
        EXPECT_TRUE(footprint.Contains(Box{point->LocalPosition(), point->LocalPosition()}, 0));

        auto* twoState = dynamic_cast<TwoState3DModel*>(model);
        // Works in both directions: an opening type needs the two-state component, and no other
        // type may have it.
        EXPECT_EQ(twoState != nullptr, OpensAndCloses(item.Type()));
        if (twoState != nullptr) {
            ExpectClipsOpenAndClose(engine, *twoState);
        }
        engine.Destroy(instance);
    }
    // Keeps the test from passing when models are silently skipped. The number has to change
    // whenever a type gains or loses its model.
    EXPECT_EQ(models, 38);
}

// Taps find a model by the tag on the parent of the collider a ray hits; the player walks
// against the same boxes.
TEST_F(ModelTemplatesTest, EveryModelHasBoxCollidersOfItsMeshWhereTapsRecogniseIt) {
    ASSERT_NE(list, nullptr);
    for (const BlockBaseListItem& item : list->List()) {
        const std::shared_ptr<Platform::Template>& source = item.BlockBase()->Model();
        if (source == nullptr) {
            continue;
        }
        SCOPED_TRACE(std::string(BlockTypeName(item.Type())));
        Platform::SceneObject& instance = engine.Instantiate(*source);
        engine.RunFrame(0.02f);
        auto* model = instance.GetComponent<Custom3DModel>();
        ASSERT_TRUE(model != nullptr && model->Model() != nullptr);

        std::vector<Platform::Collider*> colliders;
        instance.GetComponentsInChildren(colliders, true);
        ASSERT_FALSE(colliders.empty());
        for (const Platform::Collider* collider : colliders) {
            const Platform::SceneObject& object = collider->Object();
            EXPECT_TRUE(object.Layer() == 0 || object.Layer() == 8) << object.Name();
            // Fatal, because the next check dereferences the parent.
            ASSERT_NE(object.GetTransform().Parent(), nullptr);
            EXPECT_EQ(object.GetTransform().Parent()->Object().Tag(), model->ModelTag())
                << object.Name();
            EXPECT_FALSE(collider->IsTrigger()) << object.Name();
        }

        const Box mesh = MeshBounds(*model);
        Box covered;
        // Two containments hold the colliders from both sides: none may leave the mesh's bounds,
        // and the bounds around them together must reach the mesh's to within the slack below.
        for (const Box& box : ColliderBoxes(*model)) {
            EXPECT_TRUE(mesh.Contains(box, 1e-4f)) << "a collider outside the mesh";
            covered.Add(box.low);
            covered.Add(box.high);
        }
        // Only door handles stand out of the boxes.
        EXPECT_TRUE(covered.Contains(mesh, 0.08f)) << "the colliders cover the whole mesh";
        engine.Destroy(instance);
        engine.RunFrame(0.02f);
    }
}

}  // namespace
}  // namespace VoxelEngine
