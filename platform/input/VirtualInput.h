#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/GameTime.h"

namespace Platform {

// The hardware the player used last.
enum class InputSource {
    Touch,          // fingers on a touch screen
    KeyboardMouse,  // also when the mouse acts as a finger
};

// Named virtual axes (a float each) and buttons, registered by the controls that own them,
// written by those controls and the desktop keyboard binding, and read by name in the same
// frame loop. Axes and buttons have separate names. Main thread only.
//
// An unregistered name reads as 0 or false and ignores writes; the first use of each such name
// logs a warning.
class VirtualInput {
public:
    // Frames are counted by time.frameCount, which must outlive this object.
    explicit VirtualInput(const GameTime& time);

    // Throw std::invalid_argument when the name is already registered.
    void RegisterAxis(std::string_view name);
    void RegisterButton(std::string_view name);
    // Unknown names are ignored.
    void UnregisterAxis(std::string_view name);
    void UnregisterButton(std::string_view name);
    bool AxisExists(std::string_view name) const;
    bool ButtonExists(std::string_view name) const;

    // The raw value, visible to GetAxis at once and kept until the next write.
    void SetAxis(std::string_view name, float value);
    void SetAxisZero(std::string_view name) { SetAxis(name, 0.0f); }
    float GetAxis(std::string_view name) const;

    // Pressing a held button changes nothing; releasing one that is not held still reports up.
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    bool GetButton(std::string_view name) const;      // held now
    bool GetButtonDown(std::string_view name) const;  // only in the frame after the press
    bool GetButtonUp(std::string_view name) const;    // only in the frame after the release

    // Written by the window's events; touch until the keyboard or the mouse is used.
    InputSource LastSource() const { return _lastSource; }
    void SetLastSource(InputSource source) { _lastSource = source; }

private:
    static constexpr int NeverFrame = INT_MIN;

    // The last two frames in which an event happened: a read in frame F asks about F - 1, and a
    // second event can follow in frame F before the read.
    struct EventFrames {
        int latest = NeverFrame;
        int earlier = NeverFrame;
        void Record(int frame);
        bool HappenedIn(int frame) const { return latest == frame || earlier == frame; }
    };

    struct Button {
        bool held = false;
        EventFrames pressed;
        EventFrames released;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    template <class T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
    using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

    const float* FindAxis(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;
    Button* FindButton(std::string_view name);
    void WarnUnknown(std::string_view kind, std::string_view name, NameSet& reported) const;

    const GameTime& _time;
    NameMap<float> _axes;
    NameMap<Button> _buttons;
    mutable NameSet _reportedAxes;
    mutable NameSet _reportedButtons;
    InputSource _lastSource = InputSource::Touch;
};

}  // namespace Platform
