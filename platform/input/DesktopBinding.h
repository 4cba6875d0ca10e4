#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keyboard.h"
#include "platform/input/MouseState.h"

namespace Platform {

class SettingsStore;
class VirtualInput;

// Writes the keyboard and the mouse into the virtual axes and buttons the on-screen controls
// write, once a frame after the window's events. Each key is a stored setting, so players can
// change it (see Defaults). Only registered axes and buttons are written, and only while their
// keys are in use: an axis gets its value while a key of it is held and 0 once when the last is
// released, so the on-screen controls keep the axes the rest of the time.
class DesktopBinding {
public:
    struct Binding {
        std::string settingKey;  // "Binding.Forward"
        std::string defaultKey;  // a key name as KeyFromName reads it
        std::string target;      // axis or button name
        float axisValue = 0.0f;  // +1 or -1 for an axis; 0 for a button
    };

    static constexpr std::string_view LookHorizontal = "Mouse X";
    static constexpr std::string_view LookVertical = "Mouse Y";
    static constexpr std::string_view SensitivityKey = "Binding.MouseSensitivity";
    // Axis units per pixel of mouse motion: the touch area's scale on a 1920-pixel-wide screen.
    static constexpr float DefaultSensitivity = 1.0f;

    // The stored settings and their defaults:
    //   "Binding.Forward" "w", "Binding.Back" "s"   axis "Vertical" +1, -1
    //   "Binding.Right" "d", "Binding.Left" "a"     axis "Horizontal" +1, -1
    //   "Binding.Up" "e", "Binding.Down" "q"        buttons "FlyUp", "FlyDown" (rise, sink)
    //   "Binding.Jump" "space"                      button "Jump"
    //   "Binding.Fly" "f"                           button "FlyToggle" (walk or fly)
    //   "Binding.MouseSensitivity" 1.0              "Mouse X", "Mouse Y" per pixel of a drag
    static std::vector<Binding> Defaults();

    // Reads the keys from the settings; a missing or unknown key name gives the default (the
    // unknown one with a warning). Nothing is written to the settings.
    explicit DesktopBinding(const SettingsStore& settings,
                            std::vector<Binding> bindings = Defaults());

    KeyCode KeyOf(std::string_view settingKey) const;
    float Sensitivity() const { return _sensitivity; }

    // Once a frame. Dragging with the left mouse button turns the look axes by its motion times
    // the sensitivity, except while the mouse acts as a touch: the touch controls turn them then.
    void Update(VirtualInput& input, const Keyboard& keyboard, const MouseState& mouse);

private:
    struct Bound {
        Binding binding;
        KeyCode key = KeyCode::None;
        bool held = false;
        bool wasHeld = false;
        bool pressed = false;  // this binding pressed its button
    };
    struct AxisState {
        std::string name;
        bool inUse = false;  // written last frame
    };

    void UpdateAxes(VirtualInput& input);
    void UpdateButtons(VirtualInput& input);
    void UpdateLook(VirtualInput& input, const MouseState& mouse);
    static void WriteAxis(VirtualInput& input, AxisState& axis, bool inUse, float value);

    std::vector<Bound> _bound;
    std::vector<AxisState> _axes;
    AxisState _lookHorizontal{std::string(LookHorizontal)};
    AxisState _lookVertical{std::string(LookVertical)};
    float _sensitivity = DefaultSensitivity;
};

}  // namespace Platform
