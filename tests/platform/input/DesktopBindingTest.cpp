/*
 * Checks how keys and mouse motion become named virtual axes and buttons. A test registers the
 * names it needs, builds a DesktopBinding from the settings, changes the keyboard or mouse state
 * and calls Frame, which lets the binding write into VirtualInput; the test then reads the result
 * back from there. Keyboard and VirtualInput share one frame count, so the order of steps inside a
 * frame decides when an edge is seen. The last test covers the parser for key names such as those
 * kept in the settings.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/DesktopBinding.h"
#include "platform/input/KeyNames.h"
#include "platform/input/VirtualInput.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

// Runs frames the way the engine does: the frame count advances, then the binding writes.
class DesktopBindingTest : public testing::Test {
protected:
    void Frame(DesktopBinding& binding) {
        // Must come before Update: the keyboard reports a press only in the frame after it, so
        // without the step the binding would miss keys pressed since the last call.
        ++_time.frameCount;
        binding.Update(_input, _keyboard, _mouse);
    }

    // Leaves exactly the given keys held, out of the six listed below. Any other key a test
    // presses stays down until the test releases it.
    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode key :
             {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::E, KeyCode::Q}) {
            _keyboard.Release(key);
        }
        for (KeyCode key : keys) {
            _keyboard.Press(key);
        }
    }

    TempFolder _folder;
    SettingsStore _settings{_folder / "settings.json"};
    // Declared before the input and the keyboard, which are constructed from it and follow its
    // count.
    GameTime _time;
    VirtualInput _input{_time};
    Keyboard _keyboard{_time};
    MouseState _mouse;
};

TEST_F(DesktopBindingTest, MovementKeysWriteTheAxesWhileHeldAndLeaveThemToTheStickAfter) {
    // The binding leaves unregistered axes alone, so without this step the reads below would stay
    // at 0.
    for (const char* axis : {"Horizontal", "Vertical"}) {
        _input.RegisterAxis(axis);
    }
    DesktopBinding binding(_settings);
    struct Case {
        std::initializer_list<KeyCode> held;
        float horizontal;
        float vertical;
    };
    // Opposite keys cancel out, so A with D gives 0. Diagonals are not shortened: W with D gives 1
    // on both axes.
    const Case cases[] = {
        {{KeyCode::W}, 0, 1},
        {{KeyCode::W, KeyCode::D}, 1, 1},
        {{KeyCode::A, KeyCode::S}, -1, -1},
        {{KeyCode::A, KeyCode::D}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys held: " << c.held.size() << ", h " << c.horizontal
                                        << " v " << c.vertical);
        Hold(c.held);
        Frame(binding);
        EXPECT_EQ(_input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(_input.GetAxis("Vertical"), c.vertical);
    }

    Hold({KeyCode::W});
    Frame(binding);
    // The frame after the release writes a single 0, and from then on the binding must not touch
    // the axis. A 0 written in every idle frame would wipe out the 0.5 that the on-screen stick
    // sets below.
    Hold({});
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Vertical"), 0.0f) << "released: 0 once";
    _input.SetAxis("Vertical", 0.5f);  // the on-screen stick
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Vertical"), 0.5f);
}

TEST_F(DesktopBindingTest, KeysPressAndReleaseTheirButtonsWhichReportInTheFrameAfter) {
    _input.RegisterButton("Jump");
    _input.RegisterButton("FlyToggle");
    _input.RegisterButton("FlyUp");
    DesktopBinding binding(_settings);

    // Two steps lie between key and edge. The press happens at count 0, the first Frame moves to
    // count 1, where the binding presses the button, and GetButtonDown turns true only at count 2.
    _keyboard.Press(KeyCode::Space);
    Frame(binding);
    EXPECT_TRUE(_input.GetButton("Jump"));
    EXPECT_FALSE(_input.GetButtonDown("Jump"));
    Frame(binding);
    EXPECT_TRUE(_input.GetButtonDown("Jump"));
    Frame(binding);
    EXPECT_FALSE(_input.GetButtonDown("Jump"));
    _keyboard.Release(KeyCode::Space);
    Frame(binding);
    EXPECT_FALSE(_input.GetButton("Jump"));
    Frame(binding);
    EXPECT_TRUE(_input.GetButtonUp("Jump"));
    // VirtualInput reports an up edge even for a release without a press, so a binding that
    // released idle buttons in every frame would keep GetButtonUp true.
    Frame(binding);
    EXPECT_FALSE(_input.GetButtonUp("Jump")) << "an idle key releases nothing";

    _keyboard.Press(KeyCode::E);
    Frame(binding);
    EXPECT_TRUE(_input.GetButton("FlyUp"));
    _keyboard.Release(KeyCode::E);

    // Two frames with F idle must not let go of a button that something else holds.
    _input.PressButton("FlyToggle");  // another control
    Frame(binding);
    Frame(binding);
    EXPECT_TRUE(_input.GetButton("FlyToggle"));
    _keyboard.Press(KeyCode::F);
    Frame(binding);
    // The first frame after this passes the release on to the button, and the second one reports
    // it as up.
    _keyboard.Release(KeyCode::F);
    Frame(binding);
    Frame(binding);
    EXPECT_TRUE(_input.GetButtonUp("FlyToggle"));
}

TEST_F(DesktopBindingTest, UnregisteredAxesAndButtonsAreLeftAloneWithoutWarnings) {
    DesktopBinding binding(_settings);
    LogCapture log;
    // Only this button exists. VirtualInput warns when an unknown name is written, so the empty
    // log shows that the binding checks a name before it writes to it.
    _input.RegisterButton("Jump");
    _keyboard.Press(KeyCode::W);
    _keyboard.Press(KeyCode::F);
    _mouse = {{0, 0}, {4, 4}, true, false};
    Frame(binding);
    _keyboard.Release(KeyCode::W);
    _keyboard.Release(KeyCode::F);
    _mouse.leftHeld = false;
    Frame(binding);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    _keyboard.Press(KeyCode::Space);
    Frame(binding);
    _input.UnregisterButton("Jump");  // its control went away while the key was held
    // The binding pressed the button while it existed, so it has to check the name again before
    // passing the release on.
    _keyboard.Release(KeyCode::Space);
    Frame(binding);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(DesktopBindingTest, StoredKeysAndSensitivityReplaceTheDefaults) {
    // "J" and "up" replace their defaults. "nonsense" names no key, so Left keeps A and one
    // warning is logged, while Right has no stored value and keeps D silently.
    _settings.SetString("Binding.Jump", "J");
    _settings.SetString("Binding.Forward", "up");
    _settings.SetString("Binding.Left", "nonsense");
    _settings.SetFloat(DesktopBinding::SensitivityKey, 0.25f);
    // Created before the binding so that a warning from its constructor is caught as well.
    LogCapture log;
    DesktopBinding binding(_settings);

    EXPECT_EQ(binding.KeyOf("Binding.Jump"), KeyCode::J);
    EXPECT_EQ(binding.KeyOf("Binding.Forward"), KeyCode::UpArrow);
    EXPECT_EQ(binding.KeyOf("Binding.Left"), KeyCode::A);
    EXPECT_EQ(binding.KeyOf("Binding.Right"), KeyCode::D);
    EXPECT_EQ(binding.Sensitivity(), 0.25f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"nonsense\""), 1);
    EXPECT_EQ(log.Lines().size(), 1u);

    _input.RegisterButton("Jump");
    // A stored key replaces the default instead of adding to it, so Space no longer drives Jump.
    _keyboard.Press(KeyCode::Space);
    Frame(binding);
    EXPECT_FALSE(_input.GetButton("Jump"));
    _keyboard.Press(KeyCode::J);
    Frame(binding);
    EXPECT_TRUE(_input.GetButton("Jump"));
}

TEST_F(DesktopBindingTest, ALeftDragTurnsTheLookAxesUnlessTheMouseActsAsATouch) {
    _input.RegisterAxis("Mouse X");
    _input.RegisterAxis("Mouse Y");
    _settings.SetFloat(DesktopBinding::SensitivityKey, 0.5f);
    DesktopBinding binding(_settings);

    // The second pair is the motion since the last frame, followed by the left button and by
    // whether the mouse acts as a touch. Motion times sensitivity gives the axis: 10 * 0.5 is 5
    // and -4 * 0.5 is -2.
    _mouse = {{100, 100}, {10, -4}, true, false};
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Mouse X"), 5.0f);
    EXPECT_EQ(_input.GetAxis("Mouse Y"), -2.0f);
    // The button is still held, so the binding has to write 0 here: an axis keeps its last value,
    // and the view would go on turning at 5.
    _mouse.motion = {0, 0};
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Mouse X"), 0.0f) << "a still mouse stops the turn";

    _mouse = {{100, 100}, {6, 6}, false, false};
    Frame(binding);
    _input.SetAxis("Mouse X", 3.0f);  // the touch area's own drag
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Mouse X"), 3.0f) << "a moving mouse without the button turns nothing";
    _mouse = {{100, 100}, {6, 6}, true, true};
    Frame(binding);
    EXPECT_EQ(_input.GetAxis("Mouse X"), 3.0f) << "the touch controls turn the view";
}

TEST(KeyNamesTest, LettersAndDigitsByCharacterOtherKeysByWordInAnyCase) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // Single letters and digits stand for themselves, and longer names must match a known word
    // including its space: "LEFT SHIFT" is found, "leftshift" is not. "right" means the arrow key.
    const Case cases[] = {
        {"w", KeyCode::W},
        {"W", KeyCode::W},
        {"7", KeyCode::Alpha7},
        {"space", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"LEFT SHIFT", KeyCode::LeftShift},
        {"right", KeyCode::RightArrow},
        {"ww", std::nullopt},
        {"", std::nullopt},
        {"!", std::nullopt},
        {"leftshift", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyFromName(c.name), c.key);
    }
}

}  // namespace
}  // namespace Platform
