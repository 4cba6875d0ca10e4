/*
 * Drives focus navigation, toggles and text fields through real SDL events and checks what ends up
 * focused, tinted, typed or clicked. The base fixture hangs an input stage on the engine that
 * pumps the window events and then updates the interface, so a call of Frame queues its events and
 * runs one engine frame that takes them in. The tap and click helpers add a second frame without
 * new events before the test looks at the result. The derived fixtures put a button grid, a toggle
 * or a text field on the shared canvas, and their handlers log into vectors that the tests
 * compare. The template test stands apart, with an engine of its own and no frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlEvents.h"
#include "platform/input/WindowEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

using namespace SdlEvents;

// All four components are one. Tests compare tints with it exactly, so the slightest change of
// colour or alpha counts as tinted.
const glm::vec4 Untinted{1.0f};

// An 800 x 600 window whose SDL events reach the interface as the game's frames read them.
class NavigationTest : public testing::Test {
protected:
    // The members are built before this body runs, so the stage can use the window events and the
    // interface at once. It captures the fixture, which owns the engine that holds the stage.
    NavigationTest() {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        // The SDL queue belongs to the process, so events left over from an earlier test would
        // otherwise turn up in this one's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Both sizes are the same, which lets Click hand over x unscaled.
        events.SetSize({800, 600}, {800, 600});
        // Pumping comes first because it fills the keyboard and the pointers. With the two calls
        // swapped, the interface would update on the state of the frame before.
        engine.inputStage = [this] {
            events.Pump();
            ui.Update();
        };
    }
    // SDL counts the starts of a subsystem, so this balances the one in the constructor, test by
    // test.
    ~NavigationTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Events are read in the order of the list. A failed push leaves only this helper, before the
    // frame is run; the calling test is marked as failed but goes on.
    void Frame(std::initializer_list<SDL_Event> sdlEvents = {}) {
        // The loop takes a copy because the elements of an initializer list are const and
        // SDL_PushEvent wants a pointer to a mutable event.
        for (SDL_Event event : sdlEvents) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        engine.RunFrame(1.0f / 60.0f);
    }
    // A tap of the key, and the frame that reads it.
    void Tap(SDL_Keycode key) {
        // Press and release go into the same frame on purpose: a key that is up again by the end
        // of the queue must still count as pressed.
        Frame({Key(SDL_KEYDOWN, key), Key(SDL_KEYUP, key)});
        Frame();
    }
    void TapController(Uint8 button) {
        Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, button),
               ControllerButton(SDL_CONTROLLERBUTTONUP, button)});
        Frame();
    }
    // A left click at a point from the window's top-left corner.
    void Click(const glm::vec2& screen) {
        const int x = static_cast<int>(screen.x);
        // The point's y counts upward from the bottom, as the layout does, while SDL counts down
        // from the top. A click at (120, 120) is sent as (120, 480) and hits the middle of a 40 x
        // 40 box placed at (100, 100).
        const int y = 600 - static_cast<int>(screen.y);
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, x, y), MouseButton(SDL_MOUSEBUTTONUP, x, y)});
        Frame();
    }

    Button& AddButton(Component& parent, const std::string& name, const glm::vec2& position) {
        Image& image = UiTree::AddImage(engine, name, parent, position, {100, 50});
        auto& button = image.Object().AddComponent<Button>();
        // The name is captured by value, since the parameter may refer to a temporary that is gone
        // by the time a click comes.
        button.AddClickHandler([this, name] { clicks.push_back(name); });
        return button;
    }

    // Null while nothing has the focus, so callers check it or first make sure that something is
    // focused.
    Component* Focused() { return ui.Navigation().Focused(); }

    // The order of these members matters: the later ones are built from references to the earlier
    // ones and are destroyed before them.
    Engine engine;
    Keyboard keyboard{engine.Time()};
    UiSystem ui{engine};
    WindowEvents events{engine, keyboard, ui.Pointers()};
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    // Names of the pressed buttons in the order of the presses, with repeats kept.
    std::vector<std::string> clicks;
};

// Three columns, two rows; "A" top left, "F" bottom right.
class ButtonGridTest : public NavigationTest {
protected:
    ButtonGridTest() {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            // Column is i % 3 and row is i / 3. For "E", i is 4, which gives x = 100 + 200 * 1 =
            // 300 and y = 400 - 200 * 1 = 200; y grows upward, so the second row lies below the
            // first.
            grid.push_back(
                &AddButton(canvas, names[i], {100.0f + 200 * (i % 3), 400.0f - 200 * (i / 3)}));
        }
    }

    std::string FocusedName() { return Focused() != nullptr ? Focused()->Object().Name() : "none"; }

    // The buttons whose graphic shows a tint, by name.
    std::string Highlighted() {
        // Names are joined in grid order, so "BC" means that two buttons are tinted and an empty
        // string that none is. Any tint counts, that of a disabled button as well as that of the
        // focus.
        std::string names;
        for (const Button* button : grid) {
            if (button->TargetGraphic()->Tint() != Untinted) {
                names += button->Object().Name();
            }
        }
        return names;
    }

    // In the order of the names, so grid[1] is "B".
    std::vector<Button*> grid;
};

// The route runs into the edges on purpose. Right from C, Down from E and Up from A have to leave
// the focus where it is, without wrapping to the other side.
TEST_F(ButtonGridTest, ArrowsMoveTheFocusToTheNearestButtonThatWayAndOnlyItIsHighlighted) {
    Frame();
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_EQ(Highlighted(), "");

    struct Step {
        SDL_Keycode key;
        const char* focused;
    };
    const Step steps[] = {
        {SDLK_DOWN, "A"},  // the first move focuses the top-left button
        {SDLK_RIGHT, "B"}, {SDLK_RIGHT, "C"}, {SDLK_RIGHT, "C"},  // nothing further right
        {SDLK_DOWN, "F"},  {SDLK_LEFT, "E"},  {SDLK_DOWN, "E"},
        {SDLK_UP, "B"},    {SDLK_LEFT, "A"},  {SDLK_UP, "A"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " to " << step.focused);
        Tap(step.key);
        EXPECT_EQ(FocusedName(), step.focused);
        EXPECT_EQ(Highlighted(), step.focused);
    }
    // Moving the focus over buttons must not press them.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonGridTest, TheControllersStickAndDpadMoveTheFocusOncePerLean) {
    TapController(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // As with the arrow keys, the first move only picks the top-left button, whatever its
    // direction.
    EXPECT_EQ(FocusedName(), "A");
    TapController(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(FocusedName(), "B");

    // SDL reports an axis from -32768 to 32767, so 30000 is a lean of about 92 percent.
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000)});
    Frame();
    EXPECT_EQ(FocusedName(), "C");
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767)});
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 14000)});
    Frame();
    EXPECT_EQ(FocusedName(), "C") << "a held lean is one move";

    // The stick returns to zero before it leans along the other axis, so that the next value
    // begins a new lean.
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)});
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, 20000)});  // y grows downward
    Frame();
    EXPECT_EQ(FocusedName(), "F");
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
    Frame({ControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000)});
    Frame();
    EXPECT_EQ(FocusedName(), "E");
    EXPECT_EQ(Highlighted(), "E");
}

TEST_F(ButtonGridTest, ReturnOrTheControllersAPressesTheFocusedButtonAndBIsTheBackKey) {
    Tap(SDLK_RETURN);
    EXPECT_TRUE(clicks.empty()) << "nothing is focused";
    // The first Right focuses A and the second moves on to B, the button the presses below are
    // meant for.
    Tap(SDLK_RIGHT);
    Tap(SDLK_RIGHT);
    Tap(SDLK_RETURN);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // The keypad's Enter and the controller's A add one click each to the one from Return, which
    // makes three.
    Tap(SDLK_KP_ENTER);
    TapController(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "B", "B"}));

    // The controller's button arrives as a key on the same keyboard that the window events fill.
    // It must not press the focused button too, hence the unchanged count.
    Frame({ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)});
    Frame();
    EXPECT_TRUE(keyboard.GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ButtonGridTest, TheFocusPassesOverButtonsThatCannotBePressedOrLieBehindAWindow) {
    // From A, the second Right has to go past B and land on C.
    grid[1]->SetInteractable(false);  // B
    Tap(SDLK_RIGHT);
    Tap(SDLK_RIGHT);
    EXPECT_EQ(FocusedName(), "C");
    EXPECT_EQ(Highlighted(), "BC") << "B shows its disabled tint";

    // A modal window: its blocker takes the pointers over the whole screen.
    Canvas& window = UiTree::AddCanvas(engine, "Window", 5);
    // The blocker spans the whole 800 x 600 screen, so the grid is covered completely, while Ok is
    // on the window itself and stays within reach.
    UiTree::AddImage(engine, "Blocker", window, {0, 0}, {800, 600}, glm::vec4(0, 0, 0, 0.5f));
    Button& ok = AddButton(window, "Ok", {600, 100});
    Tap(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "Ok");
    Tap(SDLK_LEFT);
    EXPECT_EQ(FocusedName(), "Ok") << "the grid lies behind the window";
    EXPECT_EQ(Highlighted(), "B") << "C lost the focus";

    // A focused button that stops being interactable loses the focus.
    ok.SetInteractable(false);
    // The focus is checked only after an update, which is where the interface gets to notice the
    // change.
    Frame();
    EXPECT_EQ(FocusedName(), "none");
    Tap(SDLK_RETURN);
    EXPECT_TRUE(clicks.empty());
}

// A toggle with a graphic for each state.
class ToggleTest : public NavigationTest {
protected:
    ToggleTest() {
        // The toggle goes on the box's own object, and both state graphics are children that cover
        // the box exactly.
        box = &UiTree::AddImage(engine, "Box", canvas, {100, 100}, {40, 40});
        on = &UiTree::AddImage(engine, "Check", *box, {0, 0}, {40, 40});
        off = &UiTree::AddImage(engine, "Empty", *box, {0, 0}, {40, 40});
        toggle = &box->Object().AddComponent<Toggle>();
        toggle->SetGraphics(on, off);
        toggle->AddValueChangedHandler([this](bool value) { values.push_back(value); });
    }

    // Both graphics are tested, so a toggle that shows the two at once, or neither, satisfies
    // neither this check nor the one below.
    bool ShowsOn() const { return on->Enabled() && !off->Enabled(); }
    bool ShowsOff() const { return !on->Enabled() && off->Enabled(); }

    Image* box = nullptr;  // tinted by the focus
    Image* on = nullptr;
    Image* off = nullptr;
    Toggle* toggle = nullptr;
    // Receives the values the handler is told, so silent changes leave no entry.
    std::vector<bool> values;
};

TEST_F(ToggleTest, AClickFlipsItShowingTheGraphicOfEachStateAndTellingTheNewValue) {
    Frame();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(ShowsOff());

    Click({120, 120});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(ShowsOn());
    Click({120, 120});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(ShowsOff());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    // The toggle is off already, so setting it off again must not reach the handler.
    toggle->SetIsOn(false);
    EXPECT_EQ(values.size(), 2u) << "no change, no call";
    // The graphic follows the new state but the handler is passed over, so the log stays at two
    // entries. The call of SetIsOn after it is a real change from on to off and adds the third.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(ShowsOn());
    EXPECT_EQ(values.size(), 2u);
    toggle->SetIsOn(false);
    EXPECT_EQ(values, (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleTest, ItDoesNotFlipWhenNotInteractableAndFlipsByNavigation) {
    // Two separate locks are tried in turn: the toggle's own flag, then a canvas group on the same
    // object while the flag is on again. Either one alone must stop the click.
    toggle->SetInteractable(false);
    Click({120, 120});
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetInteractable(true);
    auto& group = toggle->Object().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Click({120, 120});
    EXPECT_FALSE(toggle->IsOn());
    group.SetInteractable(true);

    // The toggle is the one thing on the canvas that can take the focus, so the first move finds
    // it in any direction.
    Tap(SDLK_UP);
    EXPECT_EQ(Focused(), toggle);
    EXPECT_NE(box->Tint(), Untinted) << "the focus shows";
    Tap(SDLK_RETURN);
    EXPECT_TRUE(toggle->IsOn());
    // A single entry also shows that the two blocked clicks never reached the handler.
    EXPECT_EQ(values, std::vector<bool>{true});
}

TEST(ToggleTemplateTest, TemplatesSetItsStateGraphicsAndActions) {
    Engine engine;
    // The component types have to be registered before the template is instantiated, because it
    // names them as strings.
    RegisterUiComponents(engine.Registry());
    // The graphic fields refer to the children by "id", not by "name": "check" is the id of the
    // child named "Check".
    const auto setting = Template::Parse("Setting", R"({
        "name": "Setting",
        "components": [
            {"type": "Platform.Ui.RectTransform"},
            {"type": "Platform.Ui.Toggle", "fields": {
                "isOn": true, "graphicOn": "check", "graphicOff": "empty"}}],
        "children": [
            {"name": "Check", "id": "check", "components": [
                {"type": "Platform.Ui.RectTransform"}, {"type": "Platform.Ui.Image"}]},
            {"name": "Empty", "id": "empty", "components": [
                {"type": "Platform.Ui.RectTransform"}, {"type": "Platform.Ui.Image"}]}]
    })");
    SceneObject& instance = engine.Instantiate(*setting);
    auto* toggle = instance.GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
    ASSERT_NE(toggle->GraphicOn(), nullptr);
    ASSERT_NE(toggle->GraphicOff(), nullptr);
    // No frame has run yet, so the graphics must match the state as soon as the instance exists.
    EXPECT_TRUE(toggle->GraphicOn()->Enabled());
    EXPECT_FALSE(toggle->GraphicOff()->Enabled());
}

// A field of at most five characters, under a button.
class TextFieldTest : public NavigationTest {
protected:
    TextFieldTest() {
        Image& box = UiTree::AddImage(engine, "Field", canvas, {100, 300}, {300, 40});
        // The label and the hint both cover the whole box. They are taken out of raycasts so that
        // a click reaches the box, whose object holds the field.
        label =
            &UiTree::AddRect(engine, "Label", box, {0, 0}, {300, 40}).Object().AddComponent<Text>();
        label->SetRaycastTarget(false);
        placeholder = &UiTree::AddImage(engine, "Hint", box, {0, 0}, {300, 40});
        placeholder->SetRaycastTarget(false);
        field = &box.Object().AddComponent<TextField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(5);
        field->AddSubmitHandler([this](const std::string& text) { submitted.push_back(text); });
        AddButton(canvas, "Ok", {100, 100});
    }

    // One frame is enough here: typed text shows in the frame that receives it.
    void Type(std::string_view text) { Frame({TextInput(text)}); }

    Text* label = nullptr;
    Image* placeholder = nullptr;
    TextField* field = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(TextFieldTest, AClickFocusesItAndComposedTextIsTypedWholeCharacterByCharacter) {
    Type("x");
    EXPECT_EQ(field->GetText(), "") << "not focused";
    EXPECT_TRUE(placeholder->Enabled());

    // The hint gives way to the caret on focus, even though the text is still empty.
    Click({150, 320});
    EXPECT_TRUE(field->Focused());
    EXPECT_EQ(label->GetText(), "|") << "the caret";
    EXPECT_FALSE(placeholder->Enabled());

    Type("é");
    // An editing event carries text the input method has not settled yet. It appears ahead of the
    // caret but must stay out of the field's value.
    Frame({TextInput("日", SDL_TEXTEDITING)});
    EXPECT_EQ(label->GetText(), "é日|") << "what the input method composes shows";
    EXPECT_EQ(field->GetText(), "é");
    // The composition is ended by an empty editing event before the final text comes in the same
    // frame. If it were kept, the label would show the first character twice.
    Frame({TextInput("", SDL_TEXTEDITING), TextInput("日本")});
    EXPECT_EQ(field->GetText(), "é日本");
    EXPECT_EQ(label->GetText(), "é日本|");

    // The removed character takes three bytes in UTF-8, so dropping a single byte would leave a
    // broken sequence behind.
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(field->GetText(), "é日") << "a whole character goes";
    Tap(SDLK_BACKSPACE);
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(field->GetText(), "");
    // Backspace in an empty field is allowed and changes nothing.
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(TextFieldTest, ItKeepsToItsCharacterLimitAndSubmitsOnReturn) {
    Click({150, 320});
    Type("ab");
    // Two of five places are taken, so c, d and é go in and the rest is dropped. The result is six
    // bytes long, which shows that the limit counts characters.
    Type("cdéfg");
    EXPECT_EQ(field->GetText(), "abcdé") << "five characters, the é whole";
    Type("h");
    EXPECT_EQ(field->GetText(), "abcdé");
    Tap(SDLK_BACKSPACE);
    // One place is free after the backspace: the first character fills it and the second is
    // refused.
    Type("日本");
    EXPECT_EQ(field->GetText(), "abcd日");

    Tap(SDLK_RETURN);
    EXPECT_EQ(submitted, std::vector<std::string>{"abcd日"});
    // Return went to the field alone and did not press the button as well.
    EXPECT_TRUE(clicks.empty());

    // Navigation takes the focus away, and with it the typing and the caret.
    Tap(SDLK_DOWN);
    EXPECT_EQ(Focused()->Object().Name(), "Ok");
    EXPECT_FALSE(field->Focused());
    EXPECT_EQ(label->GetText(), "abcd日");
    Type("z");
    // With the focus on Ok, the same key now presses the button, so there is a click and no second
    // submission.
    Tap(SDLK_RETURN);
    EXPECT_EQ(field->GetText(), "abcd日");
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

    // And gives it back.
    Tap(SDLK_UP);
    EXPECT_TRUE(field->Focused());
    // Lowering the limit shortens text that is already there, at once and from its end.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "ab");
}

}  // namespace
}  // namespace Platform::Ui
