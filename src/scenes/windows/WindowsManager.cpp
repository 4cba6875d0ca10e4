/*
 * Opening a window instantiates it under a new holder and pushes that holder; DestroyWindow takes
 * a holder off and shows the one then on top. Each window gets two callbacks in ShowWindow,
 * through which it asks the manager to close or destroy it. Holders can also die outside these
 * calls, so Prune drops the stale handles before the stack is indexed for opening, closing
 * everything or the back key. The holder template and a matching window template have to be set
 * before a window can open.
 */
#include "scenes/windows/WindowsManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/device/Screen.h"
#include "scenes/windows/WindowTransition.h"
#include "scenes/windows/WindowTransitionController.h"

namespace ZivGames {
namespace {

// The template's root object carries a component of the class.
bool MakesWindowOf(const Platform::Template& source, const std::string& className) {
    const auto components = source.Root().find("components");
    if (components == source.Root().end() || !components->is_array()) {
        return false;
    }
    return std::any_of(components->begin(), components->end(), [&](const nlohmann::json& c) {
        // value() throws on anything but an object, so is_object() is tested first.
        return c.is_object() && c.value("type", std::string()) == className;
    });
}

}  // namespace

AbstractWindow* WindowsManager::ShowWindow(const std::string& className, bool destroyLastWindow,
                                           bool disableLastWindow,
                                           const AbstractWindow::Args& args) {
    Prune();
    const Platform::Template* source = FindTemplate(className);
    if (source == nullptr || _windowHolderTemplate == nullptr) {
        // Names the holder template only when the window's own template was found; with both
        // absent, the window's template is reported.
        Platform::Log::Error(LogTag() + "No " + (source ? "holder template" : "template") +
                             " for the window " + className);
        return nullptr;
    }
    Platform::SceneObject& holder = CreateHolder(className);
    Platform::SceneObject& made = GetEngine().Instantiate(*source, &holder.GetTransform());
    auto* window = made.GetComponent<AbstractWindow>();
    if (window == nullptr) {
        Platform::Log::Error(LogTag() + "The template of " + className + " made no window");
        // The holder is not on the stack yet, so it is destroyed directly and no other window is
        // touched.
        GetEngine().Destroy(holder);
        return nullptr;
    }
    window->SetupWindow(
        holder, [this](AbstractWindow& closing, bool ignore) { CloseWindow(closing, ignore); },
        [this](Platform::SceneObject& going) { DestroyWindow(going); }, args);
    // Pushed before the transition starts, so that GetStackSecondFromTop() below yields the window
    // that was on top until now.
    _windowHolderList.emplace_back(&holder);
    auto* controller = WindowTransitionController::Instance();
    if (window->GetWindowTransition() == nullptr || controller == nullptr) {
        return window;
    }
    holder.SetActive(false);
    controller->RunOpenPageTransition(GetStackSecondFromTop(), window, destroyLastWindow,
                                      disableLastWindow);
    return window;
}

void WindowsManager::CloseWindow(AbstractWindow& window, bool ignoreTransition) {
    auto* controller = WindowTransitionController::Instance();
    if (window.GetWindowTransition() == nullptr || ignoreTransition || controller == nullptr) {
        window.DestroyWindow();
        return;
    }
    // The partner window is counted from the top of the stack, not from the window passed in.
    controller->RunClosePageTransition(&window, GetStackSecondFromTop());
}

void WindowsManager::DestroyWindow(Platform::SceneObject& holder) {
    // Matched by address and removed before the destruction, so the holder on its way out cannot
    // be picked as the new top.
    std::erase_if(_windowHolderList, [&holder](const Platform::Handle<Platform::SceneObject>& h) {
        return h.Get() == &holder;
    });
    GetEngine().Destroy(holder);
    // back() is dereferenced next, so dead holders have to be gone first.
    Prune();
    if (!_windowHolderList.empty()) {
        _windowHolderList.back()->SetActive(true);
    }
}

void WindowsManager::CloseAllWindows(const std::function<void()>& onFinish) {
    Prune();
    while (!_windowHolderList.empty()) {
        // Refers to the holder itself, not to the list's handle, so it stays usable when closing
        // the window shrinks the list.
        Platform::SceneObject& holder = *_windowHolderList.back();
        const std::size_t open = _windowHolderList.size();
        if (AbstractWindow* window = GetTopWindow()) {
            window->CloseWindow(true);
        }
        // An unchanged count means the close removed nothing, or the holder has no window;
        // removing the holder here lets the loop move on.
        if (_windowHolderList.size() == open) {
            DestroyWindow(holder);
        }
    }
    if (WindowTransitionController::IsDeviceInPortrait()) {
        Platform::Screen::SetOrientation(Platform::Screen::Orientation::LandscapeLeft);
    }
    if (onFinish) {
        onFinish();
    }
}

AbstractWindow* WindowsManager::GetStackSecondFromTop() const {
    return WindowAt(1);
}

AbstractWindow* WindowsManager::GetTopWindow() const {
    return WindowAt(0);
}

void WindowsManager::OnCreate() {
    Ziv::Android::BackKeyTakers::Join(*this);
}

void WindowsManager::OnDestroy() {
    Ziv::Android::BackKeyTakers::Leave(*this);
}

bool WindowsManager::TakeBackKey() {
    Prune();
    AbstractWindow* top = GetTopWindow();
    if (top == nullptr) {
        return false;
    }
    if (!top->IsClosing()) {
        top->CloseWindow();
    }
    return true;
}

void WindowsManager::SetWindowCanvas(Platform::Transform* canvas) {
    _windowCanvas = canvas;
}

void WindowsManager::AddWindowTemplate(std::shared_ptr<Platform::Template> windowTemplate) {
    _windowTemplateReferences.push_back(std::move(windowTemplate));
}

void WindowsManager::SetWindowHolderTemplate(std::shared_ptr<Platform::Template> holderTemplate) {
    _windowHolderTemplate = std::move(holderTemplate);
}

const Platform::Template* WindowsManager::FindTemplate(const std::string& className) const {
    for (const auto& source : _windowTemplateReferences) {
        if (source != nullptr && MakesWindowOf(*source, className)) {
            return source.get();
        }
    }
    return nullptr;
}

// Dereferences the holder template unchecked; ShowWindow tests it beforehand.
Platform::SceneObject& WindowsManager::CreateHolder(const std::string& className) {
    Platform::SceneObject& holder =
        GetEngine().Instantiate(*_windowHolderTemplate, _windowCanvas.Get());
    holder.SetName("WindowHolder - " + className);
    return holder;
}

AbstractWindow* WindowsManager::WindowAt(int fromTop) const {
    // With three open, fromTop 1 gives 3 - 1 - 1 = 1, the middle one; with one open it gives -1,
    // hence null.
    const int index = GetNumberOfOpenWindows() - 1 - fromTop;
    if (index < 0) {
        return nullptr;
    }
    Platform::SceneObject* holder = _windowHolderList[index].Get();
    return holder != nullptr ? holder->GetComponentInChildren<AbstractWindow>(true) : nullptr;
}

// Holders that went with their scene leave the stack.
void WindowsManager::Prune() {
    std::erase_if(_windowHolderList, [](const Platform::Handle<Platform::SceneObject>& holder) {
        // Validity is tested first because the second test needs a live object; a holder already
        // being destroyed counts as gone.
        return !holder.IsValid() || holder->IsDestroying();
    });
}

// The stack of open holders is left out, as ShowWindow builds it at run time.
void WindowsManager::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_windowCanvas", _windowCanvas);
    visitor.Field("_windowTemplateReferences", _windowTemplateReferences);
    visitor.Field("_windowHolderTemplate", _windowHolderTemplate);
}

}  // namespace ZivGames
