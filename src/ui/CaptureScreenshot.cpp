/*
 * Captures the main camera to a PNG when the hotkey goes down. OnUpdate starts the PrepScreenshot
 * task, which looks for a free file name and then has TakeScreenshot render and save. The name,
 * path and counter are members shared by these steps, so GeneratePathAndFileName must run again
 * after each change of the counter.
 */
#include "ui/CaptureScreenshot.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"

namespace VoxelGame {
namespace {

// The environment's time locale, or the C one when the environment names none that exists.
locale_t TimeLocale() {
    if (locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t{})) {
        return locale;
    }
    // newlocale returns null for a locale that is not installed, while "C" exists on every system.
    return ::newlocale(LC_TIME_MASK, "C", locale_t{});
}

}  // namespace

void CaptureScreenshot::GeneratePathAndFileName() {
    dateAndTime = ShortDate(std::time(nullptr));
    // The leading slash joins the name to the folder, as in "/Scale_Screen_05-01-24_0".
    screenshotName = "/" + prefix + "_" + dateAndTime + "_" + std::to_string(incrementValue);
    screenshotPath = Platform::AppPaths::Current().Data().string() + screenshotName + ".png";
}

Platform::Task CaptureScreenshot::PrepScreenshot() {
    // An empty folder would leave a path that starts at the file system root.
    if (Platform::AppPaths::Current().Data().empty()) {
        Platform::Log::Error("[CaptureScreenshot] No persistent data folder to save in");
        co_return;
    }
    GeneratePathAndFileName();
    // The counter moves only on a clash: once picture 0 is saved, the next press on that day finds
    // it taken and goes on to 1.
    while (std::filesystem::exists(screenshotPath)) {
        Platform::Log::Info("SCREENSHOT ALREADY EXISTS");
        ++incrementValue;
        GeneratePathAndFileName();
        co_await Platform::WaitOneFrame();
    }
    TakeScreenshot();
}

void CaptureScreenshot::TakeScreenshot() {
    Platform::Log::Info(" ------------------ Taking screenshot!{} at {}", screenshotPath,
                        Time().timeSinceSceneLoad);
    SaveScreenshotToFile(screenshotPath);
}

std::optional<Platform::Image> CaptureScreenshot::SaveScreenshotToFile(
    const std::string& fileName) {
    std::optional<Platform::Image> image = Screenshot();
    if (image) {
        // Reached only with a captured image, so a failed capture creates no folder.
        std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
        Platform::WritePng(fileName, *image);
    }
    return image;
}

std::optional<Platform::Image> CaptureScreenshot::Screenshot() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) {
        Platform::Log::Error("[CaptureScreenshot] No main camera to capture");
        return std::nullopt;
    }
    auto image =
        Platform::CameraCapture::Render(*camera, camera->PixelWidth(), camera->PixelHeight());
    if (!image) {
        Platform::Log::Error("[CaptureScreenshot] No render backend to capture the camera with");
    }
    return image;
}

std::string CaptureScreenshot::ShortDate(std::time_t day) {
    std::tm local{};
    ::localtime_r(&day, &local);
    std::array<char, 64> text{};
    // Owned by this function, and freed only after the formatting that uses it.
    const locale_t locale = TimeLocale();
    const std::size_t length = ::strftime_l(text.data(), text.size(), "%x", &local, locale);
    ::freelocale(locale);
    // The length is 0 when the text does not fit, which gives an empty date.
    std::string date(text.data(), length);
    // A "/" in the date would split the file name into folders: "05/01/24" becomes "05-01-24".
    std::replace(date.begin(), date.end(), '/', '-');
    return date;
}

void CaptureScreenshot::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("sizeMultiplier", sizeMultiplier);
    visitor.Field("prefix", prefix);
    visitor.Field("incrementValue", incrementValue);
    visitor.Field("dateAndTime", dateAndTime);
    visitor.Field("screenshotName", screenshotName);
    visitor.Field("screenshotPath", screenshotPath);
    visitor.Field("hotkey", hotkey);
}

void CaptureScreenshot::OnStart() {
    // Gives the getters a name and path before the first press; whether that file exists is
    // checked later, in PrepScreenshot.
    GeneratePathAndFileName();
}

void CaptureScreenshot::OnUpdate() {
    const Platform::Keyboard* keyboard = Platform::Keyboard::Current();
    if (keyboard != nullptr && keyboard->GetKeyDown(hotkey)) {
        StartTask(PrepScreenshot());
    }
}

}  // namespace VoxelGame
