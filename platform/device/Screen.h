#pragma once

namespace Platform {

// The screen as the game turns it. A desktop window keeps its shape and only records the
// orientation asked for; a phone turns its screen. Main thread only.
class Screen {
public:
    enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

    // LandscapeLeft until one is set.
    static Orientation GetOrientation() { return _orientation; }
    static void SetOrientation(Orientation orientation) { _orientation = orientation; }

private:
    static inline Orientation _orientation = Orientation::LandscapeLeft;
};

}  // namespace Platform
