#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/TempFolder.h"

namespace Platform::Testing {

// A folder of fake programs that is the whole PATH while this lives. Each fake program writes
// its arguments, one a line, to "<name>.calls" beside it, then runs the given shell lines.
class FakePrograms {
public:
    FakePrograms() {
        if (const char* path = ::getenv("PATH")) {
            _savedPath = path;
        }
        ::setenv("PATH", _folder.Path().c_str(), 1);
    }
    ~FakePrograms() { ::setenv("PATH", _savedPath.c_str(), 1); }
    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    void Add(const std::string& name, const std::string& lines = "exit 0",
             const std::string& interpreter = "/bin/sh") {
        const std::filesystem::path program = _folder / name;
        std::ofstream(program) << "#!" << interpreter << "\n"
                               << "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done"
                               << " >> \"${0%/*}/" << name << ".calls\"\n"
                               << lines << "\n";
        ::chmod(program.c_str(), 0755);
    }

    // The arguments of every call so far, in order.
    std::vector<std::string> Calls(const std::string& name) const {
        std::ifstream file(_folder / (name + ".calls"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    TempFolder _folder;
    std::string _savedPath;
};

}  // namespace Platform::Testing
