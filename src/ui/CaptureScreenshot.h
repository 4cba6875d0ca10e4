#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/input/Keyboard.h"
#include "platform/io/Png.h"

namespace VoxelGame {

// Saves what the main camera sees as a PNG file in the persistent data folder when the hotkey
// goes down. Files are numbered "/<prefix>_<date>_<n>.png"; a taken name is skipped by counting
// up, one name per frame, so no picture is overwritten.
class CaptureScreenshot : public Platform::Component {
public:
    void GeneratePathAndFileName();
    Platform::Task PrepScreenshot();
    void TakeScreenshot();
    // Writes nothing when the main camera cannot be captured.
    std::optional<Platform::Image> SaveScreenshotToFile(const std::string& fileName);
    // The main camera at its own pixel size; nothing, with an error logged, without a main
    // camera or a render backend.
    std::optional<Platform::Image> Screenshot();
    // The capture without saving.
    std::optional<Platform::Image> TakeScreenShot() { return Screenshot(); }

    int IncrementValue() const { return incrementValue; }
    const std::string& ScreenshotName() const { return screenshotName; }
    const std::string& ScreenshotPath() const { return screenshotPath; }

    // The day in the short date form of the environment's locale, every "/" made "-".
    static std::string ShortDate(std::time_t day);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int sizeMultiplier = 2;  // kept for the scene data; nothing reads it
    std::string prefix = "Scale_Screen";
    int incrementValue = 0;
    std::string dateAndTime = "DEFAULT";
    std::string screenshotName;
    std::string screenshotPath;
    Platform::KeyCode hotkey = Platform::KeyCode::P;
};

}  // namespace VoxelGame
