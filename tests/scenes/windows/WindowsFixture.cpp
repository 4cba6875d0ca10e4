/*
 * Builds the scene that the window tests start from: component types, a landscape screen, the
 * manager and controller tied to the window canvas, and the window classes with the transitions
 * they use, if any. The constructor sets up what the manager needs and then runs one frame, so a
 * test body begins in a running scene. Tap drives the UI alone and does not advance the engine's
 * time.
 */
#include "scenes/windows/WindowsFixture.h"

namespace ZivGames::WindowTests {
namespace {

nlohmann::json Stretched() {
    return {{"type", "Platform.Ui.RectTransform"},
            {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
}

// Covers the screen and takes every pointer: what makes a window modal.
std::shared_ptr<Platform::Template> HolderTemplate() {
    // The canvas group carries the alpha that the fade moves; the image's own colour stays at zero
    // alpha, so it is there to be hit, not seen.
    return std::make_shared<Platform::Template>(
        "WindowHolder",
        nlohmann::json{{"name", "WindowHolder"},
                       {"components",
                        {Stretched(),
                         {{"type", "Platform.Ui.CanvasGroup"}},
                         {{"type", "Platform.Ui.Image"}, {"fields", {{"color", {0, 0, 0, 0}}}}}}}});
}

std::shared_ptr<Platform::Template> CoverTemplate() {
    return std::make_shared<Platform::Template>(
        "RotationCover",
        nlohmann::json{{"name", "RotationCover"},
                       {"components",
                        {{{"type", "Platform.Ui.RectTransform"}},
                         {{"type", "Platform.Ui.CanvasGroup"}, {"fields", {{"alpha", 0}}}},
                         {{"type", "Platform.Ui.Image"}},
                         {{"type", "ZivGames.RotationCoverAnimation"}}}}});
}

}  // namespace

WindowsFixture::WindowsFixture() {
    VoxelGame::RegisterGameComponents(engine.Registry());
    Platform::Screen::SetOrientation(Platform::Screen::Orientation::LandscapeLeft);
    manager.SetWindowCanvas(&windowCanvas.GetTransform());
    manager.SetWindowHolderTemplate(HolderTemplate());
    controller.SetCanvasRect(windowCanvas.Object().GetComponent<Platform::Ui::RectTransform>());
    // Both keys have slope 1, so alpha equals the seconds elapsed: 0.25 after one Frame, 1 after
    // four.
    fade->SetFadeCurve(Platform::Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    rotation->SetRotationHelper(CoverTemplate());
    RegisterWindow<PlainWindow>(nullptr);
    RegisterWindow<BaseTransitionWindow>(baseTransition);
    RegisterWindow<FadeWindow>(fade);
    RegisterWindow<PanWindow>(pan);
    RegisterWindow<PortraitWindow>(fade, rotation);
    engine.RunFrame(Frame);
}

WindowsFixture::~WindowsFixture() {
    // The orientation is static state that outlives the fixture; a test that ended in portrait
    // would otherwise hand it to the next one.
    Platform::Screen::SetOrientation(Platform::Screen::Orientation::LandscapeLeft);
}

std::shared_ptr<Platform::Template> WindowsFixture::WindowTemplate(const std::string& className,
                                                                   nlohmann::json windowFields) {
    nlohmann::json window = {{"type", className}};
    // Left out, windowFields is a null json, and the component then gets no "fields" entry at all.
    if (!windowFields.is_null()) {
        window["fields"] = std::move(windowFields);
    }
    nlohmann::json button = {
        {"name", "Button"},
        {"components",
         {{{"type", "Platform.Ui.RectTransform"}, {"fields", {{"sizeDelta", {100, 50}}}}},
          {{"type", "Platform.Ui.Image"}},
          {{"type", "Platform.Ui.Button"}}}}};
    return std::make_shared<Platform::Template>(
        className,
        nlohmann::json{
            {"name", className}, {"components", {Stretched(), window}}, {"children", {button}}});
}

void WindowsFixture::Tap(const glm::vec2& at) {
    // Each state needs an Update of its own: without the one in between, the release would
    // overwrite the press before the UI had seen it.
    ui.Pointers().Set(Platform::Ui::PointerInput::MouseId, at, true);
    ui.Update();
    ui.Pointers().Set(Platform::Ui::PointerInput::MouseId, at, false);
    ui.Update();
}

}  // namespace ZivGames::WindowTests
