/*
 * Gives the window tests their common ground: window classes that record their own destruction,
 * and a fixture that owns the engine, the canvases, the manager and the transitions.
 * RegisterWindow ties a class to its transitions through a factory in the engine's registry and
 * hands the manager a template naming the same class; Show then opens a window by type alone.
 * Alpha, X and Shown read back what the transitions have done. Transition objects are shared, so
 * FadeWindow and PortraitWindow run on the same fade.
 */
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/device/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTween.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"
#include "scenes/GameComponents.h"
#include "scenes/windows/AbstractWindow.h"
#include "scenes/windows/FadeTransition.h"
#include "scenes/windows/PanToRightWindowTransition.h"
#include "scenes/windows/RotationTransition.h"
#include "scenes/windows/WindowTransitionController.h"
#include "scenes/windows/WindowsManager.h"

namespace ZivGames::WindowTests {

// Windows of each kind of transition; each writes its name into the log when it goes.
class TestWindow : public AbstractWindow {
public:
    // Set by the factory in RegisterWindow and not owned; null means that nothing is recorded.
    std::vector<std::string>* destroyed = nullptr;

protected:
    void OnDestroy() override {
        AbstractWindow::OnDestroy();
        if (destroyed != nullptr) {
            destroyed->push_back(Object().Name());
        }
    }
};
class PlainWindow : public TestWindow {};
class BaseTransitionWindow : public TestWindow {};
class FadeWindow : public TestWindow {};
class PanWindow : public TestWindow {};
class PortraitWindow : public TestWindow {};

// A screen of 800 × 600 with a scene canvas behind, a window canvas in front and the manager
// with its controller; window templates stretched over the canvas, a button in their middle.
class WindowsFixture : public ::testing::Test {
public:
    // The window template for a class: a stretched rectangle, the window, a middle button.
    static std::shared_ptr<Platform::Template> WindowTemplate(const std::string& className,
                                                              nlohmann::json windowFields = {});

protected:
    // A quarter is exact in binary, so times summed over frames reach 0.5, 0.75 and 1 without
    // drift.
    static constexpr float Frame = 0.25f;
    static constexpr glm::vec2 Middle{400, 300};

    WindowsFixture();
    ~WindowsFixture() override;

    template <class T>
    void RegisterWindow(std::shared_ptr<WindowTransition> transition,
                        std::shared_ptr<WindowTransition> rotation = nullptr);

    // Null when the manager refuses the class, as it does for one without a template. The pointer
    // is not owned and dangles once the window is destroyed; a test that looks later keeps a
    // Platform::Handle.
    template <class T>
    T* Show(bool destroyLastWindow = false, bool disableLastWindow = false,
            const AbstractWindow::Args& args = {}) {
        return manager.ShowWindow<T>(destroyLastWindow, disableLastWindow, args);
    }
    static float Alpha(const AbstractWindow& window) { return window.WindowCanvasGroup()->Alpha(); }
    // In screen pixels, not canvas units: a centred window gives 400 on a screen 800 wide and 800
    // on one of 1600.
    static float X(const AbstractWindow& window) {
        return Platform::Ui::ScreenPosition(
                   *window.Object().GetComponent<Platform::Ui::RectTransform>())
            .x;
    }
    // Asks the holder, not the alpha: a window that has just begun to fade in counts as shown at
    // alpha 0.
    static bool Shown(const AbstractWindow& window) {
        return window.WindowHolder()->ActiveInHierarchy();
    }
    void Tap(const glm::vec2& at);

    std::vector<std::string> destroyed;  // outlives the engine, whose end destroys windows
    // Members are built in this order and torn down in reverse: the UI, the canvases and the
    // manager need the engine, and the controller needs managerObject.
    Platform::Engine engine;
    Platform::Ui::UiSystem ui{engine};
    Platform::Ui::Canvas& sceneCanvas = Platform::Ui::UiTree::AddCanvas(engine, "Scene");
    Platform::Ui::Canvas& windowCanvas = Platform::Ui::UiTree::AddCanvas(engine, "Windows", 10);
    Platform::SceneObject& managerObject = engine.CreateObject("WindowsManager");
    WindowsManager& manager = managerObject.AddComponent<WindowsManager>();
    WindowTransitionController& controller =
        managerObject.AddComponent<WindowTransitionController>();
    std::shared_ptr<WindowTransition> baseTransition =
        std::make_shared<WindowTransition>("WindowTransition");
    std::shared_ptr<FadeTransition> fade = std::make_shared<FadeTransition>("FadeTransition");
    std::shared_ptr<PanToRightWindowTransition> pan =
        std::make_shared<PanToRightWindowTransition>("PanToRightWindowTransition");
    std::shared_ptr<RotationTransition> rotation =
        std::make_shared<RotationTransition>("RotationTransition");
};

template <class T>
void WindowsFixture::RegisterWindow(std::shared_ptr<WindowTransition> transition,
                                    std::shared_ptr<WindowTransition> rotationTransition) {
    // The template's "type" must match the name registered here, so both come from DottedTypeName.
    // The factory holds copies of the shared pointers, which keeps the transitions alive as long
    // as the factory itself.
    engine.Registry().Register(Platform::DottedTypeName<T>(), [=, this] {
        auto window = std::make_unique<T>();
        window->SetWindowTransition(transition);
        window->SetRotationTransition(rotationTransition);
        window->SetPortrait(std::is_same_v<T, PortraitWindow>);
        window->destroyed = &destroyed;
        return window;
    });
    manager.AddWindowTemplate(WindowTemplate(Platform::DottedTypeName<T>()));
}

}  // namespace ZivGames::WindowTests
