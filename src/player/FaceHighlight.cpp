/*
 * Places a coloured marker box on a block and lets it fade. Show sets colour, position and scale,
 * then starts FadeTimer on the owner, which calls Fade until the alpha is below 0. Setup has to
 * come first: without an owner no fade runs, and without a marker nothing moves.
 */
#include "player/FaceHighlight.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace VoxelGame::Character {

namespace {

const glm::vec4 White{1.0f};
const glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
// Where a model's box sits over its anchor cell.
const glm::vec3 BoundsOffset{0.5f, 0.52f, 0.5f};

}  // namespace

void FaceHighlight::Setup(Platform::Component& owner,
                          Platform::Handle<Platform::SceneObject> marker) {
    _owner = &owner;
    _marker = std::move(marker);
    if (_marker) {
        if (auto* renderer = _marker->GetComponentInChildren<Platform::MeshRenderer>(true)) {
            _material = renderer->GetMaterial();
        }
    }
}

void FaceHighlight::Show(const VoxelEngine::Vector3i& cell, bool error,
                         const std::optional<VoxelEngine::Bounds>& bounds) {
    // The earlier fade has to end first, or it would go on lowering the alpha of the new colour.
    // White and Red both have alpha 1, which restores what that fade took away.
    StopTimer();
    if (_material != nullptr) {
        _material->SetColor(ColorProperty, error ? Red : White);
    }
    if (Platform::SceneObject* marker = _marker.Get()) {
        Platform::Transform& transform = marker->GetTransform();
        const glm::vec3 corner = static_cast<glm::vec3>(cell);
        if (bounds) {
            transform.SetPosition(corner + bounds->center + BoundsOffset);
            // The margin is added, not multiplied: a box of 2 x 1 x 1 gets the scale 2.05, 1.05,
            // 1.05.
            transform.SetLocalScale(bounds->Size() + glm::vec3(BoundsMargin));
        } else {
            transform.SetPosition(corner + glm::vec3(0.5f));
            transform.SetLocalScale(glm::vec3(CellScale));
        }
    }
    if (_owner != nullptr) {
        _timer = _owner->StartTask(FadeTimer());
    }
}

Platform::Task FaceHighlight::FadeTimer() {
    co_await Platform::WaitSeconds{FadeDelaySeconds};
    while (true) {
        Fade();
        co_await Platform::WaitSeconds{FadeIntervalSeconds};
    }
}

void FaceHighlight::Fade() {
    // Without a material the alpha counts as 0, so the first step makes it -0.05 and hides the
    // marker. From 1 it takes about 21 steps.
    glm::vec4 color = _material != nullptr ? _material->GetColor(ColorProperty) : glm::vec4(0.0f);
    if (color.a >= 0.0f) {
        color.a -= FadeStep;
        if (_material != nullptr) {
            _material->SetColor(ColorProperty, color);
        }
    }
    if (color.a < 0.0f) {
        // The loop in FadeTimer has no exit of its own; this is what ends it.
        StopTimer();
        Hide();
    }
}

void FaceHighlight::Hide() const {
    if (Platform::SceneObject* marker = _marker.Get()) {
        marker->GetTransform().SetPosition(glm::vec3(0.0f));
    }
}

void FaceHighlight::StopTimer() {
    if (_owner != nullptr) {
        _owner->StopTask(_timer);
    }
    _timer = {};
}

}  // namespace VoxelGame::Character
