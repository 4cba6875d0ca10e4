/*
 * Tests the bundle packer from both sides: what it writes for a good folder, and how it refuses a
 * bad one. Good bundles are opened as plain zip archives or compared byte by byte, without going
 * through the bundle loader. For bad folders a table of cases each prepares one defect, and the
 * test checks the message of the error as well as that an existing output file keeps its content.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFolder.h"
#include "platform/assets/BundlePacker.h"
#include "platform/assets/ZipArchive.h"
#include "platform/io/Png.h"

namespace Platform {
namespace {

using Testing::BundleFolder;
using Testing::ReadBytes;
namespace fs = std::filesystem;

// Gives the text of the packer's error. On success it returns a marker that contains none of the
// expected messages, so a folder packed by mistake fails the search. Exceptions of another type
// pass through to the test framework.
std::string PackError(BundleFolder& folder, const fs::path& out) {
    try {
        folder.Pack(out);
    } catch (const BundlePackError& e) {
        return e.what();
    }
    return "(packed)";
}

TEST(BundlePacker, WritesTheManifestAndEachFileUnderItsLowerCasePath) {
    BundleFolder folder("voxelplayerworldembedded_v1");
    folder.Add("worlds/isle/IsleWorldData.json", "data", R"({"id": "isle"})",
               "VoxelEngine.WorldData");
    folder.Add("worlds/isle/IsleWorld.bytes", "binary", std::string("\0\1\2", 3));
    const std::unique_ptr<ZipArchive> archive = ZipArchive::OpenFile(folder.Pack());

    const std::vector<std::uint8_t> text = archive->Read("manifest.json", 1 << 20);
    const nlohmann::json manifest = nlohmann::json::parse(text);
    // Comparing parsed JSON ignores spacing and the order of keys, but not the order of the
    // assets. Paths are in lower case while "assetName" keeps the source spelling, the binary
    // entry has no "type" at all, and 14 is the length of {"id": "isle"}.
    EXPECT_EQ(manifest, nlohmann::json::parse(R"({
        "name": "voxelplayerworldembedded_v1", "sceneBundle": false, "assets": [
          {"path": "assets/worlds/isle/isleworlddata.json", "assetName": "IsleWorldData",
           "kind": "data", "type": "VoxelEngine.WorldData", "size": 14},
          {"path": "assets/worlds/isle/isleworld.bytes", "assetName": "IsleWorld",
           "kind": "binary", "size": 3}]})"));
    EXPECT_EQ(archive->Read("assets/worlds/isle/isleworld.bytes", 3),
              (std::vector<std::uint8_t>{0, 1, 2}));
}

TEST(BundlePacker, TheSameInputsGiveTheSameBytes) {
    BundleFolder folder;
    folder.Add("Tree.json", "template", R"({"name": "Tree"})");
    folder.Add("Icon.png", "texture", WritePng(Image{1, 1, {1, 2, 3, 4}}));
    const std::vector<std::uint8_t> first = ReadBytes(folder.Pack(folder / "first.bundle"));
    // Moves the file's time back by 50 hours between the two packs, so a time stamp taken from the
    // source file into the archive would make the bytes differ.
    fs::last_write_time(folder.Dir() / "Tree.json",
                        fs::last_write_time(folder.Dir() / "Tree.json") - std::chrono::hours(50));
    const std::vector<std::uint8_t> second = ReadBytes(folder.Pack(folder / "second.bundle"));
    EXPECT_EQ(first, second);
    // No temporary file may stay beside the finished bundle.
    EXPECT_FALSE(fs::exists(folder / "second.bundle.tmp"));
}

TEST(BundlePacker, RefusesAFolderItCannotPackAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(BundleFolder&)> setUp;
        const char* message;
    };
    // Cases that use List name a file without creating it, while Add also writes it, so the packer
    // gets past the check for existence and on to the content. Each message is a fragment that
    // must occur somewhere in the error.
    const Case cases[] = {
        {"absolute file", [](BundleFolder& f) { f.List("/etc/passwd", "binary"); },
         "relative to the bundle folder"},
        {"parent folder", [](BundleFolder& f) { f.List("../secret.json", "data", "T"); },
         "leaves its folder"},
        {"inner parent folder", [](BundleFolder& f) { f.List("a/../../secret.bin", "binary"); },
         "leaves its folder"},
        {"backslash", [](BundleFolder& f) { f.Add("a\\b.bin", "binary", "x"); }, "backslash"},
        {"missing file", [](BundleFolder& f) { f.List("Missing.bin", "binary"); },
         "Missing.bin: no such file"},
        {"a folder",
         [](BundleFolder& f) { f.Add("sub/x.bin", "binary", "x"), f.List("sub", "binary"); },
         "sub: no such file"},
        {"bad JSON", [](BundleFolder& f) { f.Add("Isle.json", "data", "{\"id\":", "T"); },
         "Isle.json: not valid JSON"},
        {"template not an object", [](BundleFolder& f) { f.Add("Tree.json", "template", "[1]"); },
         "must be a JSON object"},
        {"scene without objects",
         [](BundleFolder& f) {
             // Without this flag the scene would be refused for being in an asset bundle, and the
             // missing "objects" list would not be what is tested.
             f.Description()["sceneBundle"] = true;
             f.Add("Start.json", "scene", "{}");
         },
         "\"objects\" list"},
        {"texture not PNG", [](BundleFolder& f) { f.Add("Icon.png", "texture", "GIF89a"); },
         "Icon.png: a texture must be a PNG file"},
        {"audio not WAV or OGG", [](BundleFolder& f) { f.Add("Hit.mp3", "audio", "ID3"); },
         "an audio clip must be a WAV or OGG file"},
        {"data without type", [](BundleFolder& f) { f.Add("Isle.json", "data", "{}"); },
         "needs a \"type\""},
        {"unknown kind", [](BundleFolder& f) { f.Add("Isle.mov", "movie", "x"); },
         "unknown kind \"movie\""},
        {"two bare names",
         [](BundleFolder& f) {
             // Bare names are compared without folder, extension or case, so Tree.json and
             // tree.bin both become "tree" although their paths and kinds differ.
             f.Add("a/Tree.json", "template", "{}");
             f.Add("b/tree.bin", "binary", "x");
         },
         "two assets are named \"tree\": assets/a/tree.json and assets/b/tree.bin"},
        {"scene in an asset bundle",
         [](BundleFolder& f) { f.Add("Start.json", "scene", R"({"objects": []})"); },
         "is a scene, in an asset bundle"},
        {"no name", [](BundleFolder& f) { f.Description().erase("name"); }, "needs a \"name\""},
        {"assets not a list", [](BundleFolder& f) { f.Description()["assets"] = 3; },
         "\"assets\" must be a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's files and description out of the next.
        BundleFolder folder;
        c.setUp(folder);
        // Stands for an earlier bundle at the output path; a refused pack has to leave these six
        // bytes alone.
        std::ofstream(folder / "out.bundle") << "before";
        const std::string error = PackError(folder, folder / "out.bundle");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(folder / "out.bundle"),
                  (std::vector<std::uint8_t>{'b', 'e', 'f', 'o', 'r', 'e'}));
    }
}

TEST(BundlePacker, AFolderWithoutDescription) {
    BundleFolder folder;
    try {
        // Calls the packer directly, because folder.Pack would first write the very "bundle.json"
        // whose absence is tested.
        PackBundle(folder.Dir(), folder / "out.bundle");
        ADD_FAILURE() << "packed";
    } catch (const BundlePackError& e) {
        EXPECT_NE(std::string(e.what()).find("bundle.json"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder / "out.bundle"));
}

}  // namespace
}  // namespace Platform
