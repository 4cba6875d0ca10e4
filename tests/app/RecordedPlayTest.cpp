#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DesktopUser.h"
#include "WindowedGame.h"
#include "platform/input/XvfbDisplay.h"
#include "platform/io/TempFolder.h"
#include "support/RunTarrowind.h"
#include "voxel/BlockType.h"

namespace Tarrowind {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using VoxelEngine::BlockType;

constexpr glm::ivec2 Screen{1280, 720};
constexpr glm::ivec2 Centre = Screen / 2;

// A player's input written as a recording: keys held, drags and clicks of the left button,
// which the game takes as a finger.
class Script {
public:
    Script& At(int frame, std::string what) {
        _lines.emplace_back(frame, std::move(what));
        return *this;
    }
    Script& Hold(const std::string& key, int frame, int frames) {
        return At(frame, "key down " + key).At(frame + frames, "key up " + key);
    }
    Script& Click(int frame, glm::ivec2 at) {
        At(frame, fmt::format("mouse down left {} {}", at.x, at.y));
        return At(frame + 3, fmt::format("mouse up left {} {}", at.x, at.y));
    }
    // The drag's first step turns nothing: it only starts the drag.
    Script& Drag(int frame, glm::ivec2 from, glm::ivec2 step, int steps) {
        At(frame, fmt::format("mouse down left {} {}", from.x, from.y));
        for (int i = 1; i <= steps; ++i) {
            const glm::ivec2 at = from + step * i;
            At(frame + i, fmt::format("mouse motion {} {}", at.x, at.y));
        }
        const glm::ivec2 end = from + step * steps;
        return At(frame + steps + 1, fmt::format("mouse up left {} {}", end.x, end.y));
    }

    std::string Text(int frames, unsigned seed = 17) const {
        std::vector<std::pair<int, std::string>> lines = _lines;
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text =
            fmt::format("tarrowind-recording 1\nseed {}\n0 time 0.016666668\n0 size {} {} {} {}\n",
                        seed, Screen.x, Screen.y, Screen.x, Screen.y);
        for (const auto& [frame, what] : lines) {
            text += fmt::format("{} {}\n", frame, what);
        }
        return text + fmt::format("{} end\n", frames);
    }

private:
    std::vector<std::pair<int, std::string>> _lines;
};

// Turning by a drag: the look turns 0.18 degrees a pixel of a 1280-pixel-wide screen, so 250
// pixels to the left turn the spawn's heading of 45 degrees to 0, along +z.
Script& FaceAlongZ(Script& script) {
    return script.Drag(0, Centre, {-25, 0}, 11);
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SaveFile(const fs::path& data, const std::string& world) {
    return data / "data" / "Games" / "VoxelGame" / (world + ".dat");
}

Testing::CommandResult Replay(const fs::path& data, const std::string& world,
                              const std::string& text) {
    const fs::path file = data / "play.rec";
    fs::create_directories(data);
    WriteText(file, text);
    return Testing::RunTarrowind(fmt::format("--data-dir {} play --headless --replay {} --world {}",
                                             data.string(), file.string(), world));
}

struct Camera {
    glm::vec3 position;
    float heading;
};

// From the replay's last line.
std::optional<Camera> CameraOf(const std::string& output) {
    static const std::regex line(
        R"(\[Replay\] \d+ of \d+ frames played, the camera at (\S+) (\S+) (\S+) heading (\S+))");
    std::smatch match;
    if (!std::regex_search(output, match, line)) {
        return std::nullopt;
    }
    return Camera{{std::stof(match[1]), std::stof(match[2]), std::stof(match[3])},
                  std::stof(match[4])};
}

TEST(RecordedPlayTest, TwoReplaysOfOneRecordingSaveTheSameBytesAndTheInputCounts) {
    // The meadow is generated with trees drawn from the random numbers: the seed makes them
    // repeat. The player places a block, walks, turns and holds a block to remove it.
    Script script;
    script.Click(10, {640, 600}).Hold("w", 20, 40).Drag(70, Centre, {15, 4}, 10);
    script.Hold("d", 90, 30).At(130, "mouse down left 640 650").At(230, "mouse up left 640 650");
    const std::string played = script.Text(260);

    const Platform::TempFolder data;
    const Testing::CommandResult first = Replay(data / "first", "meadow", played);
    const Testing::CommandResult second = Replay(data / "second", "meadow", played);
    const Testing::CommandResult unplayed = Replay(data / "unplayed", "meadow", Script().Text(260));
    const Testing::CommandResult reseeded =
        Replay(data / "reseeded", "meadow", Script().Text(260, 18));
    for (const auto* result : {&first, &second, &unplayed, &reseeded}) {
        ASSERT_EQ(result->status, 0) << result->output;
        EXPECT_NE(result->output.find("[Replay] 260 of 260 frames played"), std::string::npos)
            << result->output;
    }
    const std::string save = ReadBytes(SaveFile(data / "first", "meadow"));
    const std::string unplayedSave = ReadBytes(SaveFile(data / "unplayed", "meadow"));
    ASSERT_GT(save.size(), 12u);
    EXPECT_TRUE(save == ReadBytes(SaveFile(data / "second", "meadow")));
    EXPECT_EQ(CameraOf(first.output)->position, CameraOf(second.output)->position);
    EXPECT_FALSE(save == unplayedSave) << "the placed and the removed block are in the save";
    EXPECT_FALSE(unplayedSave == ReadBytes(SaveFile(data / "reseeded", "meadow")))
        << "another seed draws other trees";
}

TEST(RecordedPlayTest, BadRecordingsAndOptionsEndWithOneLine) {
    struct Case {
        std::string recording;  // written to play.rec when not empty
        std::string arguments;
        int status;
        std::string message;
    };
    const Platform::TempFolder data;
    const std::string file = (data / "play.rec").string();
    const Case cases[] = {
        {"tarrowind-recording 1\nseed 1\n0 time 0.02\n0 size 9 9 9 9\n4 jump\n9 end\n",
         "play --headless --world testfloor --replay " + file, 1,
         "tarrowind play: " + file + ":5: unknown event \"jump\""},
        {"tarrowind-recording 1\nseed 1\n0 time 0.02\n", "play --replay " + file, 1,
         "tarrowind play: " + file + ": the last line \"FRAMES end\" is missing"},
        {"", "play --headless --replay " + (data / "none.rec").string(), 1,
         "none.rec: No such file or directory"},
        {"", "play --headless --frames 5 --record " + file, 2, "not with --headless"},
        {"", "play --record " + file + " --replay " + file, 2, "excludes"},
        {"", "play --record " + (data / "no" / "such" / "folder.rec").string(), 1,
         "cannot write the recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        if (!c.recording.empty()) {
            WriteText(file, c.recording);
        }
        const auto result = Testing::RunTarrowind(
            c.arguments, "TARROWIND_DATA_DIR=" + data.Path().string() + " DISPLAY=");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

// Cells written into a catalogue world's save: their type bytes, the light left as it was.
class SavedCells {
public:
    SavedCells(const fs::path& save, glm::ivec3 size) : _save(save), _size(size) {}

    void Set(glm::ivec3 cell, BlockType type) {
        std::fstream file(_save, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(12 + 2 * (cell.x + _size.x * (cell.y + _size.y * cell.z)));
        file.put(static_cast<char>(type));
    }

    // Every cell from `low` to `high` (x, y and z).
    void Fill(glm::ivec3 low, glm::ivec3 high, BlockType type) {
        for (int x = low.x; x <= high.x; ++x) {
            for (int y = low.y; y <= high.y; ++y) {
                for (int z = low.z; z <= high.z; ++z) {
                    Set({x, y, z}, type);
                }
            }
        }
    }

    // Stone walls from `low` to `high` (x and z), `height` cells high on the floor `low.y`,
    // and a roof over them.
    void BuildHouse(glm::ivec3 low, glm::ivec3 high, int height) {
        for (int x = low.x; x <= high.x; ++x) {
            for (int z = low.z; z <= high.z; ++z) {
                const bool wall = x == low.x || x == high.x || z == low.z || z == high.z;
                for (int y = low.y; y < low.y + height; ++y) {
                    Set({x, y, z}, wall ? BlockType::Stone : BlockType::Air);
                }
                Set({x, low.y + height, z}, BlockType::Stone);
            }
        }
    }

private:
    fs::path _save;
    glm::ivec3 _size;
};

// The plains: grass at y = 5 under the spawn column (96.5, 96.5), the player looking along the
// heading of 45 degrees. Trees stand where the seed puts them: the tests clear the cells they
// need.
constexpr glm::ivec3 PlainsSize{192, 32, 192};

fs::path PlainsSave(const fs::path& data) {
    const auto made = Replay(data, "plains", Script().Text(1));
    EXPECT_EQ(made.status, 0) << made.output;
    return SaveFile(data, "plains");
}

// The house's front wall runs along x at z = 99, its door of two cells
// at x = 96 straight ahead once the player faces +z.
TEST(RecordedPlayTest, AReplayOpensTheDoorOfAHouseAndWalksIn) {
    const Platform::TempFolder data;
    const fs::path save = PlainsSave(data.Path());
    SavedCells cells(save, PlainsSize);
    cells.Fill({94, 6, 95}, {98, 12, 98}, BlockType::Air);  // the way there
    cells.BuildHouse({94, 6, 99}, {98, 6, 103}, 3);
    cells.Set({96, 6, 99}, BlockType::Air);
    cells.Set({96, 7, 99}, BlockType::Air);
    const auto door =
        Testing::RunTarrowind(fmt::format("edit {} place 96 6 99 DoorZSouth", save.string()));
    ASSERT_EQ(door.status, 0) << door.output;

    Script script;
    // A tap below the centre falls on the door's lower cell, the one that holds the door.
    FaceAlongZ(script).Click(30, {640, 600}).Hold("w", 90, 200);
    const Testing::CommandResult result = Replay(data.Path(), "plains", script.Text(320));
    ASSERT_EQ(result.status, 0) << result.output;
    const std::optional<Camera> camera = CameraOf(result.output);
    ASSERT_TRUE(camera.has_value()) << result.output;
    EXPECT_NEAR(camera->heading, 0.0f, 0.5f);
    EXPECT_GT(camera->position.z, 100.0f) << "past the door";
    EXPECT_LT(camera->position.z, 103.0f) << "inside the back wall";
    EXPECT_GT(camera->position.x, 95.0f);
    EXPECT_LT(camera->position.x, 98.0f);
}

// A pool one block deep sunk into the plains' grass ahead: the player walks into it and stands
// there, and the steps and the landing sound like water.
TEST(RecordedPlayTest, AReplayWadesIntoShallowWaterAndItsStepsSoundLikeWater) {
    const Platform::TempFolder data;
    SavedCells cells(PlainsSave(data.Path()), PlainsSize);
    cells.Fill({94, 6, 95}, {98, 12, 105}, BlockType::Air);
    cells.Fill({94, 5, 98}, {98, 5, 104}, BlockType::Water);
    Script script;
    FaceAlongZ(script).Hold("w", 30, 60).At(120, "key down space").At(122, "key up space");
    const Testing::CommandResult result = Replay(data.Path(), "plains", script.Text(240));
    ASSERT_EQ(result.status, 0) << result.output;
    const std::optional<Camera> camera = CameraOf(result.output);
    ASSERT_TRUE(camera.has_value()) << result.output;
    EXPECT_GT(camera->position.z, 99.0f) << "in the pool";
    EXPECT_LT(camera->position.z, 104.0f) << "in the pool";
    EXPECT_NE(result.output.find("FootstepWater_"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Water_Splash"), std::string::npos) << result.output;
}

TEST(PlayWindowTest, PInAReplayedWindowSavesAScreenshotInTheDataFolder) {
    const Platform::Testing::XvfbDisplay display;
    if (!display.Installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(display.Running()) << display.Error();
    const Platform::TempFolder data;
    const fs::path file = data / "play.rec";
    WriteText(file, Script().Hold("p", 10, 2).Text(40));
    const auto result = Testing::RunTarrowind(
        fmt::format("--data-dir {} play --replay {} --world testfloor", data.Path().string(),
                    file.string()),
        "DISPLAY=" + display.Name() +
            " ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true "
            "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(result.status, 0) << result.output;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(data / "data")) {
        if (entry.path().extension() == ".png") {
            pictures.push_back(entry.path());
        }
    }
    ASSERT_EQ(pictures.size(), 1u) << result.output;
    EXPECT_EQ(pictures[0].filename().string().rfind("Scale_Screen_", 0), 0u);
    EXPECT_EQ(ReadBytes(pictures[0]).substr(1, 3), "PNG");
}

// A player walks and places a block through real X input in a window while the game records;
// the recording, replayed headless on the same world, saves the same bytes.
TEST(PlayWindowTest, APlayRecordedInAWindowReplaysHeadlessToTheSameSave) {
    const Platform::Testing::XvfbDisplay display;
    if (!display.Installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    ASSERT_TRUE(display.Running()) << display.Error();
    const Platform::TempFolder data;
    const fs::path recording = data / "walk.rec";
    Testing::WindowedGame game(
        display.Name(), data / "played",
        {"play", "--world", "testfloor", "--size", "320x240", "--record", recording.string()});
    ASSERT_TRUE(game.WaitForLog("[Voxel] World created in: ", 120s)) << game.Output();
    std::this_thread::sleep_for(1500ms);  // the loading screen fades out in half a second
    Testing::DesktopUser user(display.Name(), game.Pid(), 30s);
    ASSERT_EQ(user.Error(), "");
    user.HoldKey("w", 500ms);
    user.HoldButton({152, 180}, 100ms);  // a tap on the ground ahead places a block
    std::this_thread::sleep_for(500ms);
    user.CloseWindow();
    ASSERT_EQ(game.WaitForExit(60s), 0) << game.Output();

    const std::string text = ReadBytes(recording);
    for (const char* line : {" key down w\n", " key up w\n", " mouse down left ", " mouse up left ",
                             " window close\n", " size 320 240 320 240\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    const auto replayed = Testing::RunTarrowind(
        fmt::format("--data-dir {} play --headless --replay {} --world testfloor",
                    (data / "replayed").string(), recording.string()));
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    const std::string save = ReadBytes(SaveFile(data / "played", "testfloor"));
    ASSERT_GT(save.size(), 12u);
    EXPECT_TRUE(save == ReadBytes(SaveFile(data / "replayed", "testfloor")));

    // The same seed without the player's input: the world as it was.
    const std::string seed = text.substr(0, text.find('\n', text.find("seed")) + 1);
    const auto unplayed = Replay(data / "unplayed", "testfloor",
                                 seed + "0 time 0.02\n0 size 320 240 320 240\n1 end\n");
    ASSERT_EQ(unplayed.status, 0) << unplayed.output;
    EXPECT_FALSE(save == ReadBytes(SaveFile(data / "unplayed", "testfloor")))
        << "the placed block is in the save";
}

}  // namespace
}  // namespace Tarrowind
