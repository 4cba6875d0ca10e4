/*
 * Translates keyboard and mouse state into the axes and buttons of a VirtualInput. The constructor
 * resolves each binding's key once from the settings, so later changes to them need a new object.
 * Update first refreshes the held state of all bindings, then writes axes, buttons and mouse look
 * from it. A binding with a nonzero axisValue drives an axis; one with 0 is a button.
 */
#include "platform/input/DesktopBinding.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/KeyNames.h"
#include "platform/input/VirtualInput.h"

namespace Platform {

namespace {

KeyCode ReadKey(const SettingsStore& settings, const DesktopBinding::Binding& binding) {
    const std::string name = settings.GetString(binding.settingKey, binding.defaultKey);
    if (const auto key = KeyFromName(name)) {
        return *key;
    }
    Log::Warning("[Input] \"{}\" is no key name for \"{}\"; using \"{}\"", name, binding.settingKey,
                 binding.defaultKey);
    // The default goes through the same name lookup; if that fails too, the binding gets
    // KeyCode::None.
    return KeyFromName(binding.defaultKey).value_or(KeyCode::None);
}

}  // namespace

std::vector<DesktopBinding::Binding> DesktopBinding::Defaults() {
    return {
        {"Binding.Forward", "w", "Vertical", 1.0f}, {"Binding.Back", "s", "Vertical", -1.0f},
        {"Binding.Left", "a", "Horizontal", -1.0f}, {"Binding.Right", "d", "Horizontal", 1.0f},
        {"Binding.Jump", "space", "Jump", 0.0f},    {"Binding.Fly", "f", "FlyToggle", 0.0f},
        {"Binding.Up", "e", "FlyUp", 0.0f},         {"Binding.Down", "q", "FlyDown", 0.0f},
    };
}

DesktopBinding::DesktopBinding(const SettingsStore& settings, std::vector<Binding> bindings)
    : _sensitivity(settings.GetFloat(SensitivityKey, DefaultSensitivity)) {
    for (Binding& binding : bindings) {
        const KeyCode key = ReadKey(settings, binding);
        // Bindings with the same target share one axis state: "Binding.Forward" and "Binding.Back"
        // both feed "Vertical", which is added once.
        if (binding.axisValue != 0.0f &&
            std::none_of(_axes.begin(), _axes.end(),
                         [&](const AxisState& axis) { return axis.name == binding.target; })) {
            _axes.push_back({binding.target});
        }
        // The binding is moved from here, so its key and target must be read before this.
        _bound.push_back({std::move(binding), key});
    }
}

KeyCode DesktopBinding::KeyOf(std::string_view settingKey) const {
    const auto found = std::find_if(_bound.begin(), _bound.end(), [&](const Bound& bound) {
        return bound.binding.settingKey == settingKey;
    });
    return found == _bound.end() ? KeyCode::None : found->key;
}

void DesktopBinding::Update(VirtualInput& input, const Keyboard& keyboard,
                            const MouseState& mouse) {
    for (Bound& bound : _bound) {
        // Stores the new state and keeps the previous one in a single step; UpdateButtons compares
        // the two to find presses and releases. A second Update in a frame would lose that change.
        bound.wasHeld = std::exchange(bound.held, keyboard.GetKey(bound.key));
    }
    UpdateAxes(input);
    UpdateButtons(input);
    UpdateLook(input, mouse);
}

void DesktopBinding::UpdateAxes(VirtualInput& input) {
    for (AxisState& axis : _axes) {
        float value = 0.0f;
        bool held = false;
        for (const Bound& bound : _bound) {
            if (bound.held && bound.binding.axisValue != 0.0f &&
                bound.binding.target == axis.name) {
                // Opposite keys cancel out: with "w" and "s" both down the sum is 1 - 1 = 0. The
                // axis still counts as held, so that 0 is written each frame.
                value += bound.binding.axisValue;
                held = true;
            }
        }
        WriteAxis(input, axis, held, value);
    }
}

void DesktopBinding::UpdateButtons(VirtualInput& input) {
    for (Bound& bound : _bound) {
        const std::string& name = bound.binding.target;
        // Buttons act only on a change, so holding a key sends one press and no repeats.
        if (bound.binding.axisValue != 0.0f || bound.held == bound.wasHeld) {
            continue;
        }
        // pressed records that this binding really sent a press. If the button does not exist when
        // the key goes down, nothing is sent, and the later key release sends nothing either.
        if (bound.held && input.ButtonExists(name)) {
            input.PressButton(name);
            bound.pressed = true;
        } else if (!bound.held && bound.pressed) {
            // Cleared even if the button has disappeared meanwhile, so no stale press is left for
            // the next release.
            bound.pressed = false;
            if (input.ButtonExists(name)) {
                input.ReleaseButton(name);
            }
        }
    }
}

void DesktopBinding::UpdateLook(VirtualInput& input, const MouseState& mouse) {
    // Looking needs the left button held, and not by a touch.
    const bool dragging = mouse.leftHeld && !mouse.leftIsTouch;
    // Motion is scaled by the sensitivity only, so the look axes can go beyond -1 to 1: a motion
    // of 20 at 0.1 gives 2.
    const glm::vec2 look = mouse.motion * _sensitivity;
    WriteAxis(input, _lookHorizontal, dragging, look.x);
    WriteAxis(input, _lookVertical, dragging, look.y);
}

// An axis in use gets its value each frame; one no longer in use gets 0 once.
void DesktopBinding::WriteAxis(VirtualInput& input, AxisState& axis, bool inUse, float value) {
    // After its single 0 an idle axis is left alone, so values that something else writes to it
    // are not overwritten here.
    if (!inUse && !axis.inUse) {
        return;
    }
    axis.inUse = inUse;
    if (input.AxisExists(axis.name)) {
        input.SetAxis(axis.name, inUse ? value : 0.0f);
    }
}

}  // namespace Platform
