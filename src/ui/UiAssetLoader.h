#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class AssetTable;
}

namespace VoxelGame {

class BlockSelectionData;

// Makes the interface's data assets from JSON text. Bad data (text that is not JSON, a field of
// the wrong kind, a key that no field reads, a name that is no block type) logs what is wrong
// and an error "[Ui] <kind> \"<name>\" not loaded: <reason>", and gives null.
//
// BlockSelectionData: {"_listOfItems": [{"_type": "Stone", "_icon": "Icon_Stone"}, ...]}, the
//   icons named as texture assets.
std::shared_ptr<BlockSelectionData> LoadBlockSelectionData(std::string name, std::string_view text,
                                                           const Platform::AssetTable& assets);

// Makes BlockSelectionData decodable from bundles as "VoxelGame.BlockSelectionData".
void RegisterUiAssetDecoders();

}  // namespace VoxelGame
