/*
 * Turns a folder with a JSON description into one zip archive. PackBundle has ReadBundle load and
 * check each listed file, first alone and then as part of the set; the checked metadata becomes
 * the manifest, and the bytes are handed to a ZipWriter. The output path is touched only once the
 * whole archive exists in memory, so a refused bundle leaves it as it was. Checks report through
 * Refuse, which throws, so the code after a failed check never runs.
 */
#include "platform/assets/BundlePacker.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/assets/BundleManifest.h"
#include "platform/assets/ZipWriter.h"
#include "platform/core/Template.h"
#include "platform/io/AtomicFile.h"

namespace Platform {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view DescriptionFile = "bundle.json";
constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct PackedAsset {
    BundleManifest::Entry entry;
    Bytes bytes;
};

// Being [[noreturn]], it lets callers dereference an optional or iterator right after the check
// that calls it.
[[noreturn]] void Refuse(const std::string& what, const std::string& problem) {
    throw BundlePackError(what + ": " + problem);
}

Json ReadDescription(const fs::path& file) {
    std::string error;
    const std::optional<Bytes> bytes = ReadFileBytes(file, &error);
    if (!bytes) {
        Refuse(file.string(), error);
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, so bad syntax and a
    // top level that is not an object share one refusal.
    Json description = Json::parse(*bytes, nullptr, false);
    if (description.is_discarded() || !description.is_object()) {
        Refuse(file.string(), "not a JSON object");
    }
    return description;
}

// An absent key, a value of another type and an empty string are refused alike, so callers always
// get a non-empty text.
std::string StringField(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        Refuse(where, std::string("needs a \"") + key + "\" text");
    }
    return it->get<std::string>();
}

// A view, not a copy: it holds only while the vector lives and keeps its buffer.
std::string_view Text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The cheap checks that catch a wrong file before the game tries to load it.
void CheckContent(AssetKind kind, const Bytes& bytes, const std::string& where) {
    switch (kind) {
        case AssetKind::Binary:
            return;
        case AssetKind::Texture:
            // The size test must come first, because std::equal reads eight bytes from the file's
            // data.
            if (bytes.size() < PngSignature.size() ||
                !std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin())) {
                Refuse(where, "a texture must be a PNG file");
            }
            return;
        case AssetKind::Audio:
            if (!AudioClipData::DetectFormat(bytes)) {
                Refuse(where, "an audio clip must be a WAV or OGG file");
            }
            return;
        case AssetKind::Template:
        case AssetKind::Scene:
            try {
                // The parsed result is dropped; what counts is whether parsing throws. A
                // TemplateError is turned into the packer's own error type.
                kind == AssetKind::Template ? void(Template::Parse(where, Text(bytes)))
                                            : void(SceneData::Parse(where, Text(bytes)));
            } catch (const TemplateError& e) {
                Refuse(where, e.what());
            }
            return;
        case AssetKind::Material:
        case AssetKind::Model:
        case AssetKind::Data:
            // Only the syntax is checked; whether the fields suit the entry's type is not examined
            // here.
            if (Json::parse(Text(bytes), nullptr, false).is_discarded()) {
                Refuse(where, "not valid JSON");
            }
            return;
    }
}

std::string CheckedArchivePath(const std::string& file, const std::string& where) {
    // Joining an absolute path to the bundle folder would discard the folder and read from
    // elsewhere, so it is refused before the file is opened.
    if (fs::path(file).is_absolute()) {
        Refuse(where, "the file must be given relative to the bundle folder");
    }
    std::string path = BundleManifest::ArchivePath(file);
    if (std::string problem = BundleManifest::PathProblem(path); !problem.empty()) {
        Refuse(where, "the file's path " + problem);
    }
    return path;
}

PackedAsset ReadAsset(const fs::path& dir, const Json& item, std::size_t index) {
    // Two labels are used for errors: `where` names the description and the zero-based list index,
    // for faults in the item itself, while `source` names the asset file, for faults in its path
    // or content.
    const std::string where = (dir / DescriptionFile).string() + ": asset " + std::to_string(index);
    if (!item.is_object()) {
        Refuse(where, "not a JSON object");
    }
    const std::string file = StringField(item, "file", where);
    const std::string source = (dir / file).string();
    PackedAsset asset;
    BundleManifest::Entry& entry = asset.entry;
    entry.path = CheckedArchivePath(file, source);
    // The stem keeps its case while the path loses it: "worlds/isle/IsleWorldData.json" gives the
    // name "IsleWorldData" but the path "assets/worlds/isle/isleworlddata.json".
    entry.assetName = fs::path(file).stem().string();
    const std::string kind = StringField(item, "kind", where);
    const std::optional<AssetKind> parsed = ParseAssetKind(kind);
    if (!parsed) {
        Refuse(where, "unknown kind \"" + kind + "\"");
    }
    entry.kind = *parsed;
    // For the other kinds a "type" in the description is ignored and the entry's type stays empty.
    if (entry.kind == AssetKind::Data || entry.kind == AssetKind::Model) {
        entry.type = StringField(item, "type", where);
    }
    std::error_code code;
    // The error_code overload makes a failed lookup return false instead of throwing a filesystem
    // error; a directory is refused here too.
    if (!fs::is_regular_file(dir / file, code)) {
        Refuse(source, "no such file");
    }
    std::string error;
    std::optional<Bytes> bytes = ReadFileBytes(dir / file, &error);
    if (!bytes) {
        Refuse(source, error);
    }
    CheckContent(entry.kind, *bytes, source);
    // The size is taken from the bytes actually read, and before the move below empties the
    // vector.
    entry.size = bytes->size();
    asset.bytes = std::move(*bytes);
    return asset;
}

// Checks what no single asset can show. An empty list passes.
void CheckTogether(const std::vector<PackedAsset>& assets, bool sceneBundle,
                   const std::string& where) {
    std::map<std::string, std::string, std::less<>> files;
    for (const PackedAsset& asset : assets) {
        const std::string bare = BundleManifest::BareName(asset.entry.path);
        // Bare names must be unique because BundleManifest::Find accepts them without folder or
        // extension: "ui/Rock.png" and "props/rock.json" both become "rock". A failed emplace
        // leaves the first path in place for the message.
        if (auto [it, added] = files.emplace(bare, asset.entry.path); !added) {
            Refuse(where, "two assets are named \"" + bare + "\": " + it->second + " and " +
                              asset.entry.path);
        }
        // A scene bundle holds nothing but scenes and an asset bundle holds none, so the two sides
        // must agree for each asset.
        if ((asset.entry.kind == AssetKind::Scene) != sceneBundle) {
            Refuse(where, asset.entry.path + (sceneBundle ? " is not a scene, in a scene bundle"
                                                          : " is a scene, in an asset bundle"));
        }
    }
}

BundleManifest ReadBundle(const fs::path& dir, std::vector<PackedAsset>& assets) {
    const std::string where = (dir / DescriptionFile).string();
    const Json description = ReadDescription(dir / DescriptionFile);
    BundleManifest manifest;
    manifest.name = StringField(description, "name", where);
    // Asking for a Json rather than a bool lets a value of the wrong type reach the check below
    // instead of throwing inside the library. An absent key means false, but an explicit null is
    // refused.
    const Json scene = description.value("sceneBundle", Json(false));
    if (!scene.is_boolean()) {
        Refuse(where, "\"sceneBundle\" must be true or false");
    }
    manifest.sceneBundle = scene.get<bool>();
    const Json list = description.value("assets", Json::array());
    if (!list.is_array()) {
        Refuse(where, "\"assets\" must be a list");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        assets.push_back(ReadAsset(dir, list[i], i));
    }
    CheckTogether(assets, manifest.sceneBundle, where);
    // Entries follow the order of the description's list, which is also the order in which
    // PackBundle adds the files.
    for (const PackedAsset& asset : assets) {
        manifest.entries.push_back(asset.entry);
    }
    return manifest;
}

}  // namespace

void PackBundle(const std::filesystem::path& dir, const std::filesystem::path& out) {
    std::vector<PackedAsset> assets;
    const BundleManifest manifest = ReadBundle(dir, assets);
    Bytes archive;
    try {
        ZipWriter writer;
        const std::string text = manifest.Dump();
        writer.Add(std::string(BundleManifest::FileName), Bytes(text.begin(), text.end()));
        // The manifest was built from copies of the entries, so moving the bytes out here does not
        // affect it.
        for (PackedAsset& asset : assets) {
            writer.Add(asset.entry.path, std::move(asset.bytes));
        }
        archive = writer.Finish();
    } catch (const std::runtime_error& e) {
        Refuse(out.string(), e.what());
    }
    std::string error;
    if (!WriteFileAtomically(out, archive, &error)) {
        Refuse(out.string(), error);
    }
}

}  // namespace Platform
