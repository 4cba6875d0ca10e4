/*
 * Reads and writes recordings as text. Reader takes the header, the seed and then one entry per
 * line up to the end line, and checks the frames once their total is known. The functions that
 * parse words throw std::invalid_argument without a position; Guard turns that into an
 * InputRecordingError with file and line. The words of a line are views into Reader's _line, so
 * they hold only until Next reads another one.
 */
#include "platform/input/InputRecording.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <type_traits>

#include "platform/input/InputEventText.h"

namespace Platform {

namespace {

constexpr std::string_view Magic = "tarrowind-recording";

using Words = std::vector<std::string_view>;

// Splits at runs of blanks, so no word is empty. The carriage return counts as a blank, which lets
// files with Windows line ends be read.
Words Split(std::string_view line) {
    Words words;
    std::size_t start = line.find_first_not_of(" \t\r");
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t\r", start);
        // For the last word `end` is npos; substr cuts the oversized length at the line's end, and
        // the next search gives npos and ends the loop.
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \t\r", end);
    }
    return words;
}

// Here and in ParseSize the count and the indexes include the frame number and the kind: "0 time
// 0.016" has 3 words and its value is words[2].
InputRecording::FrameTime ParseTime(const Words& words) {
    if (words.size() != 3) {
        throw std::invalid_argument("\"time\" needs the frame time in seconds");
    }
    const float seconds = ParseNumber<float>(words[2], "frame time");
    if (seconds < 0) {
        throw std::invalid_argument(fmt::format("the frame time {} is negative", words[2]));
    }
    return {seconds};
}

InputRecording::ScreenSize ParseSize(const Words& words) {
    if (words.size() != 6) {
        throw std::invalid_argument("\"size\" needs W H PIXELW PIXELH");
    }
    const glm::ivec2 window(ParseNumber<int>(words[2], "width"),
                            ParseNumber<int>(words[3], "height"));
    const glm::ivec2 pixels(ParseNumber<int>(words[4], "pixel width"),
                            ParseNumber<int>(words[5], "pixel height"));
    if (window.x < 1 || window.y < 1 || pixels.x < 1 || pixels.y < 1) {
        throw std::invalid_argument("sizes must be at least 1");
    }
    return {window, pixels};
}

InputRecording::Item ParseItem(const Words& words) {
    if (words[1] == "time") {
        return ParseTime(words);
    }
    if (words[1] == "size") {
        return ParseSize(words);
    }
    // Drops the frame number, as ParseInputEvent expects the event's kind first: "12 mouse motion
    // 5 9" is passed on as "mouse motion 5 9".
    return ParseInputEvent(std::span(words).subspan(1));
}

// Reads the lines one by one, keeping the line number for messages.
class Reader {
public:
    // Keeps references, so the stream and the name must outlive the reader.
    Reader(std::istream& in, const std::string& name) : _in(in), _name(name) {}

    InputRecording Read() {
        ReadHeader();
        InputRecording recording;
        recording.seed = Number<std::uint32_t>(Expect("seed", 2)[1], "seed");
        while (std::optional<Words> words = Next()) {
            if (words->size() == 2 && (*words)[1] == "end") {
                recording.frameCount = Frame((*words)[0], recording);
                ExpectNothingMore();
                CheckFrames(recording);
                return recording;
            }
            if (words->size() < 2) {
                Fail("a line needs a frame number and what happened in it");
            }
            const int frame = Frame((*words)[0], recording);
            recording.entries.push_back({frame, Parse(*words)});
            // Runs parallel to `entries`, so that CheckFrames can name the line of an entry after
            // the reading is over.
            _entryLines.push_back(_number);
        }
        throw InputRecordingError(
            fmt::format("{}: the last line \"FRAMES end\" is missing", _name));
    }

private:
    // Counts skipped lines too, so that messages give the line's real place in the file. A #
    // starts a comment only at the line's first word.
    std::optional<Words> Next() {
        while (std::getline(_in, _line)) {
            ++_number;
            Words words = Split(_line);
            if (!words.empty() && words[0][0] != '#') {
                return words;
            }
        }
        if (_in.bad()) {
            Fail(std::strerror(errno));
        }
        ++_number;  // the missing line
        return std::nullopt;
    }

    void ReadHeader() {
        const Words words = Expect(Magic, 2);
        const int version = Number<int>(words[1], "version");
        if (version != InputRecording::Version) {
            Fail(fmt::format("version {} is not supported, only {}", version,
                             InputRecording::Version));
        }
    }

    Words Expect(std::string_view first, std::size_t count) {
        std::optional<Words> words = Next();
        if (!words || words->size() != count || (*words)[0] != first) {
            Fail(fmt::format("expected \"{} ...\" here", first));
        }
        // Fail does not return, so `words` holds a value here.
        return *words;
    }

    int Frame(std::string_view word, const InputRecording& recording) {
        const int frame = Number<int>(word, "frame");
        if (frame < 0) {
            Fail(fmt::format("the frame {} is negative", frame));
        }
        // An equal frame is fine, since one frame can have many entries. The end line passes
        // through here as well: after an entry of frame 5, "5 end" gets by and is refused by
        // CheckFrames, while "4 end" fails at once.
        if (!recording.entries.empty() && frame < recording.entries.back().frame) {
            Fail(fmt::format("frame {} comes after frame {}", frame,
                             recording.entries.back().frame));
        }
        return frame;
    }

    template <class T>
    T Number(std::string_view word, std::string_view what) {
        return Guard([&] { return ParseNumber<T>(word, what); });
    }

    InputRecording::Item Parse(const Words& words) {
        return Guard([&] { return ParseItem(words); });
    }

    // Every line lies before the end, and frame 0 has a time and a size.
    void CheckFrames(const InputRecording& recording) {
        bool time = false;
        bool size = false;
        for (std::size_t i = 0; i < recording.entries.size(); ++i) {
            const InputRecording::Entry& entry = recording.entries[i];
            if (entry.frame >= recording.frameCount) {
                // Fail reports _number, so it is set back to the entry's own line.
                _number = _entryLines[i];
                Fail(fmt::format("frame {} lies at or after the end", entry.frame));
            }
            time = time || (entry.frame == 0 &&
                            std::holds_alternative<InputRecording::FrameTime>(entry.item));
            size = size || (entry.frame == 0 &&
                            std::holds_alternative<InputRecording::ScreenSize>(entry.item));
        }
        // A play of no frames needs neither, and cannot have entries, as the check above refuses
        // frame 0 when the count is 0.
        if (recording.frameCount > 0 && !(time && size)) {
            Fail("frame 0 needs a \"time\" and a \"size\" line");
        }
    }

    // Comments and blank lines may still follow. Next moves _number on, so it is put back for
    // CheckFrames to report the end line.
    void ExpectNothingMore() {
        const int end = _number;
        if (Next()) {
            Fail(fmt::format("nothing may follow the end line (line {})", end));
        }
        _number = end;
    }

    // The reason of a bad word, with the file and line.
    template <class F>
    std::invoke_result_t<F> Guard(F read) {
        // Only std::invalid_argument is caught; an InputRecordingError already has its position
        // and passes through. As Fail is [[noreturn]], no path ends without a value.
        try {
            return read();
        } catch (const std::invalid_argument& e) {
            Fail(e.what());
        }
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        throw InputRecordingError(fmt::format("{}:{}: {}", _name, _number, reason));
    }

    std::istream& _in;
    const std::string& _name;
    std::string _line;
    int _number = 0;
    std::vector<int> _entryLines;
};

// The counterpart of ParseItem: the text after the frame number.
std::string ItemText(const InputRecording::Item& item) {
    if (const auto* time = std::get_if<InputRecording::FrameTime>(&item)) {
        return fmt::format("time {}", time->seconds);
    }
    if (const auto* size = std::get_if<InputRecording::ScreenSize>(&item)) {
        return fmt::format("size {} {} {} {}", size->window.x, size->window.y, size->pixels.x,
                           size->pixels.y);
    }
    return InputEventText(std::get<InputEvent>(item));
}

}  // namespace

// Without a size in frame 0, as in a play of no frames, this gives the default of 1 by 1.
InputRecording::ScreenSize InputRecording::FirstSize() const {
    for (const Entry& entry : entries) {
        if (const auto* size = std::get_if<ScreenSize>(&entry.item); size && entry.frame == 0) {
            return *size;
        }
    }
    return {};
}

InputRecording ReadInputRecording(std::istream& in, const std::string& name) {
    return Reader(in, name).Read();
}

InputRecording ReadInputRecording(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw InputRecordingError(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    }
    return ReadInputRecording(in, file.string());
}

// Entries are written as they stand, unchecked. To be readable again they must be in frame order
// and below frameCount. Failures show only in the stream's state, which the caller has to test.
void WriteInputRecording(std::ostream& out, const InputRecording& recording) {
    fmt::print(out, "{} {}\nseed {}\n", Magic, InputRecording::Version, recording.seed);
    for (const InputRecording::Entry& entry : recording.entries) {
        fmt::print(out, "{} {}\n", entry.frame, ItemText(entry.item));
    }
    fmt::print(out, "{} end\n", recording.frameCount);
}

}  // namespace Platform
