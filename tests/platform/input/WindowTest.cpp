/*
 * Opens a real SDL window on an Xvfb server and checks what needs one: drawing into its
 * framebuffer, translating its queue, and recording input to a file. The fixture points the
 * environment at the server before it creates the Window, and closes the Window before it puts the
 * display settings back. The recorder tests poll first without a frame, as during loading; one
 * then goes on with frames counted from 0 and reads the finished file back.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SdlEvents.h"
#include "XvfbDisplay.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Window.h"
#include "platform/io/TempFolder.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/WindowTarget.h"
#include "platform/ui/PointerInput.h"

namespace Platform {
namespace {

struct Rgb {
    int r, g, b;
};

// Pixel (x, y) counted from the bottom-left, as OpenGL reads them.
Rgb PixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Four bytes a pixel and no padding between rows: (48, 32) in a width of 96 starts at byte (32
    // * 96 + 48) * 4 = 12480.
    const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb actual, Rgb expected) {
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
}

// A real window on an X server of the test's own, with Mesa's software OpenGL held to 3.3.
class WindowTest : public testing::Test {
protected:
    // The environment comes first, as SDL and Mesa read it when the window and its context are
    // made. Skipping or failing returns from here with _window still null, and the test's body is
    // then not run.
    void SetUp() override {
        if (!_display.Installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(_display.Running()) << _display.Error();
        const auto cache = std::filesystem::temp_directory_path() / "tarrowind-test-shaders";
        SetForTheTest("DISPLAY", _display.Name());
        SetForTheTest("SDL_VIDEODRIVER", "x11");
        // These three are not put back after the test: unlike DISPLAY, they don't depend on the
        // server that goes away with it.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
        _window = std::make_unique<Window>(WindowOptions{"Tarrowind test", {96, 64}, false},
                                           _engine, _keyboard, _pointers);
    }

    // Also runs after a skipped SetUp, with no window and nothing to restore. The window has to
    // close while its server is still up and DISPLAY still names it.
    void TearDown() override {
        _window.reset();
        for (const auto& [name, value] : _previous) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Restored after the test: the server goes with it.
    void SetForTheTest(const std::string& name, const std::string& value) {
        const char* previous = std::getenv(name.c_str());
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
        // kept as nullopt, not as an empty string, so that TearDown can unset it again.
        _previous.emplace_back(name,
                               previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _previous;
    Testing::XvfbDisplay _display;
    Engine _engine;
    Keyboard _keyboard{_engine.Time()};
    Ui::PointerInput _pointers;
    std::unique_ptr<Window> _window;
};

TEST_F(WindowTest, TheRendererDrawsIntoTheWindowsFramebuffer) {
    GL::WindowTarget target(*_window);
    ASSERT_EQ(_window->PixelSize(), glm::ivec2(96, 64));
    EXPECT_EQ(target.Width(), 96);
    EXPECT_EQ(target.Height(), 64);

    auto& camera = _engine.CreateObject("Eye").AddComponent<Camera>();
    camera.SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
    Mesh box;
    const BoxMesh::Box shape{glm::vec3(0.0f), glm::vec3(4, 4, 1)};
    BoxMesh::Build(std::span(&shape, 1), 1.0f, box);
    auto paint = std::make_shared<Material>("Paint", "Model");
    paint->SetColor("_Color", {1, 0.5f, 0, 1});
    paint->SetFloat("_AmbientLight", 0.5f);
    const std::shared_ptr<Material> materials[] = {paint};
    const DrawItem items[] = {{&box, materials, glm::translate(glm::mat4(1), {0, 0, 10})}};
    GL::Renderer renderer([](std::string_view) { return nullptr; });
    renderer.Render(camera, items, target);

    std::vector<std::uint8_t> pixels(96 * 64 * 4);
    // Read before SwapBuffers, after which the back buffer's content is undefined.
    glReadBuffer(GL_BACK);
    // Rows without padding, as PixelAt counts them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 96, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The colour (1, 0.5, 0) under an ambient light of 0.5 gives (0.5, 0.25, 0), in bytes 128, 64
    // and 0. The corners lie outside the box and show the background: 0.2 * 255 = 51, 0.4 * 255 =
    // 102 and 0.8 * 255 = 204.
    ExpectNear(PixelAt(pixels, 96, 48, 32), {128, 64, 0});
    ExpectNear(PixelAt(pixels, 96, 0, 0), {51, 102, 204});
    ExpectNear(PixelAt(pixels, 96, 95, 63), {51, 102, 204});
    _window->SwapBuffers();
}

TEST_F(WindowTest, PumpingTheWindowTranslatesItsEvents) {
    SDL_Event key = SdlEvents::Key(SDL_KEYDOWN, SDLK_w);
    SDL_Event close = SdlEvents::WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&key);
    SDL_PushEvent(&close);
    _window->PumpEvents();
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::W));
    EXPECT_TRUE(_window->QuitRequested());
    EXPECT_EQ(_window->PixelSize(), glm::ivec2(96, 64));
}

// The recorded entries without the window's own changes (focus, restore), which the X
// server sends when it likes; a close stays.
std::vector<InputRecording::Entry> PushedEntries(const InputRecording& recording) {
    std::vector<InputRecording::Entry> entries;
    for (const InputRecording::Entry& entry : recording.entries) {
        // Two variants, one inside the other: an entry may hold an input event, and that may hold
        // a window change. Frame times, sizes and other input give null at one of the two steps
        // and are kept.
        const auto* event = std::get_if<InputEvent>(&entry.item);
        const auto* change = event ? std::get_if<WindowChangeEvent>(event) : nullptr;
        if (change == nullptr || change->change == WindowChangeEvent::Change::Close) {
            entries.push_back(entry);
        }
    }
    return entries;
}

TEST_F(WindowTest, TheRecorderHoldsEventsUntilThePlayBeginsAndRecordsThemInItsFirstFrame) {
    const TempFolder folder;
    const std::filesystem::path file = folder / "play.rec";
    InputRecorder recorder(file, 5);
    SDL_PumpEvents();  // what the server sent since the window opened is not the test's
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key = SdlEvents::Key(SDL_KEYDOWN, SDLK_w);
    SDL_PushEvent(&key);
    recorder.Poll(*_window, std::nullopt);
    EXPECT_FALSE(_keyboard.GetKey(KeyCode::W)) << "held while the world loads";

    // Recorded before the frame's poll, which is why the time comes first among the entries
    // expected below.
    recorder.RecordFrameTime(0, 0.02f);
    SDL_Event motion = SdlEvents::MouseMotion(3, 4);
    SDL_PushEvent(&motion);
    // W was pushed before the motion and held back, so it has to be delivered and recorded ahead
    // of it, both in frame 0.
    recorder.Poll(*_window, 0);
    EXPECT_TRUE(_keyboard.GetKey(KeyCode::W));

    recorder.RecordFrameTime(1, 0.02f);
    SDL_Event close = SdlEvents::WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    recorder.Poll(*_window, 1);
    EXPECT_TRUE(_window->QuitRequested());
    // Takes the number of frames, not the last index: frames 0 and 1 make 2. The file is read only
    // after this.
    recorder.Finish(2);

    const InputRecording recording = ReadInputRecording(file);
    EXPECT_EQ(recording.seed, 5u);
    EXPECT_EQ(recording.frameCount, 2);
    // The size follows frame 0's events and is not repeated in frame 1, where it hasn't changed.
    // The motion is stored in window units from the top, as SDL gave it.
    const std::vector<InputRecording::Entry> expected = {
        {0, InputRecording::FrameTime{0.02f}},
        {0, KeyEvent{KeyCode::W, true}},
        {0, MouseMotionEvent{{3, 4}}},
        {0, InputRecording::ScreenSize{{96, 64}, {96, 64}}},
        {1, WindowChangeEvent{WindowChangeEvent::Change::Close}},
    };
    EXPECT_EQ(PushedEntries(recording), expected);
}

TEST_F(WindowTest, AQuitWhileTheWorldLoadsComesThroughAtOnce) {
    const TempFolder folder;
    InputRecorder recorder(folder / "play.rec", 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The same call holds a key press back; a quit held back too would leave the window impossible
    // to close until loading ends.
    recorder.Poll(*_window, std::nullopt);
    EXPECT_TRUE(_window->QuitRequested());
}

}  // namespace
}  // namespace Platform
