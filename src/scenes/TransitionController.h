#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "scenes/TransitionBackground.h"

namespace Platform::Ui {
class Canvas;
class Image;
}  // namespace Platform::Ui

namespace ZivGames::SceneManagement {

// The full-screen picture that covers the screen while the scene changes: it fades in over the
// old scene and out over the new one, guarded by a state machine Idle → FadeIn → FadeOut → Idle.
class TransitionController : public Platform::Component {
public:
    enum class State : std::int32_t { Idle = 0, FadeIn = 1, TransitionOn = 2, FadeOut = 3 };
    // Returns the task to run once a fade has ended; may be absent.
    using FinishTask = std::function<Platform::Task()>;

    static constexpr float FadeTime = 0.15f;
    // Skips the next fade-out: the picture stays on screen until the next fade. Cleared when
    // the machine returns to Idle.
    static inline bool SkipFadeout = false;

    // Covers the screen with the scene's picture (else the last one shown), then runs
    // onFinish's task. Refused unless idle: the refused onFinish is stored but never runs.
    Platform::Task FadeIn(FinishTask onFinish, std::string scene);
    // Uncovers the screen, then runs onFinish's task. Refused unless fading in.
    Platform::Task FadeOut(FinishTask onFinish);

    Platform::Task TryChangeToNextState(State nextState);
    bool CanChangeToNextState(State nextState) const;
    Platform::Task ChangeToNextState(State nextState);
    // Eases the image's alpha over fadeTime, one step a frame, then sets it opaque and runs
    // onFinish's task.
    Platform::Task FadeImage(Platform::Ui::Image& image, float startAlpha, float endAlpha,
                             float fadeTime, FinishTask onFinish);

    State CurrentState() const { return _currentState; }
    Platform::Ui::Image* TransitionImage() const { return _transitionImage.Get(); }
    Platform::Ui::Canvas* TransitionCanvas() const { return _canvas.Get(); }
    void SetUp(Platform::Ui::Image& image, Platform::Ui::Canvas& canvas,
               TransitionBackground background);

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Platform::Task SetIdleState();
    Platform::Task SetFadeInState();
    Platform::Task SetFadeOutState();
    // Each runs the finish task stored when its fade began.
    Platform::Task OnFadeInEnd(FinishTask onFadeInFinished);
    Platform::Task OnFadeOutEnd(FinishTask onFadeOutFinished);
    static Platform::Task RunIfSet(FinishTask onFinish);

    Platform::Handle<Platform::Ui::Image> _transitionImage;
    Platform::Handle<Platform::Ui::Canvas> _canvas;
    TransitionBackground _background;
    State _currentState = State::Idle;
    FinishTask _onFadeInFinished;
    FinishTask _onFadeOutFinished;
};

}  // namespace ZivGames::SceneManagement
