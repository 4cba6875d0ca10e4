/*
 * Exercises the object pool from creation to destruction: filling, handing out, returning, running
 * dry and growing. Pools are declared as PoolDescription values, either in code or in scene data,
 * and are built over the first frames the engine runs. Tests then call Create and ReturnObject and
 * look at the slots behind them through FindPool or PoolList. Frames matter throughout, since
 * building, gradual filling and the refusal period after a pool runs dry all advance with them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/RenderComponents.h"

namespace VoxelEngine::Utils {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::SceneObject;

constexpr float Frame = 0.02f;

// An empty slot tests false and adds 0, so the result is below Pool().size() while a pool is still
// filling.
int Filled(const PoolDescription& pool) {
    int filled = 0;
    for (const auto& slot : pool.Pool()) {
        filled += slot ? 1 : 0;
    }
    return filled;
}

class DynamicObjectPoolTest : public ::testing::Test {
protected:
    DynamicObjectPoolTest() {
        // Needed before the scene data test, where the pool component is named by its type string.
        RegisterCommonComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
        spark = AddTemplate("Spark");
    }

    std::shared_ptr<Platform::Template> AddTemplate(
        const std::string& name, nlohmann::json root = nlohmann::json::object()) {
        root["name"] = name;
        auto made = std::make_shared<Platform::Template>(name, std::move(root));
        // Scene data refers to templates by name, and finds them because they are added to the
        // engine's assets here.
        engine.Assets().Add(made);
        return made;
    }

    DynamicObjectPool& MakePool(std::vector<PoolDescription> declared) {
        SceneObject& object = engine.CreateObject("Pools");
        auto& pool = object.AddComponent<DynamicObjectPool>();
        // Set before a frame has run, because the component builds its pools from this list after
        // it has started.
        pool.pools = std::move(declared);
        return pool;
    }

    // The first frame starts the pool component, which builds its pools a frame later.
    DynamicObjectPool& StartedPool(std::vector<PoolDescription> declared) {
        DynamicObjectPool& pool = MakePool(std::move(declared));
        engine.RunFrames(2, Frame);
        return pool;
    }

    Platform::Engine engine;
    std::shared_ptr<Platform::Template> spark;
};

TEST_F(DynamicObjectPoolTest, InstanceIsSetOnCreationAndClearedOnDestruction) {
    EXPECT_EQ(DynamicObjectPool::Instance(), nullptr);
    DynamicObjectPool& pool = MakePool({});
    EXPECT_EQ(DynamicObjectPool::Instance(), &pool);
    engine.Destroy(pool.Object());
    // Destruction takes effect when a frame runs, so the instance is checked only after this one.
    engine.RunFrame(Frame);
    EXPECT_EQ(DynamicObjectPool::Instance(), nullptr);
}

TEST(DynamicObjectPoolFilling, DeclaredPoolsFillOneAFrameOnlyWhenTheSizeIsAMultipleOfFive) {
    struct Case {
        int size;
        int framesToFill;
    };
    // 10 and 5 are multiples of five and gain one instance a frame, so they take 10 and 5 frames.
    // 7, 1 and 6 are not, and are full after the first build frame.
    const Case cases[] = {{10, 10}, {7, 1}, {5, 5}, {1, 1}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pool of " + std::to_string(c.size));
        Platform::Engine engine;
        auto source = std::make_shared<Platform::Template>("Spark", nlohmann::json::object());
        auto& pool = engine.CreateObject("Pools").AddComponent<DynamicObjectPool>();
        pool.pools = {PoolDescription(source, c.size, false)};
        engine.RunFrame(Frame);
        EXPECT_TRUE(pool.PoolList().empty()) << "built a frame after the pool starts";
        // Two frames more than the fill needs, to show that the count stays at the declared size.
        for (int frame = 1; frame <= c.framesToFill + 2; ++frame) {
            engine.RunFrame(Frame);
            ASSERT_EQ(pool.PoolList().size(), 1u);
            const PoolDescription& built = *pool.PoolList()[0];
            EXPECT_EQ(static_cast<int>(built.Pool().size()), c.size);
            // For a size of 10 this gives 1, 2, 3 and so on up to 10, then stays at 10. For a size
            // of 7 it is 7 from the first frame.
            const int expected = frame >= c.framesToFill ? c.size : frame;
            EXPECT_EQ(Filled(built), expected) << "after frame " << frame;
        }
    }
}

TEST_F(DynamicObjectPoolTest, FreeInstancesAreInactiveChildrenNamedAfterTheirSlot) {
    auto scaled = AddTemplate("Chair", {{"scale", {2, 2, 2}}});
    DynamicObjectPool& pool = MakePool({PoolDescription(scaled, 4, false)});
    // The pool is scaled before its instances exist, so they are parented under a scale of 4.
    // Their local scale must remain the template's 2; keeping the world scale instead would make
    // it 0.5.
    pool.GetTransform().SetLocalScale(glm::vec3(4.0f));
    engine.RunFrames(2, Frame);

    ASSERT_NE(pool.FindPool("Chair"), nullptr);
    const PoolDescription& chairs = *pool.FindPool("Chair");
    EXPECT_EQ(chairs.Owner(), &pool);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject* instance = chairs.Pool()[i].Get();
        ASSERT_NE(instance, nullptr);
        // The suffix is the slot index padded to four digits, so slot 3 is "Chair(Clone) 0003".
        EXPECT_EQ(instance->Name(), "Chair(Clone) 000" + std::to_string(i));
        EXPECT_FALSE(instance->ActiveSelf());
        EXPECT_EQ(instance->GetTransform().Parent(), &pool.GetTransform());
        EXPECT_EQ(instance->GetTransform().LocalScale(), glm::vec3(2.0f));
    }
}

TEST_F(DynamicObjectPoolTest, HandsOutAtThePositionAndReusesFreeInstancesInTurn) {
    DynamicObjectPool& pool = StartedPool({PoolDescription(spark, 3, false)});
    // Moves the parent of the free instances away from the origin. If Create set a local position,
    // the first object would end up at (11, 2, 3) instead of (1, 2, 3).
    pool.GetTransform().SetPosition({10, 0, 0});
    const PoolDescription& sparks = *pool.FindPool("Spark");
    // Turns an instance into its slot index, or -1 if the pool does not hold it, so the checks can
    // speak of slots.
    auto slot = [&](const SceneObject* instance) {
        for (std::size_t i = 0; i < sparks.Pool().size(); ++i) {
            if (sparks.Pool()[i] == instance) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };

    SceneObject* first = pool.Create("Spark", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3));
    SceneObject* second = pool.Create("Spark");
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(std::vector<int>({slot(first), slot(second)}), std::vector<int>({0, 1}));

    // Slot 0 is free again, but slot 1 went out last, so the search goes on at slot 2 and reaches
    // slot 0 only on the next call.
    pool.ReturnObject(*first);
    SceneObject* third = pool.Create("Spark");
    EXPECT_EQ(slot(third), 2) << "the search starts after the instance handed out last";
    SceneObject* reused = pool.Create("Spark");
    EXPECT_EQ(reused, first) << "and wraps around";
    // The iterator is the slot where the next search begins: slot 0 was handed out last, so it
    // stands at 1.
    EXPECT_EQ(sparks.Iterator(), 1);
}

TEST_F(DynamicObjectPoolTest, ReturnedObjectIsInactiveUnderThePoolWhereverItWas) {
    DynamicObjectPool& pool = StartedPool({PoolDescription(spark, 1, false)});
    SceneObject& world = engine.CreateObject("World");
    SceneObject* instance = pool.Create("Spark");
    // The instance sits under another parent when it is returned, so the pool has to bring it back
    // itself.
    instance->GetTransform().SetParent(&world.GetTransform());

    pool.ReturnObject(*instance);
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(instance->GetTransform().Parent(), &pool.GetTransform());
    EXPECT_EQ(pool.Create("Spark"), instance);
}

TEST_F(DynamicObjectPoolTest, DryFixedPoolRefusesForThirtyFramesEvenAfterAReturn) {
    LogCapture log;
    DynamicObjectPool& pool = StartedPool({PoolDescription(spark, 2, false)});
    SceneObject* first = pool.Create("Spark");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(pool.Create("Spark"), nullptr);

    // Both instances are out and the pool may not grow, so this call fails and starts the refusal
    // period.
    EXPECT_EQ(pool.Create("Spark"), nullptr);
    EXPECT_EQ(pool.FindPool("Spark")->DenyUntilFrame(), pool.frame + 30);
    // A free instance is available from here on, so the nulls in the loop come from the refusal
    // period alone.
    pool.ReturnObject(*first);
    // Covers frames 1 to 29. The refused calls must not push the end back, or the Create at frame
    // 30 would fail too.
    for (int frame = 1; frame < 30; ++frame) {
        engine.RunFrame(Frame);
        ASSERT_EQ(pool.Create("Spark"), nullptr) << frame << " frames after it ran dry";
    }
    engine.RunFrame(Frame);
    EXPECT_EQ(pool.Create("Spark"), first);
    EXPECT_EQ(pool.FindPool("Spark")->PoolSize(), 2) << "a fixed pool never grows";
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Spark\""), 1) << "refusals are not logged again";
}

TEST_F(DynamicObjectPoolTest, UnknownTemplateGetsAGrowablePoolOfOneThatGrowsWhenAllAreInUse) {
    DynamicObjectPool& pool = StartedPool({PoolDescription(spark, 1, false)});
    auto ember = AddTemplate("Ember");

    // Passing the template itself, not its name, lets the pool make a new description on the spot.
    // It is usable at once, without waiting for a frame.
    SceneObject* first = pool.Create(ember, {0, 5, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(0, 5, 0));
    ASSERT_EQ(pool.PoolList().size(), 2u);
    const PoolDescription& embers = *pool.PoolList()[1];
    EXPECT_EQ(embers.Template(), ember);
    EXPECT_TRUE(embers.Growable());
    EXPECT_EQ(embers.PoolSize(), 1);

    // The only instance is in use, so the pool grows from 1 to 2 and the new one takes slot 1.
    SceneObject* second = pool.Create(ember);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(embers.PoolSize(), 2);
    EXPECT_EQ(second->Name(), "Ember(Clone) 0001");

    pool.ReturnObject(*first);
    // Once made, the pool is also found by name, and the returned instance is used before any
    // growth.
    EXPECT_EQ(pool.Create("Ember"), first) << "grows only when every instance is in use";
    EXPECT_EQ(embers.PoolSize(), 2);
    EXPECT_EQ(pool.PoolList().size(), 2u);
}

TEST_F(DynamicObjectPoolTest, UnknownNameLogsAnErrorAndGivesNone) {
    LogCapture log;
    DynamicObjectPool& pool = MakePool({PoolDescription(spark, 1, false)});
    // Creating by name needs a pool that is already in the list, so this fails and logs the first
    // of the two errors counted below. Creating by template would make a pool instead.
    EXPECT_EQ(pool.Create("Spark"), nullptr) << "no pool list before the pool has started";
    engine.RunFrames(2, Frame);
    EXPECT_NE(pool.Create("Spark"), nullptr);
    EXPECT_EQ(pool.Create("Missing", {1, 1, 1}), nullptr);

    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("[DynamicObjectPool] Pool for template \"Missing\" not found"));
}

TEST_F(DynamicObjectPoolTest, PoolMadeOnDemandBeforeStartIsKeptAfterTheDeclaredOnes) {
    auto ember = AddTemplate("Ember");
    DynamicObjectPool& pool = MakePool({PoolDescription(spark, 1, false)});
    // Adds a pool to the list before the declared ones are built. The later build must put its own
    // pools in front and keep this one, with the instance already handed out.
    SceneObject* early = pool.Create(ember);
    ASSERT_NE(early, nullptr);
    engine.RunFrames(2, Frame);

    ASSERT_EQ(pool.PoolList().size(), 2u);
    EXPECT_EQ(pool.PoolList()[0]->Template(), spark);
    EXPECT_EQ(pool.PoolList()[1]->Template(), ember);
    EXPECT_EQ(pool.PoolList()[1]->Pool()[0], early);
}

TEST_F(DynamicObjectPoolTest, PoolsAreReadFromSceneDataWithTemplateAssets) {
    AddTemplate("Explosion");
    const auto scene = Platform::SceneData::Parse("TarrowindPlayer", R"({"objects": [
        {"name": "Pools", "components": [{"type": "VoxelEngine.Utils.DynamicObjectPool",
            "fields": {"pools": [
                {"_template": "Spark", "_poolSize": 3, "_growable": false},
                {"_template": "Explosion", "_poolSize": 5, "_growable": true}]}}]}]})");
    // Capturing starts just before the load, so a template name or field that is reported as a
    // problem shows up in the check below.
    LogCapture log;
    engine.Scenes().LoadScene(*scene);
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    ASSERT_NE(pool, nullptr);
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    engine.RunFrames(2, Frame);

    ASSERT_EQ(pool->PoolList().size(), 2u);
    const PoolDescription& sparks = *pool->PoolList()[0];
    const PoolDescription& explosions = *pool->PoolList()[1];
    EXPECT_EQ(sparks.Template(), spark);
    EXPECT_EQ(std::vector<int>({sparks.PoolSize(), Filled(sparks)}), std::vector<int>({3, 3}));
    EXPECT_FALSE(sparks.Growable());
    EXPECT_EQ(explosions.Template()->Name(), "Explosion");
    EXPECT_TRUE(explosions.Growable());
    // Two frames have run and only the second one builds, which leaves one of five filled. Create
    // already works with that one.
    EXPECT_EQ(Filled(explosions), 1) << "a size of 5 fills one a frame";
    EXPECT_NE(pool->Create("Explosion"), nullptr);
}

}  // namespace
}  // namespace VoxelEngine::Utils
