#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class AssetTable;
}

namespace VoxelGame {

class WorldSelectionList;

// Makes the catalogue's data assets from JSON text. Bad data (text that is not JSON, a field of
// the wrong kind, a key that no field reads) logs what is wrong and an error
// "[Catalogue] <kind> \"<name>\" not loaded: <reason>", and gives null.
//
// WorldSelectionList: {"AnalyticsName": "...", "_iconTexture": "<texture name>",
//   "_configs": [{"_iconTextureAsset": {"_info": {info}}, "_worldData": {"_info": {info}}}, ...]},
//   each configuration inline, each info {"_assetGuid", "_assetBundleName", "_assetName"}.
std::shared_ptr<WorldSelectionList> LoadWorldSelectionList(std::string name, std::string_view text,
                                                           const Platform::AssetTable& assets);

// Makes WorldSelectionList decodable from bundles as "VoxelGame.WorldSelectionList".
void RegisterCatalogueAssetDecoders();

}  // namespace VoxelGame
