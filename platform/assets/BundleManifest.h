#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class AssetKind { Binary, Texture, Audio, Material, Model, Data, Template, Scene };

std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// The table of contents of a bundle, stored as "manifest.json" at the archive's root:
// {"name", "sceneBundle", "assets": [{"path", "assetName", "kind", "type", "size"}]}.
class BundleManifest {
public:
    static constexpr std::string_view FileName = "manifest.json";

    struct Entry {
        std::string path;       // "assets/worlds/isle/isleworlddata.json": the archive entry
        std::string assetName;  // "IsleWorldData": the loaded asset's name
        AssetKind kind = AssetKind::Binary;
        std::string type;        // the record class of data and model assets
        std::uint64_t size = 0;  // bytes
    };

    std::string name;
    bool sceneBundle = false;
    std::vector<Entry> entries;

    // Throws InvalidBundle when the text is not a well-formed manifest.
    static BundleManifest Parse(std::string_view json);
    std::string Dump() const;

    // The entry whose path, or bare file name without extension, equals the name in any case.
    const Entry* Find(std::string_view assetName) const;

    // Empty when the archive path is safe: lower case, under "assets/", "/" only, no empty,
    // "." or ".." segment.
    static std::string PathProblem(std::string_view path);
    // "worlds/isle/IsleWorldData.json" -> "assets/worlds/isle/isleworlddata.json".
    static std::string ArchivePath(std::string_view file);
    // "assets/worlds/isle/isleworlddata.json" -> "isleworlddata".
    static std::string BareName(std::string_view path);
};

}  // namespace Platform
