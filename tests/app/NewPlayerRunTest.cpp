#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopUser.h"
#include "WindowedGame.h"
#include "platform/input/XvfbDisplay.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Png.h"
#include "platform/io/TempFolder.h"
#include "ui/CaptureScreenshot.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"
#include "voxel/WorldFileFormat.h"

namespace Tarrowind {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Testing::DesktopUser;
using Testing::WindowedGame;
using VoxelEngine::BlockType;

const fs::path SaveFile = fs::path("data") / "Games" / "VoxelGame" / "testfloor.dat";
constexpr const char* WorldReady = "[Voxel] World created in: ";
// The first catalogue world, a new player's: the player starts over this column looking
// horizontally along the yaw of 45 degrees, +x and +z alike.
constexpr glm::vec2 SpawnColumn{96.5f, 96.5f};
const glm::vec2 Forward = glm::normalize(glm::vec2(1.0f, 1.0f));
// How far the pickaxe reaches: nothing farther from the spawn can be edited without walking.
constexpr float ToolRange = 8.0f;

// Window points on the ground in a 320x240 window, clear of the movement stick (lower left)
// and the jump and fly buttons (lower right): the touch area takes them.
constexpr glm::ivec2 FarGround{152, 180};   // about 6 blocks ahead
constexpr glm::ivec2 NearGround{152, 224};  // about 3 blocks ahead

// The block types of a save file, x fastest, then y, then z.
struct SavedWorld {
    VoxelEngine::WorldFileHeader size;
    std::vector<std::uint8_t> bytes;

    BlockType TypeAt(const glm::ivec3& cell) const {
        return static_cast<BlockType>(
            bytes[2 * (cell.x + size.sizeX * (cell.y + size.sizeY * cell.z))]);
    }
};

SavedWorld ReadSave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    SavedWorld world;
    world.size = VoxelEngine::WorldFileFormat::ReadHeader(in);
    world.bytes = VoxelEngine::WorldFileFormat::ReadBlockData(in, world.size);
    return world;
}

struct Change {
    glm::ivec3 cell;
    BlockType before;
    BlockType after;
};

// Open air: empty, or the empty sky above the ground.
bool IsEmpty(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height;
}

// The cells whose block type differs; the light bytes are left out, an edit relights its
// neighbours, and so is open air turning into open sky or back, where the relit columns' tops
// moved.
std::vector<Change> TypeChanges(const SavedWorld& before, const SavedWorld& after) {
    std::vector<Change> changes;
    const VoxelEngine::WorldFileHeader& size = before.size;
    for (int z = 0; z < size.sizeZ; ++z) {
        for (int y = 0; y < size.sizeY; ++y) {
            for (int x = 0; x < size.sizeX; ++x) {
                const glm::ivec3 cell(x, y, z);
                const BlockType was = before.TypeAt(cell);
                const BlockType is = after.TypeAt(cell);
                if (was != is && !(IsEmpty(was) && IsEmpty(is))) {
                    changes.push_back({cell, was, is});
                }
            }
        }
    }
    return changes;
}

std::string Describe(const std::vector<Change>& changes) {
    std::string text;
    for (const Change& c : changes) {
        text +=
            fmt::format("({}, {}, {}) {} -> {}\n", c.cell.x, c.cell.y, c.cell.z,
                        VoxelEngine::BlockTypeName(c.before), VoxelEngine::BlockTypeName(c.after));
    }
    return text;
}

// How far along the spawn's view the cell's centre lies, and how far to the side.
glm::vec2 AheadAndAside(const glm::ivec3& cell) {
    const glm::vec2 offset = glm::vec2(cell.x + 0.5f, cell.z + 0.5f) - SpawnColumn;
    return {glm::dot(offset, Forward), std::abs(Forward.x * offset.y - Forward.y * offset.x)};
}

// A new player starting the game for the first time, on an X server without a window manager: each
// run plays `tarrowind play` (the first catalogue world) until the world is built, lets the player
// act through real X input, closes the window and keeps the save.
class NewPlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!_display.Installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(_display.Running()) << _display.Error();
    }

    // The run's log; the save file then holds what it left.
    std::string Play(const std::function<void(DesktopUser&)>& actions) {
        WindowedGame game(_display.Name(), _data.Path(), {"play", "--size", "320x240"});
        EXPECT_TRUE(game.Started());
        if (!game.WaitForLog(WorldReady, 120s)) {
            ADD_FAILURE() << "the world was never built:\n" << game.Output();
            return game.Output();
        }
        DesktopUser user(_display.Name(), game.Pid(), 10s);
        if (!user.Error().empty()) {
            ADD_FAILURE() << user.Error();
            return game.Output();
        }
        EXPECT_EQ(user.WindowSize(), glm::ivec2(320, 240));
        actions(user);
        user.CloseWindow();
        EXPECT_EQ(game.WaitForExit(30s), 0) << "closing the window did not end the game:\n"
                                            << game.Output();
        const std::string log = game.Output();
        EXPECT_NE(log.find("[Voxel] World Saved!"), std::string::npos) << log;
        return log;
    }

    SavedWorld Save() const { return ReadSave(_data / SaveFile); }

    const Platform::Testing::XvfbDisplay _display;
    const Platform::TempFolder _data;
};

// The tap and the long press of the touch controls with the mouse: a click places the selected
// block (grass at first) on the clicked face, a held button removes the block with the pickaxe.
// The touch area takes clicks once the loading screen has faded, half a second after the world
// was built; no line of the log tells when, and the walk comes first.
void WalkPlaceAndRemove(DesktopUser& user) {
    user.HoldKey("w", 2000ms);
    user.HoldButton(FarGround, 50ms);
    std::this_thread::sleep_for(1000ms);  // the pickaxe's swing
    user.HoldButton(NearGround, 2500ms);
}

TEST_F(NewPlayerRunTest, WalksPlacesAndRemovesABlockAndFindsBothEditsInTheNextRun) {
    const std::string first = Play([](DesktopUser&) {});
    EXPECT_NE(first.find("[Voxel] World Created From Seed in: "), std::string::npos) << first;
    ASSERT_TRUE(fs::exists(_data / SaveFile)) << "no save of the first catalogue world";
    const SavedWorld s0 = Save();

    Play(WalkPlaceAndRemove);
    const SavedWorld s1 = Save();
    ASSERT_EQ(s1.bytes.size(), s0.bytes.size());
    const std::vector<Change> changes = TypeChanges(s0, s1);
    const auto placed = std::find_if(changes.begin(), changes.end(), [](const Change& c) {
        return IsEmpty(c.before) && !IsEmpty(c.after);
    });
    const auto removed = std::find_if(changes.begin(), changes.end(), [](const Change& c) {
        return !IsEmpty(c.before) && IsEmpty(c.after);
    });
    ASSERT_TRUE(placed != changes.end()) << "the click placed no block:\n" << Describe(changes);
    ASSERT_TRUE(removed != changes.end()) << "holding the button removed no block:\n"
                                          << Describe(changes);
    EXPECT_EQ(changes.size(), 2u) << "more changed than the two edits:\n" << Describe(changes);
    EXPECT_EQ(placed->after, BlockType::Grass) << "the first selected block type";
    EXPECT_TRUE(VoxelEngine::BlockRules::IsSolid(s1.TypeAt(placed->cell - glm::ivec3(0, 1, 0))))
        << "placed on top of the ground";
    EXPECT_TRUE(VoxelEngine::BlockRules::IsSolid(removed->before));
    EXPECT_TRUE(IsEmpty(s0.TypeAt(removed->cell + glm::ivec3(0, 1, 0))))
        << "the removed block was on the surface";
    // Both edits lie ahead, beyond the reach from the spawn: the player walked forward.
    for (const auto& change : {*placed, *removed}) {
        SCOPED_TRACE(Describe({change}));
        const glm::vec2 at = AheadAndAside(change.cell);
        EXPECT_GT(at.x, ToolRange + 1.0f) << "within reach of the spawn: the player did not walk";
        EXPECT_LT(at.y, 2.0f) << "off the way the spawn faces";
    }
    EXPECT_GT(AheadAndAside(placed->cell).x, AheadAndAside(removed->cell).x)
        << "the click was farther ahead than the held button";

    const std::string third = Play([](DesktopUser&) {});
    EXPECT_NE(third.find("[Voxel] World Loaded in: "), std::string::npos) << third;
    EXPECT_EQ(third.find("[Voxel] Embedded World Loaded in: "), std::string::npos)
        << "the world did not come from the save file:\n"
        << third;
    EXPECT_EQ(third.find("[Voxel] World Created From Seed in: "), std::string::npos) << third;
    const SavedWorld s2 = Save();
    EXPECT_TRUE(TypeChanges(s1, s2).empty()) << Describe(TypeChanges(s1, s2));
}

// P in the window: the picture of the view, at the window's size, numbered 0 in the data folder.
TEST_F(NewPlayerRunTest, PSavesThePictureOfTheViewIntoTheDataFolder) {
    Play([](DesktopUser& user) {
        user.HoldKey("p", 100ms);
        std::this_thread::sleep_for(1000ms);
    });
    const std::string day = VoxelGame::CaptureScreenshot::ShortDate(std::time(nullptr));
    const fs::path picture = _data / "data" / ("Scale_Screen_" + day + "_0.png");
    ASSERT_TRUE(fs::exists(picture)) << picture;
    const auto bytes = Platform::ReadFileBytes(picture);
    ASSERT_TRUE(bytes);
    const Platform::Image image = Platform::ReadPng(*bytes);
    EXPECT_EQ(image.Width, 320);
    EXPECT_EQ(image.Height, 240);
}

}  // namespace
}  // namespace Tarrowind
