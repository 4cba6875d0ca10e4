/*
 * Drives the screenshot component through key presses and frames, with a fake capture backend
 * instead of a renderer. The fixture redirects the application paths to a temporary folder,
 * installs the backend and registers the component, and Create then builds it from JSON as a scene
 * would. Tests press the key first and run frames afterwards, then look at the files, the log and
 * the number of captures. A separate test pins the date format used in the file names.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/input/Keyboard.h"
#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "ui/CaptureScreenshot.h"
#include "ui/CaptureScreenshotComponents.h"

namespace VoxelGame {
namespace {

constexpr float Frame = 0.02f;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A main camera of 4 × 3 pixels whose pictures a fake backend takes, a keyboard, and the
// persistent data folder in a temporary folder.
class CaptureScreenshotTest : public testing::Test {
protected:
    // The old paths are saved in the initializer list, before the body replaces them. The new
    // paths are in place before Create can build a component that derives its file name from them.
    CaptureScreenshotTest() : _previousPaths(Platform::AppPaths::Current()) {
        Platform::AppPaths::SetCurrent({folder / "data", folder / "config", folder / "cache"});
        Platform::SceneObject& cameraObject = engine.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Platform::Camera>().SetPixelSize(4, 3);
        // Counts the calls and returns a picture of the requested size at four bytes per pixel, 4
        // * 3 * 4 = 48 bytes for this camera.
        Platform::CameraCapture::Install([this](Platform::Camera&, int width, int height) {
            ++captures;
            return Platform::Image{width, height,
                                   std::vector<std::uint8_t>(width * height * 4, 200)};
        });
        engine.Registry().Register<Platform::Camera>();
        RegisterCaptureScreenshotComponents(engine.Registry());
    }
    ~CaptureScreenshotTest() override {
        // The installed function captures this fixture, so it must be removed before the fixture
        // is gone.
        Platform::CameraCapture::Install({});
        Platform::AppPaths::SetCurrent(_previousPaths);
    }

    // Puts fields, which must be the text of a JSON object, into a one-component template and
    // instantiates it. An unknown or badly typed field would show up as a log line, hence the
    // check for an empty log. The engine keeps the object; the caller gets only a reference.
    CaptureScreenshot& Create(const char* fields = "{}") {
        const std::string json = std::string(R"({"name": "Shots", "components": [
            {"type": "VoxelGame.CaptureScreenshot", "fields": )") +
                                 fields + "}]}";
        Platform::LogCapture log;
        auto& object = engine.Instantiate(*Platform::Template::Parse("Shots", json));
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        return *object.GetComponent<CaptureScreenshot>();
    }

    // Rebuilds the expected file name from prefix, today's short date and number, for example
    // Store_<date>_5.png.
    std::filesystem::path Picture(const std::string& prefix, int number) const {
        const std::string date = CaptureScreenshot::ShortDate(std::time(nullptr));
        return folder / "data" / (prefix + "_" + date + "_" + std::to_string(number) + ".png");
    }
    void PutFile(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "older picture";
    }
    void PressAndRelease(Platform::KeyCode key) {
        keyboard.Press(key);
        keyboard.Release(key);
    }

    // Declared first, so the folder exists when the constructor body uses it and outlives the
    // engine and its components.
    Platform::TempFolder folder;
    Platform::Engine engine;
    Platform::Keyboard keyboard{engine.Time()};
    int captures = 0;

private:
    Platform::AppPaths _previousPaths;
};

TEST_F(CaptureScreenshotTest, APressSkipsTheTakenNamesOneFramePerNameAndWritesTheNext) {
    PutFile(Picture("Scale_Screen", 0));
    PutFile(Picture("Scale_Screen", 1));
    CaptureScreenshot& shots = Create();
    // The component starts in this frame and picks its first name, number 0, without looking for a
    // free one.
    engine.RunFrame(Frame);
    EXPECT_EQ(shots.ScreenshotPath(), Picture("Scale_Screen", 0).string())
        << "named when it starts";

    Platform::LogCapture log;
    PressAndRelease(Platform::KeyCode::P);
    // The first frame finds number 0 taken and the second finds number 1 taken; only the third
    // reaches the free number 2 and writes it.
    engine.RunFrames(2, Frame);
    EXPECT_FALSE(std::filesystem::exists(Picture("Scale_Screen", 2)));
    engine.RunFrame(Frame);

    ASSERT_TRUE(std::filesystem::exists(Picture("Scale_Screen", 2)));
    const Platform::Image picture = Platform::ReadPng([&] {
        const std::string bytes = ReadText(Picture("Scale_Screen", 2));
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }());
    EXPECT_EQ(picture.Width, 4);
    EXPECT_EQ(picture.Height, 3);
    EXPECT_EQ(ReadText(Picture("Scale_Screen", 0)), "older picture");
    EXPECT_EQ(ReadText(Picture("Scale_Screen", 1)), "older picture");
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "SCREENSHOT ALREADY EXISTS"), 2);
    EXPECT_TRUE(log.Contains(" ------------------ Taking screenshot!" +
                             Picture("Scale_Screen", 2).string() + " at "));
    EXPECT_EQ(shots.ScreenshotName(),
              "/Scale_Screen_" + CaptureScreenshot::ShortDate(std::time(nullptr)) + "_2");
}

TEST_F(CaptureScreenshotTest, ASecondPressFindsThePictureOfTheFirstAndCountsUpOnce) {
    CaptureScreenshot& shots = Create();
    PressAndRelease(Platform::KeyCode::P);
    engine.RunFrame(Frame);
    ASSERT_TRUE(std::filesystem::exists(Picture("Scale_Screen", 0)));
    // The number moves on only when a name turns out to be taken, so it still points at the file
    // just written.
    EXPECT_EQ(shots.IncrementValue(), 0) << "no count after a write";

    Platform::LogCapture log;
    PressAndRelease(Platform::KeyCode::P);
    engine.RunFrame(Frame);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "SCREENSHOT ALREADY EXISTS"), 1);
    EXPECT_FALSE(std::filesystem::exists(Picture("Scale_Screen", 1)));
    engine.RunFrame(Frame);
    EXPECT_TRUE(std::filesystem::exists(Picture("Scale_Screen", 1)));
    // Two pictures for three frames of work: the frame that met the taken name captured nothing.
    EXPECT_EQ(captures, 2);
}

TEST_F(CaptureScreenshotTest, TheSceneChoosesTheKeyAndThePrefix) {
    // Hotkey 107 is the numeric value of KeyCode::K, and incrementValue 5 makes the first file end
    // in _5.
    Create(R"({"sizeMultiplier": 3, "prefix": "Store", "incrementValue": 5,
               "dateAndTime": "DEFAULT", "screenshotName": "", "screenshotPath": "",
               "hotkey": 107})");
    PressAndRelease(Platform::KeyCode::P);
    engine.RunFrame(Frame);
    EXPECT_EQ(captures, 0);

    PressAndRelease(Platform::KeyCode::K);
    engine.RunFrame(Frame);
    EXPECT_TRUE(std::filesystem::exists(Picture("Store", 5)));
}

TEST_F(CaptureScreenshotTest, WithoutARenderBackendNothingIsWritten) {
    // Takes away the fake backend that the fixture's constructor installed.
    Platform::CameraCapture::Install({});
    Create();
    Platform::LogCapture log;
    PressAndRelease(Platform::KeyCode::P);
    engine.RunFrame(Frame);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "[CaptureScreenshot]"), 1);
    EXPECT_FALSE(std::filesystem::exists(Picture("Scale_Screen", 0)));
}

TEST(CaptureScreenshotDateTest, TheShortDateWithDashesForSlashes) {
    const char* saved = ::getenv("LC_ALL");
    // Copied into a string, because the setenv call may invalidate the pointer that getenv
    // returned.
    const std::string previous = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "C", 1);
    // tm_year counts from 1900 and tm_mon from 0, so month 0 and day 2 must come out as 01-02.
    // Noon keeps the date clear of any daylight-saving shift, which tm_isdst = -1 leaves to
    // mktime.
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 2;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(CaptureScreenshot::ShortDate(std::mktime(&day)), "01-02-26");
    if (saved != nullptr) {
        ::setenv("LC_ALL", previous.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace VoxelGame
