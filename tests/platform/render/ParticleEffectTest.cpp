/*
 * Steps an engine by hand in 0.125 s frames and checks which particles are alive and what mesh
 * they leave for drawing, without a graphics context. Make turns JSON fields into a one-object
 * template, instantiates it and remembers the object, through which DrawnMesh finds the mesh.
 * Particles are emitted and aged inside RunFrame, so a test calls Play, runs frames and then reads
 * the results. A particle is 0 s old at the end of the frame that emits it, so after n frames the
 * first burst has aged (n - 1) x 0.125 s.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"

namespace Platform {
namespace {

using nlohmann::json;

// Dyadic, so that ages add up exactly.
constexpr float Frame = 0.125f;

// Neither a burst nor a rate is among these defaults, so a test names its own source of particles.
json Fields(json extra) {
    json fields = {{"_duration", 1.0},        {"_loop", false},        {"_randomSeed", 7},
                   {"_lifetime", {0.5, 0.5}}, {"_startSpeed", {1, 1}}, {"_startSize", {0.2, 0.2}}};
    // A key in extra replaces the whole default value, so a pair such as _lifetime has to be given
    // with both numbers.
    fields.update(extra);
    return fields;
}

class ParticleEffectTest : public testing::Test {
protected:
    // The template names its components by type string, so the types must be registered before
    // Make instantiates one.
    ParticleEffectTest() { RegisterRenderComponents(engine.Registry()); }

    // An effect with a renderer on the same object, at the origin.
    ParticleEffect& Make(const json& extra, bool withRenderer = true) {
        json components = {{{"type", "Platform.ParticleEffect"}, {"fields", Fields(extra)}}};
        if (withRenderer) {
            components.push_back({{"type", "Platform.MeshRenderer"}});
        }
        Template source("Effect", {{"name", "Effect"}, {"components", components}});
        // Points at the newest object only. Effects from earlier Make calls stay in the engine and
        // keep running, but DrawnMesh no longer reads them.
        object = &engine.Instantiate(source);
        return *object->GetComponent<ParticleEffect>();
    }
    // Needs a renderer on the latest object: GetComponent gives null after Make(extra, false), and
    // the result is dereferenced unchecked.
    const Mesh& DrawnMesh() const { return object->GetComponent<MeshRenderer>()->DrawnMesh(); }

    Engine engine;
    SceneObject* object = nullptr;
};

TEST_F(ParticleEffectTest, BurstEmitsItsCountOnceAndTheParticlesDieAtTheirLifetime) {
    ParticleEffect& effect = Make({{"_burstCount", 5}});
    engine.RunFrame(Frame);
    EXPECT_TRUE(effect.Particles().empty()) << "nothing before Play";

    effect.Play();
    engine.RunFrame(Frame);
    EXPECT_EQ(effect.Particles().size(), 5u);
    EXPECT_EQ(DrawnMesh().Vertices().size(), 20u) << "four corners a particle";
    // Two triangles a quad, so 5 x 6 = 30 indices.
    EXPECT_EQ(DrawnMesh().Triangles(0).size(), 30u);

    engine.RunFrames(3, Frame);
    EXPECT_EQ(effect.Particles().size(), 5u) << "0.375 s old: alive, no second burst";
    engine.RunFrame(Frame);
    EXPECT_TRUE(effect.Particles().empty()) << "0.5 s old: gone";
    EXPECT_TRUE(DrawnMesh().Vertices().empty());
}

TEST_F(ParticleEffectTest, BurstIsCappedByTheCapacityAndRestartDoesNotDoubleIt) {
    ParticleEffect& effect = Make({{"_burstCount", 10}, {"_maxParticles", 6}});
    effect.Play();
    effect.Restart();
    engine.RunFrame(Frame);
    EXPECT_EQ(effect.Particles().size(), 6u);

    // The cap of 6 would hide a doubled burst in the first effect. Here Play and Restart together
    // would show 8 instead of 4 if both emitted.
    ParticleEffect& other = Make({{"_burstCount", 4}});
    other.Play();
    other.Restart();
    engine.RunFrame(Frame);
    EXPECT_EQ(other.Particles().size(), 4u);
}

// Six frames age the burst by 5 x 0.125 = 0.625 s, well inside its 2 s life. At gravity 20 the
// upward speed of about 1 becomes roughly 1 - 20 x 0.625 = -11.5, while at gravity 0 the particles
// keep rising.
TEST_F(ParticleEffectTest, GravityPullsParticlesDownAgainstTheirUpwardStart) {
    struct Case {
        float gravity;
        bool endsBelowStart;
    };
    for (const Case& c : {Case{0.0f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE("gravity " + std::to_string(c.gravity));
        ParticleEffect& effect = Make(
            {{"_burstCount", 8}, {"_gravity", c.gravity}, {"_spread", 10}, {"_lifetime", {2, 2}}});
        effect.Play();
        engine.RunFrames(6, Frame);
        // Stops here if particles are missing, since the loop below would pass on an empty list.
        ASSERT_EQ(effect.Particles().size(), 8u);
        for (const Particle& particle : effect.Particles()) {
            EXPECT_EQ(particle.position.y < 0, c.endsBelowStart) << particle.position.y;
            EXPECT_EQ(particle.velocity.y < 0, c.endsBelowStart) << particle.velocity.y;
        }
    }
}

TEST_F(ParticleEffectTest, ParticlesStayInWorldSpaceWhenTheEffectMoves) {
    // Zero speed keeps the particle where it was emitted, so a change in x could come only from
    // the moving object.
    ParticleEffect& effect = Make({{"_burstCount", 1}, {"_startSpeed", {0, 0}}});
    object->GetTransform().SetPosition({3, 0, 0});
    effect.Play();
    engine.RunFrame(Frame);
    object->GetTransform().SetPosition({10, 0, 0});
    engine.RunFrame(Frame);
    ASSERT_EQ(effect.Particles().size(), 1u);
    EXPECT_FLOAT_EQ(effect.Particles()[0].position.x, 3.0f);
    // The mesh is in object space, so its quad sits 7 to the effect's left.
    float middle = 0;
    // The mean of the quad's four corners is its centre, whatever their order: 3 - 10 = -7.
    for (const glm::vec3& vertex : DrawnMesh().Vertices()) {
        middle += vertex.x / 4;
    }
    EXPECT_NEAR(middle, -7.0f, 1e-4f);
}

TEST_F(ParticleEffectTest, LoopingRateKeepsASteadyCountAndStopLetsThemDieOut) {
    // 16 a second living 0.5 s: 8 alive once the first have died.
    ParticleEffect& effect =
        Make({{"_emissionRate", 16}, {"_loop", true}, {"_duration", 0.25}, {"_maxParticles", 20}});
    // Two particles a frame (16 x 0.125) live for four frames, which makes the 8. The capacity of
    // 20 is out of reach, so it cannot be what holds the count steady. The eight warm-up frames
    // cover two lifetimes, and the next twelve cross several 0.25 s cycles, where a gap or an
    // extra particle would show.
    effect.Play();
    engine.RunFrames(8, Frame);
    for (int frame = 0; frame < 12; ++frame) {
        engine.RunFrame(Frame);
        EXPECT_EQ(effect.Particles().size(), 8u) << "frame " << frame;
    }
    EXPECT_TRUE(effect.IsPlaying());

    effect.Stop();
    engine.RunFrame(Frame);
    EXPECT_FALSE(effect.Particles().empty()) << "live particles play out";
    // Five frames after Stop make 0.625 s, longer than the 0.5 s that the youngest particle can
    // live.
    engine.RunFrames(4, Frame);
    EXPECT_TRUE(effect.Particles().empty());
}

TEST_F(ParticleEffectTest, LoopingBurstRepeatsEveryCycle) {
    ParticleEffect& effect = Make({{"_burstCount", 3},
                                   {"_loop", true},
                                   {"_duration", 0.25},
                                   {"_lifetime", {2, 2}},
                                   {"_maxParticles", 20}});
    // The five frames stand at 0, 0.125, 0.25, 0.375 and 0.5 s, so the first, third and fifth emit
    // 3 each. The 2 s lifetime keeps all 9 alive to be counted.
    effect.Play();
    engine.RunFrames(5, Frame);
    EXPECT_EQ(effect.Particles().size(), 9u) << "bursts at 0, 0.25 and 0.5 s";
}

TEST_F(ParticleEffectTest, ClearAndDeactivationEmptyTheMesh) {
    struct Case {
        std::string name;
        void (*end)(ParticleEffect&, SceneObject&);
    };
    const Case cases[] = {
        {"Clear", [](ParticleEffect& effect, SceneObject&) { effect.Clear(); }},
        {"deactivate", [](ParticleEffect&, SceneObject& object) { object.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect& effect = Make({{"_burstCount", 4}, {"_lifetime", {5, 5}}});
        effect.Play();
        engine.RunFrame(Frame);
        ASSERT_FALSE(DrawnMesh().Vertices().empty());
        // No frame runs between this call and the checks, so the particles and the mesh must be
        // emptied at once. With 5 s to live, they cannot have died of age.
        c.end(effect, *object);
        EXPECT_TRUE(effect.Particles().empty());
        EXPECT_TRUE(DrawnMesh().Vertices().empty());
        EXPECT_TRUE(DrawnMesh().Triangles(0).empty());
        EXPECT_FLOAT_EQ(effect.PlaybackTime(), 0.0f);
    }
}

// An unchanged data() pointer means that a list was refilled in place, not reallocated. The
// pointers are taken with all 12 particles alive, the most the capacity allows, so no later frame
// needs more room.
TEST_F(ParticleEffectTest, MeshListsKeepTheirStorageAfterTheFirstFullFrame) {
    ParticleEffect& effect =
        Make({{"_emissionRate", 40}, {"_burstCount", 12}, {"_loop", true}, {"_maxParticles", 12}});
    effect.Play();
    engine.RunFrame(Frame);
    ASSERT_EQ(effect.Particles().size(), 12u) << "warm-up fills the capacity";
    const Mesh& mesh = DrawnMesh();
    const glm::vec3* vertices = mesh.Vertices().data();
    const Color32* colors = mesh.Colors().data();
    const std::uint32_t* triangles = mesh.Triangles(0).data();
    const Particle* particles = effect.Particles().data();
    for (int frame = 0; frame < 20; ++frame) {
        engine.RunFrame(Frame);
        // A frame without particles has no quads to compare.
        if (mesh.Vertices().empty()) {
            continue;
        }
        EXPECT_EQ(mesh.Vertices().data(), vertices);
        EXPECT_EQ(mesh.Colors().data(), colors);
        EXPECT_EQ(mesh.Triangles(0).data(), triangles);
        EXPECT_EQ(effect.Particles().data(), particles);
    }
}

// At half of its 1 s life the particle is halfway between start and end: size 2 to 0 gives 1, and
// a channel from 255 to 0 gives 127.5, hence the tolerance of 1 around 128.
TEST_F(ParticleEffectTest, SizeAndColourFollowTheParticlesAge) {
    ParticleEffect& effect = Make({{"_burstCount", 1},
                                   {"_startSpeed", {0, 0}},
                                   {"_lifetime", {1, 1}},
                                   {"_startSize", {2, 2}},
                                   {"_endSize", 0},
                                   {"_startColor", {1, 1, 1, 1}},
                                   {"_endColor", {0, 0, 0, 0}}});
    effect.Play();
    engine.RunFrames(5, Frame);  // emitted in the first, 0.5 s old after the fifth
    const Mesh& mesh = DrawnMesh();
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_NEAR(mesh.Vertices()[2].x - mesh.Vertices()[0].x, 1.0f, 1e-4f) << "half of 2";
    EXPECT_NEAR(mesh.Colors()[0].r, 128, 1);
    EXPECT_NEAR(mesh.Colors()[0].a, 128, 1);
}

// Both effects run in the same frame of one engine, so they match only if neither draws from the
// other's random sequence.
TEST_F(ParticleEffectTest, SameSeedGivesTheSameParticles) {
    const json fields = {{"_burstCount", 6}, {"_shape", 1}, {"_startSpeed", {1, 3}}};
    ParticleEffect& first = Make(fields);
    ParticleEffect& second = Make(fields);
    first.Play();
    second.Play();
    engine.RunFrame(Frame);
    ASSERT_EQ(first.Particles().size(), second.Particles().size());
    for (std::size_t i = 0; i < first.Particles().size(); ++i) {
        EXPECT_EQ(first.Particles()[i].velocity, second.Particles()[i].velocity);
    }
    // Guards the comparison above, which would prove little if all particles shared one velocity.
    EXPECT_NE(first.Particles()[0].velocity, first.Particles()[1].velocity);
}

TEST_F(ParticleEffectTest, WithoutARendererItStillSimulates) {
    ParticleEffect& effect = Make({{"_burstCount", 2}}, false);
    effect.Play();
    engine.RunFrame(Frame);
    EXPECT_EQ(effect.Particles().size(), 2u);
    // Confirms that the object really has no renderer, so the count above was reached without a
    // mesh to fill.
    EXPECT_EQ(object->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace Platform
