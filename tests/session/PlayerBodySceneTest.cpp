#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/ShaderGlobals.h"
#include "player/FirstPersonController.h"
#include "render/TwoState3DModel.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/Block.h"
#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"
#include "voxel/World.h"

namespace VoxelGame {
namespace {

using VoxelEngine::BlockType;
using VoxelEngine::Vector3i;

constexpr float Frame = 1.0f / 30;

// Sets the block of a yard cell.
using Set = std::function<void(int, int, int, BlockType)>;

// The harbour's world scene with the player on a yard cleared to the sky: grass at the ground
// cell y = G - 1, open from x = -3 to 12 and z = -4 to 4 around the player's cell (yard
// coordinates; `At` turns them into world cells), the player facing +x.
class PlayerBodySceneTest : public WorldSceneFixture {
protected:
    void SetUp() override {
        session = OpenHarbour();
        ASSERT_NE(session, nullptr);
        world = session->GetWorld();
        player = engine.Find("Player");
        ASSERT_NE(player, nullptr);
        body = player->GetComponent<Platform::CharacterController>();
        walker = player->GetComponent<VoxelEngine::FirstPersonController>();
        ASSERT_TRUE(body && walker);
        const glm::vec3 position = player->GetTransform().Position();
        yard = Vector3i(static_cast<int>(position.x), static_cast<int>(std::round(Foot())),
                        static_cast<int>(position.z));
    }

    Vector3i At(int x, int y, int z) const { return yard + Vector3i(x, y, z); }
    // The bottom of the body's capsule, in world units.
    float Foot() const {
        return player->GetTransform().Position().y + body->Center().y - body->Height() / 2;
    }
    float YardX() const { return player->GetTransform().Position().x - yard.x; }

    // The yard cleared, `build` run on it in yard cells, the light and the chunks brought up to
    // date, and the player put down on its start cell.
    void Build(const std::function<void(const Set&)>& build) {
        const Set set = [&](int x, int y, int z, BlockType type) {
            (*world)(At(x, y, z)).SetType(type);
        };
        for (int x = -3; x <= 12; ++x) {
            for (int z = -4; z <= 4; ++z) {
                for (int y = -3; yard.y + y < world->WorldVisibleSizeY(); ++y) {
                    set(x, y, z,
                        y < -1 ? BlockType::Dirt : (y < 0 ? BlockType::Grass : BlockType::Air));
                }
            }
        }
        build(set);
        world->RefreshAreaMesh(At(4, 7, 0), 10, nullptr);
        engine.RunFrames(5, Frame);
        walker->ForceOrientation({0, 90, 0});
        player->GetTransform().SetPosition(static_cast<glm::vec3>(yard) +
                                           glm::vec3(0.5f, 1.3f, 0.5f));
        engine.RunFrames(30, Frame);
    }

    // Walks forward for `seconds`, calling `each` (when given) after every frame.
    void Walk(float seconds, const std::function<void()>& each = nullptr) {
        engine.Input().SetAxis("Vertical", 1);
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            engine.RunFrame(Frame);
            if (each) {
                each();
            }
        }
        engine.Input().SetAxis("Vertical", 0);
        engine.RunFrames(10, Frame);
    }

    std::string Playing() const {
        const auto& clip = player->GetComponent<Platform::AudioSource>()->Clip();
        return clip != nullptr ? clip->Name() : std::string();
    }

    VoxelWorldController* session = nullptr;
    VoxelEngine::World* world = nullptr;
    Platform::SceneObject* player = nullptr;
    Platform::CharacterController* body = nullptr;
    VoxelEngine::FirstPersonController* walker = nullptr;
    Vector3i yard;
};

// A wall across the yard at x = 3 and 4, six blocks high unless told.
void Wall(const Set& set, int height = 6) {
    for (int x = 3; x <= 4; ++x) {
        for (int z = -4; z <= 4; ++z) {
            for (int y = 0; y < height; ++y) {
                set(x, y, z, BlockType::Brick);
            }
        }
    }
}

TEST_F(PlayerBodySceneTest, TheBodyPassesTwoHighOpeningsAndStepsButNoWall) {
    struct Case {
        const char* name;
        std::function<void(const Set&)> build;
        float minX;  // where the walk ends, in yard units
        float maxX;
        float foot;  // above the ground
    };
    const float skin = body->SkinWidth();
    const float againstWall = 3 - body->Radius() - skin;
    const Case cases[] = {
        {"a two-high opening",
         [](const Set& set) {
             Wall(set);
             set(3, 0, 0, BlockType::Air);
             set(3, 1, 0, BlockType::Air);
             set(4, 0, 0, BlockType::Air);
             set(4, 1, 0, BlockType::Air);
         },
         6, 13, 0},
        {"a half-block step under a lintel two blocks above it",
         [](const Set& set) {
             Wall(set);
             for (int x = 3; x <= 4; ++x) {
                 set(x, 0, 0, BlockType::HalfBottomBrick);
                 set(x, 1, 0, BlockType::Air);
                 set(x, 2, 0, BlockType::HalfTopBrick);
             }
         },
         6, 13, 0},
        {"a half-block step in the open",
         [](const Set& set) {
             for (int x = 3; x <= 12; ++x) {
                 for (int z = -4; z <= 4; ++z) {
                     set(x, 0, z, BlockType::HalfBottomBrick);
                 }
             }
         },
         6, 13, 0.5f},
        {"a one-block wall", [](const Set& set) { Wall(set, 1); }, againstWall - 0.01f,
         againstWall + 0.01f, 0},
        {"a one-high opening",
         [](const Set& set) {
             Wall(set);
             set(3, 0, 0, BlockType::Air);
             set(4, 0, 0, BlockType::Air);
         },
         againstWall - 0.01f, againstWall + 0.01f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.build);
        Walk(2.0f);
        EXPECT_GE(YardX(), c.minX);
        EXPECT_LE(YardX(), c.maxX);
        EXPECT_NEAR(Foot(), yard.y + c.foot + skin, 0.01f);
        EXPECT_NEAR(player->GetTransform().Position().z, yard.z + 0.5f, 0.01f);
    }
}

// A brick house from x = 3 to 7 and z = -2 to 2, three cells high inside, with a door in its
// front wall: shut it stops the body, open it lets the body in.
TEST_F(PlayerBodySceneTest, TheBodyWalksThroughTheOpenDoorOfAHouse) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "shut");
        Build([](const Set& set) {
            for (int x = 3; x <= 7; ++x) {
                for (int z = -2; z <= 2; ++z) {
                    for (int y = 0; y <= 3; ++y) {
                        const bool inside = x > 3 && x < 7 && z > -2 && z < 2 && y < 3;
                        set(x, y, z, inside ? BlockType::Air : BlockType::Brick);
                    }
                }
            }
            set(3, 0, 0, BlockType::DoorXEast);
            set(3, 1, 0, BlockType::Air);
        });
        auto* door =
            dynamic_cast<VoxelEngine::TwoState3DModel*>((*world)(At(3, 0, 0)).ModelInstance());
        ASSERT_NE(door, nullptr);
        if (open) {
            door->PlayInteraction();
            engine.RunFrames(30, Frame);
        }
        Walk(2.0f);
        if (open) {
            EXPECT_GT(YardX(), 5.0f) << "inside";
            EXPECT_LT(YardX(), 7.0f);
        } else {
            EXPECT_LT(YardX(), 3.5f);
        }
        EXPECT_NEAR(Foot(), yard.y + body->SkinWidth(), 0.01f);
    }
}

// The tool is lit like the cell the player stands in: full sky light on the open yard and in a
// pit dug under the sky, the darkest light in a closed cave.
TEST_F(PlayerBodySceneTest, TheToolIsLitLikeTheCellThePlayerStandsIn) {
    struct Case {
        const char* name;
        std::function<void(const Set&)> build;
        float light;
    };
    const Case cases[] = {
        {"on grass under open sky", [](const Set&) {}, 1.0f},
        {"in a pit dug under open sky", [](const Set& set) { set(0, -1, 0, BlockType::Air); },
         1.0f},
        {"in a cave",
         [](const Set& set) {
             for (int x = -1; x <= 1; ++x) {
                 for (int z = -1; z <= 1; ++z) {
                     for (int y = 0; y <= 2; ++y) {
                         const bool room = x == 0 && z == 0 && y < 2;
                         set(x, y, z, room ? BlockType::Air : BlockType::Stone);
                     }
                 }
             }
         },
         static_cast<float>(VoxelEngine::Block::MinLight) / VoxelEngine::Block::MaxLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.build);
        engine.RunFrames(60, Frame);
        EXPECT_NEAR(Platform::ShaderGlobals::GetGlobalFloat("_ToolAmbientLight"), c.light, 0.01f);
    }
}

// A pool one block deep from x = 2 to 8: walking in, the body lands with a splash and wades
// with water footsteps.
TEST_F(PlayerBodySceneTest, WadingInWaterOneBlockDeepSoundsLikeWater) {
    Build([](const Set& set) {
        for (int x = 2; x <= 8; ++x) {
            for (int z = -2; z <= 2; ++z) {
                set(x, -1, z, BlockType::Water);
            }
        }
    });
    std::vector<std::string> inWater;
    std::string last = Playing();
    Walk(1.3f, [&] {
        const std::string now = Playing();
        if (now != last && Foot() < yard.y - 0.5f) {
            inWater.push_back(now);
        }
        last = now;
    });
    ASSERT_GT(YardX(), 3.0f);
    ASSERT_LT(YardX(), 8.0f);
    EXPECT_NEAR(Foot(), yard.y - 1 + body->SkinWidth(), 0.01f) << "on the pool's floor";
    ASSERT_FALSE(inWater.empty());
    EXPECT_EQ(inWater.front(), "Water_Splash");
    const auto water = [](const std::string& clip) { return clip.rfind("FootstepWater_", 0) == 0; };
    EXPECT_TRUE(std::all_of(inWater.begin() + 1, inWater.end(), water));
    EXPECT_GE(inWater.size(), 2u) << "water footsteps after the splash";
}

}  // namespace
}  // namespace VoxelGame
