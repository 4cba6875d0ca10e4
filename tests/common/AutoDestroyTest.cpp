/*
 * Steps explosion effects through simulated frames and checks when AutoDestroy ends them and where
 * they go. The fixture builds a pool holding one explosion and waits until it is filled; its tests
 * then take the object out with Create and run frames. Game time moves only with those frames, so
 * their lengths fix the exact moment an object leaves. The last test instantiates the template
 * directly, which covers destruction and the case without a pool.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/AutoDestroy.h"
#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"

namespace VoxelEngine::Utils {
namespace {

using Platform::Handle;
using Platform::ParticleEffect;
using Platform::SceneObject;

// Dyadic frame lengths, so that game time adds up exactly.
constexpr float Frame = 0.5f;

nlohmann::json Effect(float duration, bool loop) {
    return {{"type", "Platform.ParticleEffect"},
            {"fields", {{"_duration", duration}, {"_loop", loop}}}};
}

// An explosion that plays for 0.5 s with smoke looping in a child. AutoDestroy comes first,
// so it plays the effects before they are enabled themselves.
nlohmann::json Explosion(float time, bool returnToPool) {
    return {{"name", "Explosion"},
            {"components",
             {{{"type", "VoxelEngine.Utils.AutoDestroy"},
               {"fields", {{"_time", time}, {"_returnToPool", returnToPool}}}},
              Effect(0.5f, false)}},
            {"children", {{{"name", "Smoke"}, {"components", {Effect(0.5f, true)}}}}}};
}

class AutoDestroyTest : public ::testing::Test {
protected:
    // Template data names components by type string, so both sets are registered before anything
    // is instantiated.
    AutoDestroyTest() {
        RegisterCommonComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
    }

    // With one slot and no growth, every successful Create hands out the same object, so a test
    // can follow it through several rounds. The first frame starts the pool and the second builds
    // and fills it; Create by name works only after that.
    void StartPool(float time, bool returnToPool) {
        explosion =
            std::make_shared<Platform::Template>("Explosion", Explosion(time, returnToPool));
        pool = &engine.CreateObject("Pools").AddComponent<DynamicObjectPool>();
        pool->pools = {PoolDescription(explosion, 1, false)};
        engine.RunFrames(2, Frame);
    }

    // Runs frames of the given lengths; true while the object stays handed out.
    bool StaysOut(SceneObject& object, const std::vector<float>& frames) {
        for (float frame : frames) {
            engine.RunFrame(frame);
            // Stops at the first frame that leaves the object inactive, so later lengths are not
            // run. The object must still exist here, which holds for a pooled one because it is
            // deactivated and kept.
            if (!object.ActiveSelf()) {
                return false;
            }
        }
        return true;
    }

    static ParticleEffect& OwnEffect(SceneObject& object) {
        return *object.GetComponent<ParticleEffect>();
    }
    static ParticleEffect& SmokeEffect(SceneObject& object) {
        // Smoke is the explosion's only child, so index 0 finds it.
        return *object.GetTransform().GetChild(0)->Object().GetComponent<ParticleEffect>();
    }

    Platform::Engine engine;
    std::shared_ptr<Platform::Template> explosion;
    DynamicObjectPool* pool = nullptr;
};

TEST_F(AutoDestroyTest, ExplosionIsBackInThePoolTwoSecondsAfterItWasHandedOut) {
    StartPool(2.0f, true);
    SceneObject& world = engine.CreateObject("World");
    // The second round uses the same instance again and shows that both timer and effects start
    // afresh.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("hand-out " + std::to_string(round));
        SceneObject* object = pool->Create("Explosion", {4, 0, 4});
        ASSERT_NE(object, nullptr);
        // Moved out of the pool, so the parent check below proves that the return also puts it
        // back.
        object->GetTransform().SetParent(&world.GetTransform());
        EXPECT_TRUE(OwnEffect(*object).IsPlaying());
        EXPECT_TRUE(SmokeEffect(*object).IsPlaying());

        // 0.25 + 0.75 + 0.375 + 0.5 = 1.875 s, and the 0.125 s after it makes exactly 2 s. The
        // uneven frames show that elapsed time counts, not the number of frames.
        EXPECT_TRUE(StaysOut(*object, {0.25f, 0.75f, 0.375f, 0.5f})) << "1.875 s: still out";
        EXPECT_FALSE(StaysOut(*object, {0.125f})) << "2 s: back";
        EXPECT_EQ(object->GetTransform().Parent(), &pool->GetTransform());
        EXPECT_FALSE(OwnEffect(*object).IsPlaying());
        EXPECT_FALSE(SmokeEffect(*object).IsPlaying());
    }
}

TEST_F(AutoDestroyTest, EffectsRestWhileFreeAndPlayForTheirOwnDurationWhenHandedOut) {
    StartPool(2.0f, true);
    // This is the only slot, so the Create below hands out this very object.
    SceneObject& free = *pool->FindPool("Explosion")->Pool()[0];
    EXPECT_FALSE(OwnEffect(free).IsPlaying());
    EXPECT_FALSE(SmokeEffect(free).IsPlaying());

    SceneObject& object = *pool->Create("Explosion");
    // Two frames of 0.375 s make 0.75 s: beyond the single 0.5 s cycle, and 0.25 s into the second
    // cycle of the looping smoke.
    engine.RunFrames(2, 0.375f);
    EXPECT_FALSE(OwnEffect(object).IsPlaying()) << "a single 0.5 s cycle is over";
    EXPECT_TRUE(SmokeEffect(object).IsPlaying()) << "smoke loops";
    EXPECT_FLOAT_EQ(SmokeEffect(object).PlaybackTime(), 0.25f);
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(AutoDestroyTest, ReturnedEarlyAndHandedOutAgainStaysOutForItsFullTime) {
    StartPool(2.0f, true);
    SceneObject* object = pool->Create("Explosion");
    engine.RunFrames(2, Frame);
    pool->ReturnObject(*object);
    // By now 1.5 s have passed since the first hand-out. A timer left from it would reach 2 s in
    // the very next frame and take the object away 1.5 s too early.
    engine.RunFrame(Frame);
    ASSERT_EQ(pool->Create("Explosion"), object);

    EXPECT_TRUE(StaysOut(*object, {Frame, Frame, Frame})) << "the first timer ended on return";
    EXPECT_FALSE(StaysOut(*object, {Frame}));
}

TEST(AutoDestroyEnd, WhenTheTimeIsUpTheObjectGoesBackOrIsDestroyed) {
    struct Case {
        const char* name;
        bool returnToPool;
        bool withPool;
        bool returned;
    };
    const Case cases[] = {
        {"returned to the pool", true, true, true},
        {"destroyed", false, true, false},
        {"no pool to return to: destroyed", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Engine engine;
        Platform::LogCapture log;
        RegisterCommonComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
        DynamicObjectPool* pool = nullptr;
        if (c.withPool) {
            pool = &engine.CreateObject("Pools").AddComponent<DynamicObjectPool>();
        }
        const Platform::Template effect("Explosion", Explosion(1.0f, c.returnToPool));
        // A handle turns false once its object is destroyed, so it can be tested after the last
        // frame where a plain reference would dangle.
        Handle<SceneObject> object = &engine.Instantiate(effect);

        engine.RunFrame(Frame);
        ASSERT_TRUE(object);
        ASSERT_TRUE(object->ActiveSelf()) << "0.5 s: still out";
        engine.RunFrame(Frame);
        if (c.returned) {
            ASSERT_TRUE(object);
            EXPECT_FALSE(object->ActiveSelf());
            EXPECT_EQ(object->GetTransform().Parent(), &pool->GetTransform());
        } else {
            EXPECT_FALSE(object) << "1 s: destroyed at the end of the frame";
        }
        // A warning is due only when a return was asked for and no pool exists. Destroying on
        // purpose, as in the second row, stays silent.
        const int warnings = c.returnToPool && !c.withPool ? 1 : 0;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Explosion(Clone)\""), warnings);
    }
}

}  // namespace
}  // namespace VoxelEngine::Utils
