/*
 * Runs opening and closing through one coroutine, Rotate, which hides the turn of the screen
 * behind a cover. Its waits add up to 0.5 seconds, and the finish follows one frame later. The
 * windows and the cover are held by handles and looked up again after the waits, since they may go
 * while the task sleeps.
 */
#include "scenes/windows/RotationTransition.h"

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Template.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/RotationCoverAnimation.h"

namespace ZivGames {
namespace {

// Does nothing for an absent cover or one without the animation, so the sequence keeps its timing
// and still turns the screen.
void SetCoverFlag(const Platform::Handle<Platform::SceneObject>& cover, bool enabled) {
    if (cover.IsValid()) {
        if (auto* animation = cover->GetComponent<RotationCoverAnimation>()) {
            animation->SetEnabledFlag(enabled);
        }
    }
}

void Stretch(Platform::SceneObject& cover) {
    cover.GetTransform().SetLocalScale(glm::vec3(1.0f));
    cover.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* rect = cover.GetComponent<Platform::Ui::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        // With the anchors on the parent's corners, zero offsets make the cover fill the parent.
        // They come last, so the position set above does not decide the result.
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

}  // namespace

Platform::Task RotationTransition::BeginOpenWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    return Rotate(targetTransform);
}

Platform::Task RotationTransition::BeginCloseWindowTransition(
    Platform::Ui::RectTransform* targetTransform) {
    return Rotate(targetTransform);
}

Platform::Task RotationTransition::Rotate(Platform::Ui::RectTransform* targetTransform) {
    if (AbstractWindow* next = NextWindow()) {
        MoveToTarget(*next, targetTransform);
        // The holder becomes active at alpha 0, so the window is in place but unseen until the
        // screen has turned.
        ShowHolder(*next, 0.0f);
    }
    const Platform::Handle<Platform::SceneObject> cover = CreateCover();
    SetCoverFlag(cover, true);
    // CoverSeconds equals the default fade time of RotationCoverAnimation. A cover set to fade
    // more slowly would still be partly clear when the screen turns.
    co_await Platform::WaitSeconds{CoverSeconds};
    TurnScreen();
    co_await Platform::WaitSeconds{TurnSeconds};
    SetCoverFlag(cover, false);
    // Without a next window, the last one is hidden while the cover is still opaque, so it does
    // not reappear as the cover fades.
    if (NextWindow() != nullptr) {
        SetAlpha(NextWindow(), 1.0f);
    } else {
        SetAlpha(LastWindow(), 0.0f);
    }
    co_await Platform::WaitSeconds{CoverSeconds};
    if (cover.IsValid()) {
        cover->GetTransform().SetParent(nullptr);
        Platform::Engine::Current().Destroy(*cover);
    }
    co_await FinishAfterOneFrame();
}

Platform::SceneObject* RotationTransition::CreateCover() {
    AbstractWindow* owner = NextWindow() != nullptr ? NextWindow() : LastWindow();
    Platform::SceneObject* holder = owner != nullptr ? owner->WindowHolder() : nullptr;
    // A null result is allowed: the handle in Rotate is then invalid and the steps on the cover
    // are skipped.
    if (_rotationHelper == nullptr || holder == nullptr) {
        return nullptr;
    }
    Platform::SceneObject& cover =
        Platform::Engine::Current().Instantiate(*_rotationHelper, holder->GetTransform().Parent());
    Stretch(cover);
    return &cover;
}

// Toggles from the current orientation and takes no target, so whoever picks this transition must
// know that a turn is needed. Only Portrait leads to LandscapeLeft; PortraitUpsideDown, like both
// landscapes, leads to Portrait.
void RotationTransition::TurnScreen() {
    using Orientation = Platform::Screen::Orientation;
    using Message = Ziv::Broadcaster::OnOrientationChangeMessage;
    auto& broadcaster = Ziv::Broadcaster::MessageBroadcaster::Instance();
    if (Platform::Screen::GetOrientation() == Orientation::Portrait) {
        broadcaster.BroadcastMessage(Message(Message::ScreenOrientation::Landscape));
        Platform::Screen::SetOrientation(Orientation::LandscapeLeft);
    } else {
        broadcaster.BroadcastMessage(Message(Message::ScreenOrientation::Portrait));
        Platform::Screen::SetOrientation(Orientation::Portrait);
    }
}

void RotationTransition::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_rotationHelper", _rotationHelper);
}

}  // namespace ZivGames
