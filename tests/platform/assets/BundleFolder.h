/*
 * Builds the input for bundle tests: source files and their description go into a temporary
 * folder, and the packer turns them into a bundle file. Adding a file writes it and records it in
 * a JSON description held in memory, which reaches the disk when the folder is packed. Listing and
 * writing are also available separately, so a test can describe a folder that does not match its
 * files.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/BundlePacker.h"
#include "platform/io/TempFolder.h"

namespace Testing {

// A bundle source folder written by a test: its files and the "bundle.json" that lists them.
class BundleFolder {
public:
    explicit BundleFolder(std::string name = "testbundle", bool sceneBundle = false)
        : _description({{"name", std::move(name)},
                        {"sceneBundle", sceneBundle},
                        {"assets", nlohmann::json::array()}}) {}

    // Writes the file and lists it.
    void Add(const std::string& file, const std::string& kind, const std::string& contents,
             const std::string& type = "") {
        Write(file, contents);
        List(file, kind, type);
    }
    // Takes no type, so the entry is listed without one; the bytes pass through a string
    // unchanged, zeros included.
    void Add(const std::string& file, const std::string& kind,
             const std::vector<std::uint8_t>& contents) {
        Add(file, kind, std::string(contents.begin(), contents.end()));
    }
    // Lists a file without writing it.
    void List(const std::string& file, const std::string& kind, const std::string& type = "") {
        nlohmann::json item = {{"file", file}, {"kind", kind}};
        // The key is left out rather than written empty, which lets tests produce a record that
        // lacks its type.
        if (!type.empty()) {
            item["type"] = type;
        }
        _description["assets"].push_back(std::move(item));
    }
    void Write(const std::string& file, const std::string& contents) {
        const std::filesystem::path path = Dir() / file;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends and other bytes as given on every platform.
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Changes made through this reference take effect at the next Pack or WriteDescription.
    nlohmann::json& Description() { return _description; }

    // Packs the folder into `out` (default: "out.bundle" beside the sources) and returns it.
    std::filesystem::path Pack(std::filesystem::path out = {}) {
        if (out.empty()) {
            out = _folder / "out.bundle";
        }
        // Written anew on each call, so files added after one Pack are part of the next.
        WriteDescription();
        Platform::PackBundle(Dir(), out);
        return out;
    }
    void WriteDescription() { Write("bundle.json", _description.dump(2)); }

    std::filesystem::path Dir() const { return _folder / "src"; }
    // Relative to the temporary folder, not to Dir(), so outputs stay apart from the sources.
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return _folder / relative;
    }

private:
    Platform::TempFolder _folder;
    nlohmann::json _description;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace Testing
