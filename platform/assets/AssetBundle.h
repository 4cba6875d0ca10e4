#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/assets/AssetBundleRequest.h"
#include "platform/assets/BundleManifest.h"
#include "platform/assets/InvalidBundle.h"
#include "platform/core/Asset.h"
#include "platform/core/AssetTable.h"

namespace Platform {

class ZipArchive;

// A zip archive of assets or of scenes with "manifest.json" at its root. Assets are decoded on
// first load and kept, so one name gives one object until the bundle is unloaded. Asset names
// are full archive paths or bare file names without extension, in any case.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // Both throw InvalidBundle for bytes that are not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& Name() const { return _manifest.name; }
    bool IsStreamedSceneAssetBundle() const { return _manifest.sceneBundle; }
    // Archive paths in manifest order; empty for a scene bundle.
    std::vector<std::string> GetAllAssetNames() const;
    // Archive paths of the scenes; empty for an asset bundle.
    std::vector<std::string> GetAllScenePaths() const;
    // Every asset or scene with its kind and size, as listed.
    const std::vector<BundleManifest::Entry>& Entries() const { return _manifest.entries; }
    // False once unloaded.
    bool Contains(std::string_view assetName) const;

    // Null when the bundle has no such asset, the asset is of another type (kinds match exactly,
    // as in AssetTable; asking for Asset takes any) or the bundle was unloaded. Throws
    // InvalidBundle, naming the asset, when its entry is damaged or does not decode. Data records
    // resolve their references through the table the bundle was last mounted in, else through this
    // bundle alone. Main thread only.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName, const std::type_info& kind);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName,
                                                       const std::type_info& kind);

    // Closes the archive: later loads return null. With true, the assets already decoded are
    // forgotten too, so no table the bundle is mounted in finds them any more; with false,
    // mounted tables keep finding them.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const;

    // Adds the bundle to the table as a source (AssetTable::AddSource) and returns the source's
    // id; mounting twice returns the same id. Unmount before the table goes away.
    int Mount(AssetTable& table);
    void Unmount(AssetTable& table);

private:
    friend class AssetBundleRequest;

    AssetBundle(std::unique_ptr<ZipArchive> archive, BundleManifest manifest);
    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<ZipArchive> archive);

    // What a mounted table asks: like LoadAsset, but keeps serving decoded assets after
    // Unload(false), and logs a damaged asset instead of throwing.
    std::shared_ptr<Asset> Find(std::string_view assetName, const std::type_info& kind,
                                const AssetTable& references);
    // Thread-safe. Throws InvalidBundle.
    std::vector<std::uint8_t> ReadEntry(const BundleManifest::Entry& entry,
                                        std::atomic<std::uint64_t>* bytesRead = nullptr) const;
    // The cached asset, else the bytes decoded and cached. Throws InvalidBundle.
    std::shared_ptr<Asset> Decoded(const BundleManifest::Entry& entry,
                                   std::vector<std::uint8_t> bytes, const AssetTable& references);
    std::shared_ptr<Asset> Cached(const BundleManifest::Entry& entry) const;
    const AssetTable& References() const;

    BundleManifest _manifest;
    // The archive is read by the main thread and by request workers.
    mutable std::mutex _archiveLock;
    std::unique_ptr<ZipArchive> _archive;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _decoded;  // by archive path
    std::set<std::string, std::less<>> _decoding;      // breaks reference cycles between records
    std::vector<std::pair<AssetTable*, int>> _mounts;  // in mount order
    AssetTable _ownAssets;
};

}  // namespace Platform
