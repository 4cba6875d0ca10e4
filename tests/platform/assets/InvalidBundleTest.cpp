/*
 * Feeds the bundle loader damaged, inconsistent or hostile archives and checks that each is
 * refused with a message that tells why. Small helpers write zip archives without the packer and
 * patch header fields in the finished bytes. The tests separate two moments: defects in the
 * archive's structure or manifest fail the load itself, while a damaged entry fails when that
 * asset is read, leaving the others usable. Direct loads throw, whereas table lookups and
 * asynchronous loads log an error and give null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetDecoders.h"
#include "platform/assets/BundleFolder.h"
#include "platform/assets/ZipWriter.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// An archive of the given entries, written without the packer's checks.
Bytes Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter writer;
    for (const auto& [name, contents] : entries) {
        writer.Add(name, ToBytes(contents));
    }
    return writer.Finish();
}

// Describes a single asset and never writes a "type", so the kind "data" makes a manifest that has
// to be refused.
std::string Manifest(const std::string& path, std::size_t size, const std::string& kind = "binary",
                     bool sceneBundle = false) {
    nlohmann::json entry = {{"path", path}, {"kind", kind}, {"size", size}};
    nlohmann::json manifest = {{"name", "broken"}, {"sceneBundle", sceneBundle}};
    manifest["assets"] = nlohmann::json::array({entry});
    return manifest.dump();
}

// Takes the bytes by value, since loading consumes them; callers keep their archive and can ask
// again for the failure text. The marker returned on success matches none of the expected
// messages.
std::string LoadError(Bytes bytes) {
    try {
        AssetBundle::LoadFromMemory(std::move(bytes));
    } catch (const InvalidBundle& e) {
        return e.what();
    }
    return "(loaded)";
}

// Rewrites a four-byte field of the entry's local header and of its central directory record.
void PatchHeaders(Bytes& zip, const std::string& name, std::size_t localOffset,
                  std::size_t centralOffset,
                  const std::function<std::uint32_t(std::uint32_t)>& change) {
    // Zip stores the same facts twice, in a local header before the data and in the central
    // directory at the end, with fields at different offsets. Both copies are patched so that they
    // go on agreeing with each other and the lie shows up only against the data.
    struct Header {
        std::uint32_t signature;
        std::size_t fieldOffset;
        std::size_t nameLengthOffset;
        std::size_t nameOffset;
    };
    const Header headers[] = {{0x04034b50, localOffset, 26, 30},
                              {0x02014b50, centralOffset, 28, 46}};
    // Reads a little-endian number by starting at its last byte: 50 4b 03 04 becomes 0x04034b50.
    auto read = [&zip](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = value << 8 | zip[at + i];
        }
        return value;
    };
    int changed = 0;
    // Looks at every position because headers follow data of varying length. The last directory
    // record is still within the bound, as its name and the archive's end record come after its 46
    // fixed bytes.
    for (std::size_t at = 0; at + 46 < zip.size(); ++at) {
        for (const Header& header : headers) {
            // The signature is tested first, so the length and name are read only where a header
            // seems to begin. Comparing the length as well keeps a longer name with the same
            // beginning from matching.
            if (read(at, 4) != header.signature ||
                read(at + header.nameLengthOffset, 2) != name.size() ||
                std::memcmp(&zip[at + header.nameOffset], name.data(), name.size()) != 0) {
                continue;
            }
            const std::uint32_t value = change(read(at + header.fieldOffset, 4));
            for (int i = 0; i < 4; ++i) {
                // Puts the value back lowest byte first, the order in which it was read.
                zip[at + header.fieldOffset + i] = std::uint8_t(value >> (8 * i));
            }
            ++changed;
        }
    }
    // Fewer or more than two matches would mean that the test did not damage what it meant to. The
    // assertion ends this helper only; the calling test runs on with a recorded failure.
    ASSERT_EQ(changed, 2) << "both headers of " << name;
}

void BreakCrc(Bytes& zip, const std::string& name) {
    // The CRC field is at byte 14 of the local header and 16 of the directory record. Adding one
    // always gives a different value, even at the top, where it wraps to 0.
    PatchHeaders(zip, name, 14, 16, [](std::uint32_t crc) { return crc + 1; });
}

void SetSize(Bytes& zip, const std::string& name, std::uint32_t size) {
    // The uncompressed size is at bytes 22 and 24. The compressed size is not touched, so the
    // stored data can still be located.
    PatchHeaders(zip, name, 22, 24, [size](std::uint32_t) { return size; });
}

TEST(InvalidBundle, BytesThatAreNotABundle) {
    Testing::BundleFolder folder;
    folder.Add("World.bytes", "binary", std::string(4000, 'w'));
    const Bytes packed = Testing::ReadBytes(folder.Pack());
    Bytes noise(3000);
    // A constant seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::generate(noise.begin(), noise.end(), [&random] { return std::uint8_t(random()); });

    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Some bad paths, such as the absolute one or the one with a backslash, have no entry in the
    // archive, so the path must be judged before the entry is looked for. Others do have a
    // matching entry of the right size, which leaves the path as the one thing wrong. Empty input
    // is reported as lacking a manifest, not as a broken zip.
    const Case cases[] = {
        {"empty", {}, "the archive has no manifest.json"},
        {"random bytes", noise, "not a zip archive"},
        {"truncated", Bytes(packed.begin(), packed.begin() + packed.size() / 2),
         "not a zip archive, or a truncated one"},
        {"cut at the end", Bytes(packed.begin(), packed.end() - 1), "zip archive"},
        {"no manifest", Zip({{"assets/world.bytes", "w"}}), "the archive has no manifest.json"},
        {"manifest not JSON", Zip({{"manifest.json", "{\"name\": "}}), "not valid JSON"},
        {"manifest not an object", Zip({{"manifest.json", "[]"}}), "not a JSON object"},
        {"manifest without assets", Zip({{"manifest.json", R"({"name": "x"})"}}),
         "has no \"assets\""},
        {"parent folder", Zip({{"manifest.json", Manifest("../x", 1)}, {"../x", "x"}}),
         "\"../x\" leaves its folder"},
        {"inner parent folder",
         Zip({{"manifest.json", Manifest("assets/../../x", 1)}, {"assets/../../x", "x"}}),
         "leaves its folder"},
        {"absolute", Zip({{"manifest.json", Manifest("/etc/passwd", 1)}}),
         "\"/etc/passwd\" is absolute"},
        {"outside the root", Zip({{"manifest.json", Manifest("worlds/x", 1)}, {"worlds/x", "x"}}),
         "does not begin with \"assets/\""},
        {"backslash", Zip({{"manifest.json", Manifest("assets\\x", 1)}}), "backslash"},
        {"empty segment", Zip({{"manifest.json", Manifest("assets//x", 1)}}), "empty"},
        {"upper case", Zip({{"manifest.json", Manifest("assets/X", 1)}, {"assets/X", "x"}}),
         "not lower case"},
        {"entry missing", Zip({{"manifest.json", Manifest("assets/x", 1)}}),
         "lists \"assets/x\", which the archive does not hold"},
        {"size differs", Zip({{"manifest.json", Manifest("assets/x", 5)}, {"assets/x", "x"}}),
         "holds 1 bytes, the manifest says 5"},
        {"unknown kind",
         Zip({{"manifest.json", Manifest("assets/x", 1, "movie")}, {"assets/x", "x"}}),
         "unknown kind \"movie\""},
        {"data without type",
         Zip({{"manifest.json", Manifest("assets/x", 1, "data")}, {"assets/x", "x"}}),
         "needs a \"type\""},
        {"asset in a scene bundle",
         Zip({{"manifest.json", Manifest("assets/x", 1, "binary", true)}, {"assets/x", "x"}}),
         "not a scene, in a scene bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The archive is loaded a second time only if the check fails, to print the message.
        EXPECT_NE(LoadError(c.bytes).find(c.message), std::string::npos) << LoadError(c.bytes);
    }
}

TEST(InvalidBundle, TwoAssetsOfOneName) {
    // Written out by hand because Manifest describes one asset. Paths and sizes are right, two
    // bytes for each "{}", so the shared bare name "tree" is what remains to object to.
    const std::string manifest = R"({"name": "x", "assets": [
        {"path": "assets/a/tree.json", "kind": "template", "size": 2},
        {"path": "assets/b/tree.json", "kind": "template", "size": 2}]})";
    EXPECT_NE(LoadError(Zip({{"manifest.json", manifest},
                             {"assets/a/tree.json", "{}"},
                             {"assets/b/tree.json", "{}"}}))
                  .find("two assets are named \"tree\""),
              std::string::npos);
}

TEST(InvalidBundle, AFileThatIsMissingOrNotABundle) {
    Testing::BundleFolder folder;
    folder.Write("notes.txt", "hello");
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    // Three ways for a path to fail: nothing there, a file of another format, and a folder, which
    // exists but cannot be opened as a file.
    const Case cases[] = {{folder / "missing.bundle", "No such file"},
                          {folder.Dir() / "notes.txt", "not a zip archive"},
                          {folder.Dir(), "cannot open"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            AssetBundle::LoadFromFile(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const InvalidBundle& e) {
            // The path has to appear in the message, so that whoever reads it knows which file was
            // meant.
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InvalidBundle, ADamagedManifestFailsTheLoad) {
    Bytes zip = Zip({{"manifest.json", Manifest("assets/x", 1)}, {"assets/x", "x"}});
    // The manifest is read during the load, so its bad checksum shows up there and not at a later
    // asset request.
    BreakCrc(zip, "manifest.json");
    EXPECT_NE(LoadError(zip).find("CRC"), std::string::npos) << LoadError(zip);
}

// A bundle whose header checks pass but one of whose assets cannot be read or decoded.
class DamagedAsset : public testing::Test {
protected:
    DamagedAsset() {
        folder.Add("World.bytes", "binary", std::string(5000, 'w'));
        folder.Add("Tree.json", "template", R"({"name": "Tree"})");
        // Starts with the PNG signature, which is enough for the packer, and fails only when the
        // image is decoded.
        folder.Add("Broken.png", "texture", "\x89PNG\r\n\x1a\n and then nothing");
        // The packer demands a type but does not ask whether a decoder for it exists; that comes
        // out when the asset is loaded.
        folder.Add("Isle.json", "data", "{}", "Tests.Unregistered");
        // Kept as bytes so that a test can damage its own copy before it loads the bundle.
        bytes = Testing::ReadBytes(folder.Pack());
    }

    // A null result also counts as "(loaded)", since only a thrown InvalidBundle is turned into
    // text.
    std::string AssetError(const std::shared_ptr<AssetBundle>& bundle, const char* name) {
        try {
            bundle->LoadAsset<Asset>(name);
        } catch (const InvalidBundle& e) {
            return e.what();
        }
        return "(loaded)";
    }

    Testing::BundleFolder folder;
    Bytes bytes;
};

TEST_F(DamagedAsset, AnEntryWithABadCrcIsRefusedWhenRead) {
    BreakCrc(bytes, "assets/world.bytes");
    // Loading succeeds despite the wrong checksum, because the entry's data is not checked until
    // it is read.
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    const std::string error = AssetError(bundle, "World");
    EXPECT_NE(error.find("asset \"World\""), std::string::npos) << error;
    EXPECT_NE(error.find("CRC"), std::string::npos) << error;
    EXPECT_NE(bundle->LoadAsset<Template>("Tree"), nullptr) << "the other entries still load";

    LogCapture log;
    AssetTable table;
    bundle->Mount(table);
    // The same damage met through a table gives null and one logged error where the direct load
    // above throws.
    EXPECT_EQ(table.Find<Asset>("World"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "CRC"), 1);
    bundle->Unmount(table);
}

TEST(InvalidBundle, AnEntryWhoseSizeIsALieIsRefusedWhenRead) {
    struct Case {
        std::uint32_t size;
        const char* reason;
    };
    // The data is 5000 bytes long. A claim of four billion is turned down as not matching the
    // data, while the near misses of 4000 and 6000 are reported as damage.
    const Case cases[] = {{4000000000u, "its size does not match its data"},
                          {4000, "is damaged"},
                          {6000, "is damaged"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The manifest repeats the false size. Otherwise the load would already stop at the
        // difference between manifest and archive, and the read would never be tried.
        Bytes zip = Zip({{"manifest.json", Manifest("assets/world.bytes", c.size)},
                         {"assets/world.bytes", std::string(5000, 'w')}});
        SetSize(zip, "assets/world.bytes", c.size);
        auto bundle = AssetBundle::LoadFromMemory(zip);
        try {
            bundle->LoadAsset<Asset>("world");
            ADD_FAILURE() << "loaded";
        } catch (const InvalidBundle& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST_F(DamagedAsset, AnAssetThatDoesNotDecodeIsReportedByName) {
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"Broken", "asset \"Broken\" (assets/broken.png) does not decode"},
                          {"Isle", "no decoder is registered for type \"Tests.Unregistered\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = AssetError(bundle, c.name);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // "testbundle" is the default name of BundleFolder; the error has to name the bundle as
        // well as the asset.
        EXPECT_NE(error.find("bundle \"testbundle\""), std::string::npos) << error;
    }
}

TEST_F(DamagedAsset, AnAsyncLoadOfADamagedEntryEndsWithNull) {
    BreakCrc(bytes, "assets/world.bytes");
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    // In place before the request starts, so the error is counted whenever during the polling it
    // is logged.
    LogCapture log;
    auto request = bundle->LoadAssetAsync("World", typeid(Asset));
    // Waits about ten seconds at most; the assertion below then reports a request that never
    // finished.
    for (int frame = 0; frame < 10000 && !request->IsDone(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Asset(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "asset \"World\""), 1);
}

TEST(InvalidBundle, ADataRecordThatNamesItselfDoesNotLoop) {
    AssetDecoders::RegisterDataType(
        "Tests.SelfRecord", [](std::string name, std::string_view, const AssetTable& assets) {
            // Asks for the asset that is being decoded at this moment. Without a guard the lookup
            // would start decoding it again, and so on without end.
            assets.Find(name, typeid(Asset));
            return std::make_shared<Template>(std::move(name), nlohmann::json::object());
        });
    Testing::BundleFolder folder;
    folder.Add("Loop.json", "data", "{}", "Tests.SelfRecord");
    auto bundle = AssetBundle::LoadFromFile(folder.Pack());
    LogCapture log;
    // The inner lookup fails with a logged error, yet the outer decoding carries on and delivers
    // its object.
    EXPECT_NE(bundle->LoadAsset<Asset>("Loop"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "refers to itself"), 1);
    // The registry is reached through static calls and outlives this test, so the entry is taken
    // out again. The checks above do not return early, so this line is reached even when one of
    // them fails.
    AssetDecoders::UnregisterDataType("Tests.SelfRecord");
}

}  // namespace
}  // namespace Platform
