#pragma once

#include <memory>

#include "scenes/windows/WindowTransition.h"

namespace Platform {
class SceneObject;
class Template;
}  // namespace Platform

namespace ZivGames {

// Covers the screen, turns the device between portrait and landscape, and uncovers it with the
// next window shown (or the last one hidden). Opening and closing run the same sequence.
class RotationTransition : public WindowTransition {
public:
    static constexpr float CoverSeconds = 0.2f;
    static constexpr float TurnSeconds = 0.1f;

    using WindowTransition::WindowTransition;

    // The animated full-screen cover, with a RotationCoverAnimation on its root.
    void SetRotationHelper(std::shared_ptr<Platform::Template> cover) {
        _rotationHelper = std::move(cover);
    }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    Platform::Task BeginOpenWindowTransition(Platform::Ui::RectTransform* targetTransform) override;
    Platform::Task BeginCloseWindowTransition(
        Platform::Ui::RectTransform* targetTransform) override;

private:
    Platform::Task Rotate(Platform::Ui::RectTransform* targetTransform);
    // A cover stretched over the parent of the next window's holder, else the last's.
    Platform::SceneObject* CreateCover();
    static void TurnScreen();

    std::shared_ptr<Platform::Template> _rotationHelper;
};

}  // namespace ZivGames
