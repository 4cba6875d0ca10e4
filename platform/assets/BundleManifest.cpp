/*
 * Reads, checks, writes and searches the list of a bundle's contents. Parse goes from the outside
 * in: the root object, then each entry by itself, then the rules that hold between entries, and
 * the first problem found ends it with an InvalidBundle. Paths are required to be lower case and
 * bare names unique, and Find relies on both to match a name in any case to one entry. Dump writes
 * the same fields that Parse reads.
 */
#include "platform/assets/BundleManifest.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "platform/assets/InvalidBundle.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

// Read in both directions, by AssetKindName and ParseAssetKind, so a new kind needs a row here and
// a larger array size.
constexpr std::array<std::pair<AssetKind, std::string_view>, 8> KindNames{{
    {AssetKind::Binary, "binary"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Audio, "audio"},
    {AssetKind::Material, "material"},
    {AssetKind::Model, "model"},
    {AssetKind::Data, "data"},
    {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"},
}};

constexpr std::string_view Root = "assets/";

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale
// and UTF-8 sequences stay intact.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

// Compares whole segments between slashes: "a/../b" has the segment "..", while "a..b" does not.
// An empty segment is found in "a//b" and also after a trailing slash.
bool HasSegment(std::string_view path, std::string_view segment) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        // For the last segment the end is npos, and substr cuts the oversized length down to what
        // is left.
        if (path.substr(start, end - start) == segment) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
}

[[noreturn]] void Malformed(const std::string& problem) {
    throw InvalidBundle("malformed manifest.json: " + problem);
}

const Json& Member(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        Malformed(where + " has no \"" + key + "\"");
    }
    return *it;
}

std::string ReadString(const Json& object, const char* key, const std::string& where) {
    const Json& value = Member(object, key, where);
    if (!value.is_string()) {
        Malformed(where + ": \"" + key + "\" is not a string");
    }
    return value.get<std::string>();
}

BundleManifest::Entry ReadEntry(const Json& item, std::size_t index) {
    const std::string where = "asset " + std::to_string(index);
    if (!item.is_object()) {
        Malformed(where + " is not an object");
    }
    BundleManifest::Entry entry;
    // The path is read and checked first because the later messages use it to say which asset is
    // wrong; until then only the index is known.
    entry.path = ReadString(item, "path", where);
    if (std::string problem = BundleManifest::PathProblem(entry.path); !problem.empty()) {
        Malformed("asset path \"" + entry.path + "\" " + problem);
    }
    const std::string kind = ReadString(item, "kind", entry.path);
    const std::optional<AssetKind> parsed = ParseAssetKind(kind);
    if (!parsed) {
        Malformed(entry.path + ": unknown kind \"" + kind + "\"");
    }
    entry.kind = *parsed;
    entry.type = item.contains("type") ? ReadString(item, "type", entry.path) : "";
    // These two kinds are decoded by a factory looked up under the type name, so an entry without
    // one could not be loaded.
    if ((entry.kind == AssetKind::Data || entry.kind == AssetKind::Model) && entry.type.empty()) {
        Malformed(entry.path + ": a " + kind + " asset needs a \"type\"");
    }
    const Json& size = Member(item, "size", entry.path);
    // Turns down negative numbers and also fractions such as 12.0, which JSON parsing stores as
    // floating point.
    if (!size.is_number_unsigned()) {
        Malformed(entry.path + ": \"size\" is not a byte count");
    }
    entry.size = size.get<std::uint64_t>();
    entry.assetName = item.contains("assetName") ? ReadString(item, "assetName", entry.path)
                                                 : BundleManifest::BareName(entry.path);
    // The asset name may differ from the file's name in case only. For "assets/ui/hero.png" the
    // name "Hero" passes, since it lowers to "hero", but "Hero.png" lowers to "hero.png" and is
    // refused.
    if (Lower(entry.assetName) != BundleManifest::BareName(entry.path)) {
        Malformed(entry.path + ": asset name \"" + entry.assetName + "\" is not the file's name");
    }
    return entry;
}

void CheckEntries(const BundleManifest& manifest) {
    std::set<std::string, std::less<>> names;
    for (const BundleManifest::Entry& entry : manifest.entries) {
        // Folder and extension do not tell assets apart: "assets/a/hero.png" and
        // "assets/b/hero.json" both give "hero", and a search by bare name could reach only the
        // first.
        if (!names.insert(BundleManifest::BareName(entry.path)).second) {
            Malformed("two assets are named \"" + entry.assetName + "\"");
        }
        // A bundle holds scenes alone or no scenes at all, so an entry fails when its kind and the
        // bundle's flag disagree.
        if ((entry.kind == AssetKind::Scene) != manifest.sceneBundle) {
            Malformed(entry.path + (manifest.sceneBundle ? " is not a scene, in a scene bundle"
                                                         : " is a scene, in an asset bundle"));
        }
    }
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& [value, name] : KindNames) {
        if (value == kind) {
            return name;
        }
    }
    // A value outside the table gives an empty name, not an error.
    return {};
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& [value, kindName] : KindNames) {
        if (kindName == name) {
            return value;
        }
    }
    return std::nullopt;
}

BundleManifest BundleManifest::Parse(std::string_view json) {
    // The false turns off the parser's exceptions; bad text yields a discarded value, which is
    // reported as a malformed manifest like the other problems.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        Malformed("not valid JSON");
    }
    if (!root.is_object()) {
        Malformed("not a JSON object");
    }
    BundleManifest manifest;
    manifest.name = ReadString(root, "name", "the manifest");
    if (manifest.name.empty()) {
        Malformed("the bundle name is empty");
    }
    // The flag may be left out, and the manifest then keeps its default; a value of another type
    // is an error.
    if (root.contains("sceneBundle")) {
        if (!root["sceneBundle"].is_boolean()) {
            Malformed("\"sceneBundle\" is not true or false");
        }
        manifest.sceneBundle = root["sceneBundle"].get<bool>();
    }
    const Json& assets = Member(root, "assets", "the manifest");
    if (!assets.is_array()) {
        Malformed("\"assets\" is not a list");
    }
    for (std::size_t i = 0; i < assets.size(); ++i) {
        manifest.entries.push_back(ReadEntry(assets[i], i));
    }
    // Needs the complete list and the scene flag, so it runs last.
    CheckEntries(manifest);
    return manifest;
}

std::string BundleManifest::Dump() const {
    // The ordered variant keeps the keys as inserted, where plain nlohmann::json would sort them
    // by name.
    nlohmann::ordered_json assets = nlohmann::ordered_json::array();
    for (const Entry& entry : entries) {
        nlohmann::ordered_json item = {{"path", entry.path},
                                       {"assetName", entry.assetName},
                                       {"kind", AssetKindName(entry.kind)}};
        // An empty type is left out, and ReadEntry turns the missing key back into an empty
        // string.
        if (!entry.type.empty()) {
            item["type"] = entry.type;
        }
        item["size"] = entry.size;
        assets.push_back(std::move(item));
    }
    const nlohmann::ordered_json root = {
        {"name", name}, {"sceneBundle", sceneBundle}, {"assets", std::move(assets)}};
    return root.dump(2) + "\n";
}

const BundleManifest::Entry* BundleManifest::Find(std::string_view assetName) const {
    const std::string wanted = Lower(assetName);
    for (const Entry& entry : entries) {
        // Matches a full path or a bare name, nothing between: "assets/ui/hero.png" is found as
        // "Assets/UI/Hero.png" or "HERO", but not as "hero.png" or "ui/hero".
        if (entry.path == wanted || BareName(entry.path) == wanted) {
            return &entry;
        }
    }
    return nullptr;
}

// Returns the end of a sentence that begins with the path, or an empty string for a good path.
// Only the first problem is told, in the order of the checks.
std::string BundleManifest::PathProblem(std::string_view path) {
    if (path.starts_with('/')) {
        return "is absolute";
    }
    if (HasSegment(path, "..")) {
        return "leaves its folder (\"..\")";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "contains a backslash";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "contains a zero byte";
    }
    if (!path.starts_with(Root)) {
        return "does not begin with \"assets/\"";
    }
    if (HasSegment(path, "") || HasSegment(path, ".")) {
        return "has an empty or \".\" segment";
    }
    // Find lowers the wanted name but compares the stored path as it is, so a path with capitals
    // could not be found by its full name.
    if (Lower(path) != path) {
        return "is not lower case";
    }
    return {};
}

// Maps a file path relative to the root to its archive form, such as "UI/Hero.png" to
// "assets/ui/hero.png". The result is not checked; PathProblem does that.
std::string BundleManifest::ArchivePath(std::string_view file) {
    return std::string(Root) + Lower(file);
}

std::string BundleManifest::BareName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    // Cuts the last extension only, so "hero.tar.gz" gives "hero.tar". A leading dot is part of
    // the name, which keeps ".config" whole, and without the last test ".." would shrink to ".".
    if (dot != std::string_view::npos && dot != 0 && file != "..") {
        file = file.substr(0, dot);
    }
    return Lower(file);
}

}  // namespace Platform
