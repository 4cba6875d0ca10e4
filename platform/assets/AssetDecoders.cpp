/*
 * Picks a decoder by the entry's kind and runs it on the entry's bytes. Data and model records
 * take a second step, a lookup of their type name in a process-wide registry guarded by a mutex.
 * The decoders report trouble by throwing whatever exception suits them, and Decode turns each
 * std::exception into one InvalidBundle that names the asset and its path. A record's factory has
 * to be registered before the first entry of its type is decoded.
 */
#include "platform/assets/AssetDecoders.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/AudioClipData.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/assets/InvalidBundle.h"
#include "platform/core/JsonFieldReader.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialDescription.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

using Entry = BundleManifest::Entry;

std::shared_ptr<Asset> DecodeClip(std::string name, std::string_view json, const AssetTable&) {
    return AnimationClip::Parse(std::move(name), json);
}

// The platform's own records are known from the start.
struct Registry {
    // Guards the map below; each function that touches the factories takes it first.
    std::mutex lock;
    std::map<std::string, AssetDecoders::DataFactory, std::less<>> factories{
        {"Platform.AnimationClip", DecodeClip}};
};

// The registry is built on the first call, and the language makes that thread-safe, so types can
// be registered even during static initialization of other files.
Registry& DataTypes() {
    static Registry registry;
    return registry;
}

// The view borrows the vector's memory. DecodeKind owns the bytes until the decoder it calls
// returns, so a decoder must copy whatever text it wants to keep.
std::string_view Text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::shared_ptr<Asset> DecodeAudio(const Entry& entry, std::vector<std::uint8_t> bytes) {
    // The format is detected before the bytes are moved into the asset, since the vector is given
    // away afterwards.
    const std::optional<AudioClipData::Format> format = AudioClipData::DetectFormat(bytes);
    if (!format) {
        throw std::runtime_error("not a WAV or OGG file");
    }
    return std::make_shared<AudioClipData>(entry.assetName, *format, std::move(bytes));
}

std::shared_ptr<Asset> DecodeMaterial(const Entry& entry, std::string_view json,
                                      const AssetTable& assets) {
    const nlohmann::json fields = nlohmann::json::parse(json);
    if (!fields.is_object()) {
        throw std::runtime_error("a material must be a JSON object");
    }
    MaterialDescription description;
    JsonFieldReader reader(
        fields, assets, [](std::string_view) { return nullptr; }, "material " + entry.assetName);
    description.VisitFields(reader);
    return description.Create(entry.assetName);
}

std::shared_ptr<Asset> DecodeRecord(const Entry& entry, std::string_view json,
                                    const AssetTable& assets) {
    // The factory is copied out under the lock and called after its release. A factory may
    // therefore use the registry itself without deadlock, and unregistering the type meanwhile
    // does not destroy the copy that is running.
    AssetDecoders::DataFactory factory;
    {
        Registry& registry = DataTypes();
        std::lock_guard guard(registry.lock);
        auto it = registry.factories.find(entry.type);
        if (it == registry.factories.end()) {
            throw std::runtime_error("no decoder is registered for type \"" + entry.type + "\"");
        }
        factory = it->second;
    }
    std::shared_ptr<Asset> asset = factory(entry.assetName, json, assets);
    // A null result becomes an error here, because callers such as AssetBundleRequest::Finish
    // dereference the decoded asset without a check.
    if (!asset) {
        throw std::runtime_error("the decoder of \"" + entry.type + "\" made nothing");
    }
    return asset;
}

std::shared_ptr<Asset> DecodeKind(const Entry& entry, std::vector<std::uint8_t> bytes,
                                  const AssetTable& assets) {
    switch (entry.kind) {
        case AssetKind::Binary:
            return std::make_shared<BinaryAsset>(entry.assetName, std::move(bytes));
        case AssetKind::Audio:
            return DecodeAudio(entry, std::move(bytes));
        case AssetKind::Texture:
            return Texture::FromPng(entry.assetName, bytes);
        case AssetKind::Material:
            return DecodeMaterial(entry, Text(bytes), assets);
        case AssetKind::Template:
            return Template::Parse(entry.assetName, Text(bytes));
        case AssetKind::Scene:
            return SceneData::Parse(entry.assetName, Text(bytes));
        case AssetKind::Model:
        case AssetKind::Data:
            return DecodeRecord(entry, Text(bytes), assets);
    }
    // Reached only by a value outside the listed kinds, as every case above returns or throws.
    throw std::runtime_error("unknown kind");
}

}  // namespace

void AssetDecoders::RegisterDataType(std::string typeName, DataFactory factory) {
    Registry& registry = DataTypes();
    std::lock_guard guard(registry.lock);
    registry.factories.insert_or_assign(std::move(typeName), std::move(factory));
}

void AssetDecoders::UnregisterDataType(std::string_view typeName) {
    Registry& registry = DataTypes();
    std::lock_guard guard(registry.lock);
    // The map's transparent comparison lets a string_view be looked up without building a string;
    // a name that is not registered is ignored.
    if (auto it = registry.factories.find(typeName); it != registry.factories.end()) {
        registry.factories.erase(it);
    }
}

bool AssetDecoders::IsDataTypeRegistered(std::string_view typeName) {
    Registry& registry = DataTypes();
    std::lock_guard guard(registry.lock);
    return registry.factories.contains(typeName);
}

std::shared_ptr<Asset> AssetDecoders::Decode(const BundleManifest::Entry& entry,
                                             std::vector<std::uint8_t> bytes,
                                             const AssetTable& assets) {
    try {
        return DecodeKind(entry, std::move(bytes), assets);
    } catch (const std::exception& e) {
        // Reads the entry, not the bytes, which have been moved away by now.
        throw InvalidBundle("asset \"" + entry.assetName + "\" (" + entry.path +
                            ") does not decode: " + e.what());
    }
}

}  // namespace Platform
