/*
 * Packs small folders of assets into bundle files, loads them back and checks lookup by name,
 * decoding by kind, caching, mounting into an AssetTable, unloading and asynchronous loads. The
 * fixture builds a fresh bundle of eight assets for each of its tests, while the scene and memory
 * tests pack their own. The test record looks up its palette in the table handed to its decoder,
 * which shows whether a reference was resolved inside the bundle or through the table it is
 * mounted in. Many checks compare shared pointers, so they ask for the very same object and not
 * merely an equal one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetDecoders.h"
#include "platform/assets/AudioClipData.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/assets/BundleFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/io/Png.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

using Testing::BundleFolder;

// A data record that names another asset, which it looks up while it is decoded.
class TestRecord : public Asset {
public:
    TestRecord(std::string name, nlohmann::json json, std::shared_ptr<Asset> palette)
        : Asset(std::move(name)), json(std::move(json)), palette(std::move(palette)) {}
    nlohmann::json json;
    // Null when the JSON has no "palette" key or when the lookup finds nothing under that name.
    std::shared_ptr<Asset> palette;
};

// Ties the packed entries to their decoder: the folder stores this string as the entry's type and
// the registration uses it as its key, so both must use the same one.
constexpr const char* RecordType = "Tests.TestRecord";

void RegisterTestRecord() {
    AssetDecoders::RegisterDataType(RecordType, [](std::string name, std::string_view text,
                                                   const AssetTable& assets) {
        nlohmann::json json = nlohmann::json::parse(text);
        std::shared_ptr<Asset> palette;
        if (json.contains("palette")) {
            // Asking for typeid(Asset) accepts a palette of any kind, so the name alone decides
            // what is found.
            palette = assets.Find(json["palette"].get<std::string>(), typeid(Asset));
        }
        // The JSON may be moved away only now, since the palette lookup above still reads it.
        return std::make_shared<TestRecord>(std::move(name), std::move(json), std::move(palette));
    });
}

std::vector<std::uint8_t> TwoPixelPng() {
    // Four bytes a pixel: an opaque red one, then a blue one with alpha 128, the value the texture
    // check reads back at (1, 0).
    return WritePng(Image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}});
}

std::vector<std::uint8_t> WavBytes() {
    // The length is passed because the text holds zero bytes, at which a plain C string would end.
    // It counts 4 for RIFF, 4 for the size, 4 for WAVE and 4 for "fmt ", 16 in all. No samples
    // follow, as the tests look only at the format and the byte count.
    const std::string header("RIFF\x24\0\0\0WAVEfmt ", 16);
    return std::vector<std::uint8_t>(header.begin(), header.end());
}

// One bundle with an asset of every kind, packed from a folder of its own.
class AssetBundleTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the record type is known by the time a test
    // loads a data asset.
    static void SetUpTestSuite() { RegisterTestRecord(); }

    // The order of these calls is the order in which the bundle lists its entries, and the listing
    // test relies on it, also by index. Pack() leaves the file at out.bundle in the folder, which
    // some tests open again for a bundle of their own.
    AssetBundleTest() : folder("voxelplayerworldembedded_v1") {
        folder.Add("worlds/isle/IsleWorldData.json", "data",
                   R"({"id": "isle", "palette": "IslePalette"})", RecordType);
        // The id "palette" differs from the file name on purpose of the lookup: a reference such
        // as "IslePalette" goes by the file's name without its extension, not by what the JSON
        // says.
        folder.Add("worlds/isle/IslePalette.json", "data", R"({"id": "palette"})", RecordType);
        // The explicit length of 3 keeps the zero byte and the one after it.
        folder.Add("worlds/isle/IsleWorld.bytes", "binary", std::string("\x01\x00\xff", 3));
        folder.Add("icons/IsleIcon.png", "texture", TwoPixelPng());
        folder.Add("materials/Water.json", "material",
                   R"({"shader": "Water", "floats": [{"name": "_Wave", "value": 0.5}],
                       "keywords": ["FOG"]})");
        folder.Add("templates/Tree.json", "template", R"({"name": "Tree", "tag": "Tree"})");
        folder.Add("templates/Grove.json", "template",
                   R"({"name": "Grove", "children": [{"template": "Tree"}]})");
        folder.Add("sounds/Splash.wav", "audio", WavBytes());
        bundle = AssetBundle::LoadFromFile(folder.Pack());
    }

    // Declared before the bundle, so it exists when the constructor fills it and is destroyed
    // after the bundle.
    BundleFolder folder;
    std::shared_ptr<AssetBundle> bundle;
};

TEST_F(AssetBundleTest, ListsItsAssetsByLowerCasePath) {
    EXPECT_EQ(bundle->Name(), "voxelplayerworldembedded_v1");
    EXPECT_FALSE(bundle->IsStreamedSceneAssetBundle());
    EXPECT_TRUE(bundle->GetAllScenePaths().empty());
    // Each path is the one given to Add, in lower case and with "assets/" in front. The list keeps
    // the packing order and is not sorted: worlds come before icons.
    const std::vector<std::string> expected = {
        "assets/worlds/isle/isleworlddata.json", "assets/worlds/isle/islepalette.json",
        "assets/worlds/isle/isleworld.bytes",    "assets/icons/isleicon.png",
        "assets/materials/water.json",           "assets/templates/tree.json",
        "assets/templates/grove.json",           "assets/sounds/splash.wav"};
    EXPECT_EQ(bundle->GetAllAssetNames(), expected);
    // Entry 2 is IsleWorld.bytes with its three bytes; entry 0 carries the record type it was
    // added with.
    EXPECT_EQ(bundle->Entries()[2].size, 3u);
    EXPECT_EQ(bundle->Entries()[0].type, RecordType);
}

TEST_F(AssetBundleTest, FindsAnAssetByItsPathOrBareNameInAnyCase) {
    struct Case {
        const char* name;
        bool found;
    };
    // A name matches either the whole path including "assets/" and the extension, or the bare file
    // name without an extension. Anything between the two, such as a bare name with its extension
    // or a path without its "assets/" prefix, finds nothing, and neither do a folder's name or an
    // empty string.
    const Case cases[] = {
        {"assets/worlds/isle/isleworlddata.json", true},
        {"Assets/Worlds/Isle/IsleWorldData.json", true},
        {"IsleWorldData", true},
        {"isleworlddata", true},
        {"ISLEWORLDDATA", true},
        {"IsleWorldData.json", false},
        {"worlds/isle/isleworlddata.json", false},
        {"isle", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bundle->Contains(c.name), c.found);
        EXPECT_EQ(bundle->LoadAsset<Asset>(c.name) != nullptr, c.found);
    }
}

TEST_F(AssetBundleTest, DecodesEachKindUnderTheFilesOwnName) {
    struct Case {
        const char* name;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& kind;
        std::function<void(const Asset&)> check;
    };
    const Case cases[] = {
        {"isleworld", typeid(BinaryAsset),
         [](const Asset& asset) {
             const auto bytes = static_cast<const BinaryAsset&>(asset).Bytes();
             EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                       (std::vector<std::uint8_t>{1, 0, 255}));
         }},
        {"isleicon", typeid(Texture),
         [](const Asset& asset) {
             const auto& texture = static_cast<const Texture&>(asset);
             EXPECT_EQ(texture.Width(), 2);
             EXPECT_EQ(texture.Height(), 1);
             EXPECT_EQ(texture.GetPixel(1, 0).a, 128);
         }},
        {"water", typeid(Material),
         [](const Asset& asset) {
             const auto& material = static_cast<const Material&>(asset);
             EXPECT_EQ(material.ShaderName(), "Water");
             EXPECT_FLOAT_EQ(material.GetFloat("_Wave"), 0.5f);
             EXPECT_TRUE(material.IsKeywordEnabled("FOG"));
         }},
        {"tree", typeid(Template),
         [](const Asset& asset) {
             EXPECT_EQ(static_cast<const Template&>(asset).Root()["tag"], "Tree");
         }},
        {"isleworlddata", typeid(TestRecord),
         [](const Asset& asset) {
             EXPECT_EQ(static_cast<const TestRecord&>(asset).json["id"], "isle");
         }},
        {"splash", typeid(AudioClipData),
         [](const Asset& asset) {
             EXPECT_EQ(static_cast<const AudioClipData&>(asset).FileFormat(),
                       AudioClipData::Format::Wav);
         }},
    };
    // Holds one entry per case in the same order, since names[i] is compared with the asset of
    // cases[i]. The lookups use lower case, so "isleworld" has to yield an asset that calls itself
    // "IsleWorld".
    const char* names[] = {"IsleWorld", "IsleIcon", "Water", "Tree", "IsleWorldData", "Splash"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::shared_ptr<Asset> asset = bundle->LoadAsset(c.name, c.kind);
        ASSERT_NE(asset, nullptr);
        // Dereferencing gives the object's dynamic type, so this asks for exactly the listed
        // class.
        EXPECT_EQ(typeid(*asset), c.kind);
        EXPECT_EQ(asset->Name(), names[i]) << "the source file's case";
        c.check(*asset);
        // Equal pointers mean the second load returned the object of the first one; a fresh decode
        // would have another address. The same holds when it is asked for as a plain Asset.
        EXPECT_EQ(bundle->LoadAsset(c.name, c.kind), asset) << "decoded once";
        EXPECT_EQ(bundle->LoadAsset<Asset>(c.name), asset);
    }
}

TEST_F(AssetBundleTest, AnotherKindGivesNull) {
    // The wrong kind has to be asked for first: only then does the later load of Tree as a
    // Template show that the failed attempt did not spoil the entry.
    EXPECT_EQ(bundle->LoadAsset<Texture>("Tree"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<Template>("IsleWorldData"), nullptr);
    EXPECT_NE(bundle->LoadAsset<Template>("Tree"), nullptr) << "the miss cached nothing wrong";
    EXPECT_EQ(bundle->LoadAsset<BinaryAsset>("Missing"), nullptr);
}

TEST_F(AssetBundleTest, ARecordResolvesItsReferencesInTheBundleWhenNotMounted) {
    auto record = bundle->LoadAsset<TestRecord>("IsleWorldData");
    ASSERT_NE(record, nullptr);
    // With no table mounted, the lookup made while decoding the record is answered by the bundle
    // itself, and a direct load then returns that same palette object.
    EXPECT_EQ(record->palette, bundle->LoadAsset<Asset>("IslePalette"));
}

TEST_F(AssetBundleTest, AMountedBundleServesTheTableAndResolvesThroughIt) {
    Engine engine;
    auto outside = std::make_shared<TestRecord>("OutsidePalette", nlohmann::json(), nullptr);
    engine.Assets().Add(outside);
    const int id = bundle->Mount(engine.Assets());
    // Mounting again in the same table returns the first id.
    EXPECT_EQ(bundle->Mount(engine.Assets()), id) << "mounted once";

    auto tree = engine.Assets().Find<Template>("tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, bundle->LoadAsset<Template>("Tree")) << "one object per name";
    EXPECT_EQ(engine.Assets().Find<Texture>("tree"), nullptr);
    EXPECT_NE(engine.Assets().Find<Material>("Water"), nullptr);

    // Grove holds only a reference to Tree, so instantiating it makes the engine look up the
    // nested template by name, which the mounted bundle has to answer.
    SceneObject& grove = engine.Instantiate(*engine.Assets().Get<Template>("Grove"));
    ASSERT_EQ(grove.GetTransform().ChildCount(), 1);
    EXPECT_NE(engine.FindWithTag("Tree"), nullptr) << "the nested template came from the bundle";

    bundle->Unmount(engine.Assets());
    // Tree was decoded earlier and the bundle still exists, yet the table stops serving it once
    // unmounted. An asset added to the table directly is not affected.
    EXPECT_EQ(engine.Assets().Find<Template>("Tree"), nullptr);
    EXPECT_EQ(engine.Assets().Find<Asset>("OutsidePalette"), outside);
}

TEST_F(AssetBundleTest, RecordsDecodedAfterMountingSeeTheTablesAssets) {
    folder.Add("worlds/Dune.json", "data", R"({"palette": "OutsidePalette"})", RecordType);
    // Packs the folder again, now with Dune, under another file name so that the fixture's
    // out.bundle is left alone.
    auto other = AssetBundle::LoadFromFile(folder.Pack(folder / "other.bundle"));
    AssetTable table;
    auto outside = std::make_shared<TestRecord>("OutsidePalette", nlohmann::json(), nullptr);
    table.Add(outside);
    // The mount has to come before the first load of Dune, because the palette is looked up during
    // decoding and the decoded record is then kept. OutsidePalette is not in the bundle, so only
    // the table can supply it.
    other->Mount(table);
    EXPECT_EQ(other->LoadAsset<TestRecord>("Dune")->palette, outside);
    EXPECT_EQ(table.Find<TestRecord>("Dune"), other->LoadAsset<TestRecord>("Dune"));
    other->Unmount(table);
}

TEST_F(AssetBundleTest, UnloadKeepsOrDropsTheDecodedAssets) {
    for (bool dropAll : {false, true}) {
        SCOPED_TRACE(dropAll ? "Unload(true)" : "Unload(false)");
        auto loaded = AssetBundle::LoadFromFile(folder / "out.bundle");
        AssetTable table;
        loaded->Mount(table);
        // Tree is decoded before the unload and Water is not. After Unload(false) the table still
        // finds Tree but not Water; after Unload(true) it finds neither. The bundle itself gives
        // null for both either way, and this pointer keeps its object alive in both rounds.
        std::shared_ptr<Template> tree = loaded->LoadAsset<Template>("Tree");
        ASSERT_NE(tree, nullptr);

        loaded->Unload(dropAll);
        EXPECT_TRUE(loaded->IsUnloaded());
        EXPECT_FALSE(loaded->Contains("Tree"));
        EXPECT_EQ(loaded->LoadAsset<Template>("Tree"), nullptr);
        EXPECT_EQ(loaded->LoadAsset<Material>("Water"), nullptr);
        EXPECT_EQ(table.Find<Template>("Tree"), dropAll ? nullptr : tree);
        EXPECT_EQ(table.Find<Material>("Water"), nullptr) << "never decoded, now unreadable";
        EXPECT_TRUE(loaded->LoadAssetAsync("Water", typeid(Material))->IsDone());
        EXPECT_EQ(tree->Root()["name"], "Tree") << "holders keep their objects";
        loaded->Unmount(table);
    }
}

TEST_F(AssetBundleTest, ATableOutlivesItsBundle) {
    AssetTable table;
    auto loaded = AssetBundle::LoadFromFile(folder / "out.bundle");
    loaded->Mount(table);
    // Drops the only owner while the table still has the bundle mounted; the lookup that follows
    // must come back null without reaching the destroyed bundle.
    loaded.reset();
    EXPECT_EQ(table.Find<Template>("Tree"), nullptr);
}

// Polls as a frame loop would, for at most about ten seconds.
template <class Request>
std::vector<float> PollUntilDone(Request& request) {
    std::vector<float> progress;
    for (int frame = 0; frame < 10000 && !request.IsDone(); ++frame) {
        progress.push_back(request.Progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Added after the loop, so the result holds at least one value even for a request that was
    // done at once, and callers may use front() and back(). After a timeout it returns just the
    // same, so callers check IsDone() themselves.
    progress.push_back(request.Progress());
    return progress;
}

TEST_F(AssetBundleTest, AnAsyncLoadPolledToCompletionGivesTheSameObject) {
    std::shared_ptr<AssetBundleRequest> request =
        bundle->LoadAssetAsync("IsleIcon", typeid(Texture));
    const std::vector<float> progress = PollUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    std::shared_ptr<Texture> texture = request->Asset<Texture>();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "IsleIcon");
    EXPECT_EQ(bundle->LoadAsset<Texture>("IsleIcon"), texture);
    // Asset() is read straight from the new request with no poll between, and the other letter
    // case still leads to the cached texture.
    EXPECT_EQ(bundle->LoadAssetAsync("isleicon", typeid(Texture))->Asset(), texture)
        << "a decoded asset is there at once";
}

TEST_F(AssetBundleTest, InLockstepAnAsyncLoadIsDoneAtItsFirstPoll) {
    Lockstep::SetEnabled(true);
    std::shared_ptr<AssetBundleRequest> request =
        bundle->LoadAssetAsync("IsleIcon", typeid(Texture));
    // Switched off before the checks, so a failing one cannot leave lockstep on for later tests.
    // The mode in force when the load was started is thus what makes the request done.
    Lockstep::SetEnabled(false);
    EXPECT_TRUE(request->IsDone());
    ASSERT_NE(request->Asset<Texture>(), nullptr);
}

TEST_F(AssetBundleTest, AnAsyncLoadOfNothingIsDoneAtOnce) {
    struct Case {
        const char* name;
        const std::type_info& kind;
    };
    // One name that does not exist and one that exists as another kind; both finish at once, with
    // full progress and a null asset.
    const Case cases[] = {{"Missing", typeid(Texture)}, {"Tree", typeid(Texture)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = bundle->LoadAssetAsync(c.name, c.kind);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Progress(), 1.0f);
        EXPECT_EQ(request->Asset(), nullptr);
    }
}

TEST_F(AssetBundleTest, ARequestDroppedWhileReadingIsSafe) {
    for (int i = 0; i < 20; ++i) {
        // The returned request is a temporary that dies at the end of this statement, possibly
        // while its file read is still under way.
        bundle->LoadAssetAsync("Grove", typeid(Template));
    }
    auto request = bundle->LoadAssetAsync("Grove", typeid(Template));
    LogCapture log;
    // Comes before the first poll of the request kept above, so polling finds the bundle unloaded
    // and must finish with a null asset.
    bundle->Unload(true);
    PollUntilDone(*request);
    EXPECT_EQ(request->Asset(), nullptr) << "unloaded before it was decoded";
}

TEST(SceneBundle, ListsItsScenesAndLoadsThemThroughTheEngine) {
    // With true the folder packs scenes, which the bundle lists as scene paths and leaves out of
    // its asset names, the reverse of the fixture's bundle.
    BundleFolder folder("voxelplayerworldselector", true);
    folder.Add("scenes/VoxelPlayerWorldSelector.json", "scene",
               R"({"objects": [{"name": "Grid", "tag": "Grid"}]})");
    auto bundle = AssetBundle::LoadFromFile(folder.Pack());
    EXPECT_TRUE(bundle->IsStreamedSceneAssetBundle());
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_EQ(bundle->GetAllScenePaths(),
              std::vector<std::string>{"assets/scenes/voxelplayerworldselector.json"});

    Engine engine;
    bundle->Mount(engine.Assets());
    // The scene is found by its bare name through the mounted table, and its objects can be looked
    // up as soon as the call returns.
    engine.Scenes().LoadScene("VoxelPlayerWorldSelector");
    EXPECT_NE(engine.FindWithTag("Grid"), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene().name, "VoxelPlayerWorldSelector");
    bundle->Unmount(engine.Assets());
}

TEST(BundleFromMemory, ReadsTheSameBundle) {
    BundleFolder folder;
    folder.Add("Clip.wav", "audio", WavBytes());
    auto bundle = AssetBundle::LoadFromMemory(Testing::ReadBytes(folder.Pack()));
    ASSERT_NE(bundle->LoadAsset<AudioClipData>("clip"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<AudioClipData>("clip")->Bytes().size(), WavBytes().size());
}

}  // namespace
}  // namespace Platform
