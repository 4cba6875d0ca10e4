#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform::Ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace Platform::Ui

namespace VoxelGame {

// The world scene's loading screen: a bar that grows from its left edge with the progress, and
// a canvas group that fades the whole screen out at the end.
class LoadingScreenController : public Platform::Component {
public:
    // Puts the bar's right edge at `progress` (0..1) of the way from empty to full.
    void UpdateProgress(float progress);
    // Fades the screen out over `time` seconds, deactivates it, then calls onFinish.
    Platform::Task Fadeout(float time, std::function<void()> onFinish);
    // One line for the player under the bar, such as what became of a damaged save.
    void ShowNotice(const std::string& line);

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    Platform::Handle<Platform::Ui::CanvasGroup> canvasGroup;
    Platform::Handle<Platform::Ui::Image> _progressImage;
    Platform::Handle<Platform::Ui::Text> _notice;
    glm::vec2 _currentScale{1.0f};
    glm::vec2 _initialOffset{0.0f};
    glm::vec2 _finalOffset{0.0f};
};

}  // namespace VoxelGame
