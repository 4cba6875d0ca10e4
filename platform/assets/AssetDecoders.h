#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/BundleManifest.h"
#include "platform/core/Asset.h"
#include "platform/core/AssetTable.h"

namespace Platform {

// Turns the bytes of a bundle entry into an asset: binary into BinaryAsset, audio into
// AudioClipData, texture into Texture, material into Material, template into Template, scene into
// SceneData; data and model records through the factory registered for their type name
// ("Platform.AnimationClip" is known from the start).
// Process-wide; safe to use from any thread.
class AssetDecoders {
public:
    // Makes the record named `name` from its JSON text; `assets` resolves the assets it names.
    // Throws on text it cannot read (the message becomes the reason of an InvalidBundle).
    using DataFactory = std::function<std::shared_ptr<Asset>(
        std::string name, std::string_view json, const AssetTable& assets)>;

    // Replaces an earlier factory of the same type name.
    static void RegisterDataType(std::string typeName, DataFactory factory);
    static void UnregisterDataType(std::string_view typeName);
    static bool IsDataTypeRegistered(std::string_view typeName);

    // Throws InvalidBundle naming the asset and the reason.
    static std::shared_ptr<Asset> Decode(const BundleManifest::Entry& entry,
                                         std::vector<std::uint8_t> bytes, const AssetTable& assets);
};

}  // namespace Platform
