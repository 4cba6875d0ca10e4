/*
 * Turns input events into the words of a recording's line and back. InputEventText picks the Text
 * overload for the event it holds; ParseInputEvent goes by the first word to the Parse function of
 * that kind. The name tables serve both directions, so a word written from them is found again on
 * reading. Nothing is kept between calls, and a line that cannot be read ends in
 * std::invalid_argument, whose message gives the reason but no line number.
 */
#include "platform/input/InputEventText.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/input/KeyNames.h"

namespace Platform {

namespace {

using Change = WindowChangeEvent::Change;
using Phase = FingerEvent::Phase;

// These words are the file format: renaming one makes recordings that hold the old word
// unreadable.
constexpr std::array<std::pair<std::string_view, Change>, 6> ChangeNames{{
    {"close", Change::Close},
    {"minimized", Change::Minimized},
    {"restored", Change::Restored},
    {"focus-lost", Change::FocusLost},
    {"focus-gained", Change::FocusGained},
    {"size-changed", Change::SizeChanged},
}};

constexpr std::array<std::pair<std::string_view, Phase>, 3> PhaseNames{{
    {"down", Phase::Down},
    {"motion", Phase::Motion},
    {"up", Phase::Up},
}};

// Ordered by button number, which is the index plus one: "x1" at index 3 is button 4.
constexpr std::array<std::string_view, 5> ButtonNames{"left", "middle", "right", "x1", "x2"};

// Gives an empty view for a value that no pair holds, so a new enum value needs its pair in the
// table too.
template <class Pairs, class Value>
std::string_view NameOf(const Pairs& pairs, Value value) {
    for (const auto& [name, named] : pairs) {
        if (named == value) {
            return name;
        }
    }
    return {};
}

// The reverse of NameOf, by exact match including letter case; `what` only words the error.
template <class Pairs>
auto ValueOf(const Pairs& pairs, std::string_view name, std::string_view what) {
    for (const auto& [named, value] : pairs) {
        if (named == name) {
            return value;
        }
    }
    throw std::invalid_argument(fmt::format("unknown {} \"{}\"", what, name));
}

// The count includes the event's own word: "window size-changed 800 600" has 4. `words` must not
// be empty, as the message reads words[0]; ParseInputEvent sees to that.
void ExpectCount(std::span<const std::string_view> words, std::size_t count) {
    if (words.size() != count) {
        throw std::invalid_argument(fmt::format("\"{}\" needs {} words after the frame, not {}",
                                                words[0], count, words.size()));
    }
}

bool ParseDown(std::string_view word) {
    if (word != "down" && word != "up") {
        throw std::invalid_argument(fmt::format("\"{}\" is neither down nor up", word));
    }
    return word == "down";
}

int ParseButton(std::string_view word) {
    for (std::size_t i = 0; i < ButtonNames.size(); ++i) {
        if (ButtonNames[i] == word) {
            return static_cast<int>(i) + 1;
        }
    }
    throw std::invalid_argument(fmt::format("unknown mouse button \"{}\"", word));
}

glm::ivec2 ParsePoint(std::string_view x, std::string_view y) {
    return {ParseNumber<int>(x, "x"), ParseNumber<int>(y, "y")};
}

std::string Text(const QuitEvent&) {
    return "quit";
}

std::string Text(const WindowChangeEvent& event) {
    const std::string_view name = NameOf(ChangeNames, event.change);
    return event.change == Change::SizeChanged
               ? fmt::format("window {} {} {}", name, event.size.x, event.size.y)
               : fmt::format("window {}", name);
}

std::string Text(const KeyEvent& event) {
    return fmt::format("key {} {}", event.down ? "down" : "up", KeyName(event.key));
}

std::string Text(const MouseButtonEvent& event) {
    // at() throws std::out_of_range for a button outside 1..5. Button 0 gives -1, which turns into
    // a huge unsigned index and is refused as well.
    return fmt::format("mouse {} {} {} {}", event.down ? "down" : "up",
                       ButtonNames.at(event.button - 1), event.position.x, event.position.y);
}

std::string Text(const MouseMotionEvent& event) {
    return fmt::format("mouse motion {} {}", event.position.x, event.position.y);
}

std::string Text(const MouseWheelEvent& event) {
    return fmt::format("mouse wheel {} {}", event.steps.x, event.steps.y);
}

std::string Text(const FingerEvent& event) {
    // Plain {} prints the fewest digits that read back as the same float, so 0.1f is written as
    // 0.1 and ParseNumber<float> restores it exactly.
    return fmt::format("finger {} {} {} {} {}", NameOf(PhaseNames, event.phase), event.device,
                       event.finger, event.position.x, event.position.y);
}

std::string Text(const StickEvent& event) {
    return fmt::format("stick {} {}", event.axis == StickEvent::Axis::X ? "x" : "y", event.value);
}

InputEvent ParseWindow(std::span<const std::string_view> words) {
    // A lone "window" has no words[1], and a span does not check its index.
    const Change change = ValueOf(ChangeNames, words.size() > 1 ? words[1] : "", "window change");
    if (change != Change::SizeChanged) {
        ExpectCount(words, 2);
        return WindowChangeEvent{change};
    }
    ExpectCount(words, 4);
    return WindowChangeEvent{change, ParsePoint(words[2], words[3])};
}

InputEvent ParseKey(std::span<const std::string_view> words) {
    if (words.size() < 3) {
        throw std::invalid_argument("\"key\" needs down or up and a key name");
    }
    // Names may hold spaces: "left shift".
    const std::string name = fmt::format("{}", fmt::join(words.subspan(2), " "));
    // For "key down left shift" the words from index 2 on join to "left shift". The name is looked
    // up before down or up is checked, so a line with both wrong reports the key.
    const std::optional<KeyCode> key = KeyFromName(name);
    if (!key) {
        throw std::invalid_argument(fmt::format("unknown key \"{}\"", name));
    }
    return KeyEvent{*key, ParseDown(words[1])};
}

InputEvent ParseMouse(std::span<const std::string_view> words) {
    // Here "motion" and "wheel" stand where a button line has down or up, so they are tested
    // first. Anything else must be a five-word button line such as "mouse down left 10 20".
    if (words.size() > 1 && words[1] == "motion") {
        ExpectCount(words, 4);
        return MouseMotionEvent{ParsePoint(words[2], words[3])};
    }
    if (words.size() > 1 && words[1] == "wheel") {
        ExpectCount(words, 4);
        return MouseWheelEvent{ParsePoint(words[2], words[3])};
    }
    ExpectCount(words, 5);
    return MouseButtonEvent{ParseButton(words[2]), ParseDown(words[1]),
                            ParsePoint(words[3], words[4])};
}

InputEvent ParseFinger(std::span<const std::string_view> words) {
    ExpectCount(words, 6);
    return FingerEvent{ValueOf(PhaseNames, words[1], "finger phase"),
                       ParseNumber<std::int64_t>(words[2], "touch device"),
                       ParseNumber<std::int64_t>(words[3], "finger"),
                       {ParseNumber<float>(words[4], "x"), ParseNumber<float>(words[5], "y")}};
}

InputEvent ParseStick(std::span<const std::string_view> words) {
    ExpectCount(words, 3);
    if (words[1] != "x" && words[1] != "y") {
        throw std::invalid_argument(
            fmt::format("the stick axis \"{}\" is neither x nor y", words[1]));
    }
    const int value = ParseNumber<int>(words[2], "stick value");
    // ParseNumber refuses only what an int cannot hold, so the narrower range of a stick is
    // checked here: 32767 passes, 32768 does not.
    if (value < -32768 || value > 32767) {
        throw std::invalid_argument(fmt::format("the stick value {} is out of range", value));
    }
    return StickEvent{words[1] == "x" ? StickEvent::Axis::X : StickEvent::Axis::Y, value};
}

}  // namespace

template <class T>
T ParseNumber(std::string_view word, std::string_view what) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // std::from_chars stops at the first character that does not fit, so "12px" as an int ends at
    // the "p" and is refused. A value too large for T, an empty word or a leading plus sets the
    // error.
    if (error != std::errc() || end != word.data() + word.size()) {
        throw std::invalid_argument(fmt::format("the {} \"{}\" is not a number", what, word));
    }
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars accepts "inf" and "nan" as floats, so they need a check of their own.
        if (!std::isfinite(value)) {
            throw std::invalid_argument(fmt::format("the {} \"{}\" is not finite", what, word));
        }
    }
    return value;
}

// The template's body is in this file alone, so other files can use just the types instantiated
// here; a further type needs its own line or fails to link.
template int ParseNumber<int>(std::string_view, std::string_view);
template std::int64_t ParseNumber<std::int64_t>(std::string_view, std::string_view);
template std::uint32_t ParseNumber<std::uint32_t>(std::string_view, std::string_view);
template float ParseNumber<float>(std::string_view, std::string_view);

std::string InputEventText(const InputEvent& event) {
    // The overload is chosen at compile time, so a new event type in the variant does not compile
    // until it has a Text. ParseInputEvent gives no such warning and must be extended by hand.
    return std::visit([](const auto& e) { return Text(e); }, event);
}

InputEvent ParseInputEvent(std::span<const std::string_view> words) {
    if (words.empty()) {
        throw std::invalid_argument("an event is missing after the frame");
    }
    const std::string_view kind = words[0];
    if (kind == "quit") {
        ExpectCount(words, 1);
        return QuitEvent{};
    }
    if (kind == "window") {
        return ParseWindow(words);
    }
    if (kind == "key") {
        return ParseKey(words);
    }
    if (kind == "mouse") {
        return ParseMouse(words);
    }
    if (kind == "finger") {
        return ParseFinger(words);
    }
    if (kind == "stick") {
        return ParseStick(words);
    }
    throw std::invalid_argument(fmt::format("unknown event \"{}\"", kind));
}

}  // namespace Platform
