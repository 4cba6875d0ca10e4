/*
 * Runs the program's bundle commands and checks their exit status and printed text. The fixture
 * prepares a small folder of assets; its tests pack that folder, list the packed file again,
 * compare packs made under different time zones and walk through a table of failures. The last
 * test needs no fixture: it lists the built embedded bundle and looks up in it what the catalogue
 * and the world data files name. Asset paths come out of a bundle in lower case, so the helpers
 * bring both sides to bare lower-case names first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/BuiltContent.h"
#include "platform/assets/BundleFolder.h"
#include "support/ContentFile.h"
#include "support/RunTarrowind.h"

namespace {

using Testing::BundleFolder;
using Testing::LineCount;
using Testing::RunTarrowind;

class BundleCommandTest : public testing::Test {
protected:
    // The listing test counts on these contents: the JSON text is 14 bytes long and the binary
    // asset 300. Changing either one changes the sizes expected there.
    BundleCommandTest() : folder("voxelplayerworldembedded_v1") {
        folder.Add("worlds/isle/IsleWorldData.json", "data", R"({"id": "isle"})",
                   "VoxelEngine.WorldData");
        folder.Add("worlds/isle/IsleWorld.bytes", "binary", std::string(300, 'b'));
        folder.WriteDescription();
    }

    // Gives each run a data folder inside the fixture's own folder, so that no run touches the
    // user's. The environment text is handed on for tests that vary it, such as the time zones.
    Testing::CommandResult Bundle(const std::string& arguments,
                                  const std::string& environment = "") {
        return RunTarrowind("--data-dir " + (folder / "home").string() + " bundle " + arguments,
                            environment);
    }
    std::string Out(const std::string& name = "out.bundle") const {
        return (folder / name).string();
    }

    BundleFolder folder;
};

TEST_F(BundleCommandTest, PackThenListShowsTheNameAndEveryAsset) {
    const Testing::CommandResult pack = Bundle("pack " + folder.Dir().string() + " --out " + Out());
    // Asserted rather than expected, because file_size below throws when the pack failed and left
    // no file.
    ASSERT_EQ(pack.status, 0) << pack.output;
    EXPECT_EQ(pack.output, Out() + ": bundle \"voxelplayerworldembedded_v1\", 2 assets, " +
                               std::to_string(std::filesystem::file_size(Out())) + " bytes\n");

    const Testing::CommandResult list = Bundle("list " + Out());
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(list.output,
              "voxelplayerworldembedded_v1\n"
              "assets/worlds/isle/isleworlddata.json\tdata\t14\n"
              "assets/worlds/isle/isleworld.bytes\tbinary\t300\n");
}

TEST_F(BundleCommandTest, ListsTheScenesOfASceneBundle) {
    BundleFolder scenes("worldscenes", true);
    scenes.Add("scenes/TarrowindPlayer.json", "scene", R"({"objects": []})");
    scenes.WriteDescription();
    ASSERT_EQ(Bundle("pack " + scenes.Dir().string() + " --out " + Out("scenes.bundle")).status, 0);
    EXPECT_EQ(Bundle("list " + Out("scenes.bundle")).output,
              "worldscenes\nassets/scenes/tarrowindplayer.json\tscene\t15\n");
}

// Zip entries carry a local date and time without a zone, so a packer that stored the clock's or a
// file's local time would give different bytes from one zone to the next.
TEST_F(BundleCommandTest, PacksTheSameBytesInEveryTimeZone) {
    for (const char* zone : {"TZ=UTC0", "TZ=JST-9", "TZ=PST8PDT"}) {
        SCOPED_TRACE(zone);
        // zone + 3 skips "TZ=", so "TZ=JST-9" packs to a file named "JST-9". UTC0 has to stay
        // first in the list: its file is what the later packs are compared with.
        const Testing::CommandResult pack =
            Bundle("pack " + folder.Dir().string() + " --out " + Out(zone + 3), zone);
        ASSERT_EQ(pack.status, 0) << pack.output;
        EXPECT_EQ(Testing::ReadBytes(Out(zone + 3)), Testing::ReadBytes(Out("UTC0")));
    }
}

TEST_F(BundleCommandTest, FailuresAreOneLineWithTheirExitStatus) {
    // Starts with the two letters that open a zip file, so the refusal has to rest on more than
    // those.
    folder.Write("broken.bundle", "PK not really");
    BundleFolder bad;
    // GIF data under a .png name: the expected message shows that packing looks at the contents,
    // not the extension.
    bad.Add("Icon.png", "texture", "GIF89a");
    bad.WriteDescription();
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 2 stands for a command line that cannot be understood, status 1 for a well-formed
    // command that failed while running.
    const std::vector<Case> cases = {
        {"", 2, "A subcommand is required"},
        {"pack " + folder.Dir().string(), 2, "--out is required"},
        {"list", 2, "FILE is required"},
        {"unpack x", 2, "A subcommand is required"},
        {"list " + Out("missing.bundle"), 1,
         "tarrowind bundle list: cannot load bundle " + Out("missing.bundle")},
        {"list " + (folder.Dir() / "broken.bundle").string(), 1, "not a zip archive"},
        {"pack " + bad.Dir().string() + " --out " + Out(), 1,
         "tarrowind bundle pack: " + (bad.Dir() / "Icon.png").string() +
             ": a texture must be a PNG file"},
        {"pack " + (folder / "nowhere").string() + " --out " + Out(), 1, "bundle.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = Bundle(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_EQ(LineCount(result.output), 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    // Two of the cases name this path as their --out, so its absence shows that a failed pack
    // leaves no output behind.
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

// The bare, lower-case file names of the assets a listing names.
std::set<std::string> ListedNames(const std::string& listing) {
    // "assets/worlds/isle/isleworld.bytes", a tab and the rest gives "isleworld". The first line,
    // the bundle's own name, has no tab, slash or dot: find then yields npos, npos + 1 wraps to 0,
    // and the whole line goes into the set as well.
    std::set<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const std::string path = line.substr(0, line.find('\t'));
        const std::string file = path.substr(path.rfind('/') + 1);
        names.insert(file.substr(0, file.rfind('.')));
    }
    return names;
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

nlohmann::json ReadContent(const std::string& path) {
    return nlohmann::json::parse(Testing::ReadContentFile(path));
}

TEST(BuiltinBundleListTest, ListsEveryCatalogueWorldWithTheAssetsItsDataNames) {
    const Testing::CommandResult list = RunTarrowind(
        "bundle list " + Testing::EmbeddedBundleFile("voxelplayerworldembedded_v1").string());
    ASSERT_EQ(list.status, 0) << list.output;
    const std::set<std::string> listed = ListedNames(list.output);
    const nlohmann::json catalogue = ReadContent("catalogue/WorldSelectionList.json");
    // Without this count an empty list would skip the loop and pass. It has to change along with
    // the number of worlds in the catalogue.
    ASSERT_EQ(catalogue["_configs"].size(), 6u);
    for (const nlohmann::json& config : catalogue["_configs"]) {
        const std::string world = config["_worldData"]["_info"]["_assetName"];
        SCOPED_TRACE(world);
        EXPECT_TRUE(listed.contains(Lower(config["_iconTextureAsset"]["_info"]["_assetName"])));
        ASSERT_TRUE(listed.contains(Lower(world)));
        // Drops the 9 letters of the suffix: "IsleWorldData" has 13, which leaves "Isle" and the
        // folder "isle". World names therefore have to end in "WorldData".
        const std::string folder = Lower(world.substr(0, world.size() - 9));  // "WorldData"
        const nlohmann::json data = ReadContent("worlds/" + folder + "/" + world + ".json");
        for (const auto& [field, value] : data.items()) {
            // Picks asset references by the ending of their field name. Empty strings and values
            // that are not strings name no asset and are passed over.
            if (field.ends_with("Asset") && value.is_string() && value != "") {
                EXPECT_TRUE(listed.contains(Lower(value))) << field << " " << value;
            }
        }
    }
}

}  // namespace
