/*
 * Holds axes as plain values and buttons as a held flag plus the frames of their events. Writes
 * change the values and the held flags at once, while GetButtonDown and GetButtonUp look one frame
 * back, so a press in frame 4 reports in frame 5, wherever in that frame it is read. Reads and
 * writes find their entry through Lookup, and a miss goes to WarnUnknown.
 */
#include "platform/input/VirtualInput.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace Platform {

namespace {

template <class Map>
void RegisterName(Map& map, std::string_view kind, std::string_view name) {
    if (!map.try_emplace(std::string(name)).second) {
        throw std::invalid_argument(
            fmt::format("virtual {} \"{}\" is already registered", kind, name));
    }
}

// The return type follows the map: a const map gives a pointer to const. The pointer holds until
// that name is erased, as unordered_map does not move its elements.
template <class Map>
auto Lookup(Map& map, std::string_view name) -> decltype(&map.find(name)->second) {
    auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

template <class Map>
void UnregisterName(Map& map, std::string_view name) {
    if (auto found = map.find(name); found != map.end()) {
        map.erase(found);
    }
}

}  // namespace

VirtualInput::VirtualInput(const GameTime& time) : _time(time) {}

void VirtualInput::RegisterAxis(std::string_view name) {
    RegisterName(_axes, "axis", name);
}

void VirtualInput::RegisterButton(std::string_view name) {
    RegisterName(_buttons, "button", name);
}

void VirtualInput::UnregisterAxis(std::string_view name) {
    UnregisterName(_axes, name);
}

// The held flag and the event frames go with the button; registering the name again starts it
// fresh.
void VirtualInput::UnregisterButton(std::string_view name) {
    UnregisterName(_buttons, name);
}

bool VirtualInput::AxisExists(std::string_view name) const {
    return _axes.contains(name);
}

bool VirtualInput::ButtonExists(std::string_view name) const {
    return _buttons.contains(name);
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    if (float* axis = Lookup(_axes, name)) {
        *axis = value;
    } else {
        WarnUnknown("axis", name, _reportedAxes);
    }
}

float VirtualInput::GetAxis(std::string_view name) const {
    const float* axis = FindAxis(name);
    return axis ? *axis : 0.0f;
}

void VirtualInput::PressButton(std::string_view name) {
    Button* button = FindButton(name);
    // Returning early keeps the frame of the first press, so holding a button does not report down
    // again.
    if (!button || button->held) {
        return;
    }
    button->held = true;
    button->pressed.Record(_time.frameCount);
}

void VirtualInput::ReleaseButton(std::string_view name) {
    if (Button* button = FindButton(name)) {
        button->held = false;
        button->released.Record(_time.frameCount);
    }
}

bool VirtualInput::GetButton(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->held;
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->pressed.HappenedIn(_time.frameCount - 1);
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->released.HappenedIn(_time.frameCount - 1);
}

void VirtualInput::EventFrames::Record(int frame) {
    // A second event in the same frame must not push out the earlier one. With events in frames 4,
    // 5 and 5 the pair is 5 and 4, so a read in frame 5 still finds 4.
    if (frame != latest) {
        earlier = latest;
        latest = frame;
    }
}

const float* VirtualInput::FindAxis(std::string_view name) const {
    const float* axis = Lookup(_axes, name);
    if (!axis) {
        WarnUnknown("axis", name, _reportedAxes);
    }
    return axis;
}

const VirtualInput::Button* VirtualInput::FindButton(std::string_view name) const {
    const Button* button = Lookup(_buttons, name);
    if (!button) {
        WarnUnknown("button", name, _reportedButtons);
    }
    return button;
}

VirtualInput::Button* VirtualInput::FindButton(std::string_view name) {
    Button* button = Lookup(_buttons, name);
    if (!button) {
        WarnUnknown("button", name, _reportedButtons);
    }
    return button;
}

void VirtualInput::WarnUnknown(std::string_view kind, std::string_view name,
                               NameSet& reported) const {
    // A name stays in the set for the life of the object, even if it is registered later, so a
    // read in each frame cannot flood the log.
    if (reported.contains(name)) {
        return;
    }
    reported.emplace(name);
    Log::Warning("[Input] virtual {} \"{}\" is not registered; it reads as zero and ignores writes",
                 kind, name);
}

}  // namespace Platform
