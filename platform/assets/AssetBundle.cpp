/*
 * Serves assets out of a zip archive described by a manifest. Opening checks the manifest against
 * the archive; after that an asset is read and decoded on first request and kept by its path, so
 * later requests share one object. Requests come directly, as asynchronous loads, or through asset
 * tables the bundle is mounted on, and references inside an asset are resolved through such a
 * table as well. Unloading closes the archive and can leave the decoded assets available to those
 * tables.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>

#include "platform/assets/AssetDecoders.h"
#include "platform/assets/AudioClipData.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/assets/ZipArchive.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {

using Entry = BundleManifest::Entry;

// The limit given to the archive when it reads the manifest, 16 MiB.
constexpr std::uint64_t MaxManifestBytes = 16 * 1024 * 1024;

// Compares the object's dynamic type exactly, so asking for a base class finds nothing, except for
// Asset itself, which accepts any kind.
bool HasKind(const Asset& asset, const std::type_info& kind) {
    return typeid(asset) == kind || kind == typeid(Asset);
}

// False when an entry of this kind cannot decode to the asked kind, so it need not be read.
bool MayDecodeTo(AssetKind entryKind, const std::type_info& kind) {
    if (kind == typeid(Asset)) {
        return true;
    }
    switch (entryKind) {
        case AssetKind::Binary:
            return kind == typeid(BinaryAsset);
        case AssetKind::Texture:
            return kind == typeid(Texture);
        case AssetKind::Audio:
            return kind == typeid(AudioClipData);
        case AssetKind::Material:
            return kind == typeid(Material);
        case AssetKind::Template:
            return kind == typeid(Template);
        case AssetKind::Scene:
            return kind == typeid(SceneData);
        case AssetKind::Model:
        // The entry's kind does not settle the type here, so the entry is decoded first and
        // HasKind checks the result.
        case AssetKind::Data:
            return true;
    }
    return false;
}

BundleManifest ReadManifest(const ZipArchive& archive) {
    const std::string fileName(BundleManifest::FileName);
    if (!archive.EntrySize(fileName)) {
        throw InvalidBundle("the archive has no " + fileName);
    }
    const std::vector<std::uint8_t> bytes = archive.Read(fileName, MaxManifestBytes);
    return BundleManifest::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Finds missing or wrongly sized entries at opening rather than at the first load. ReadEntry later
// uses the manifest's size as its read limit.
void CheckEntries(const ZipArchive& archive, const BundleManifest& manifest) {
    for (const Entry& entry : manifest.entries) {
        const std::optional<std::uint64_t> size = archive.EntrySize(entry.path);
        if (!size) {
            throw InvalidBundle("the manifest lists \"" + entry.path +
                                "\", which the archive does not hold");
        }
        if (*size != entry.size) {
            throw InvalidBundle("entry \"" + entry.path + "\" holds " + std::to_string(*size) +
                                " bytes, the manifest says " + std::to_string(entry.size));
        }
    }
}

}  // namespace

AssetBundle::AssetBundle(std::unique_ptr<ZipArchive> archive, BundleManifest manifest)
    : _manifest(std::move(manifest)), _archive(std::move(archive)) {
    // The table is the bundle's own, so a plain pointer is used; a shared one would keep the
    // bundle alive through itself.
    _ownAssets.AddSource([this](std::string_view name, const std::type_info& kind) {
        return Find(name, kind, _ownAssets);
    });
}

// Defined where ZipArchive is a complete type, which the unique_ptr needs to delete it.
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<ZipArchive> archive) {
    BundleManifest manifest = ReadManifest(*archive);
    CheckEntries(*archive, manifest);
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(archive), std::move(manifest)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path) {
    try {
        return Open(ZipArchive::OpenFile(path));
    } catch (const InvalidBundle& e) {
        // The same error is thrown again with the path in front, since the inner message does not
        // say which file was being opened.
        throw InvalidBundle("cannot load bundle " + path.string() + ": " + e.what());
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
    try {
        return Open(ZipArchive::OpenMemory(std::move(bytes)));
    } catch (const InvalidBundle& e) {
        throw InvalidBundle(std::string("cannot load bundle from memory: ") + e.what());
    }
}

// Empty for a scene bundle, whose entries are reported by GetAllScenePaths instead; a bundle gives
// names through one of the two.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> paths;
    if (!_manifest.sceneBundle) {
        for (const Entry& entry : _manifest.entries) {
            paths.push_back(entry.path);
        }
    }
    return paths;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> paths;
    if (_manifest.sceneBundle) {
        for (const Entry& entry : _manifest.entries) {
            paths.push_back(entry.path);
        }
    }
    return paths;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return !IsUnloaded() && _manifest.Find(assetName) != nullptr;
}

// Null for an unknown name, an unloaded bundle or another kind. A failed read or decode throws
// InvalidBundle, unlike a lookup through a table. An asset that turns out to be of another kind
// still stays in the cache.
std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName,
                                              const std::type_info& kind) {
    const Entry* entry = IsUnloaded() ? nullptr : _manifest.Find(assetName);
    if (entry == nullptr || !MayDecodeTo(entry->kind, kind)) {
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Cached(*entry);
    if (!asset) {
        asset = Decoded(*entry, ReadEntry(*entry), References());
    }
    return asset && HasKind(*asset, kind) ? asset : nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName,
                                                                const std::type_info& kind) {
    const Entry* entry = IsUnloaded() ? nullptr : _manifest.Find(assetName);
    if (entry == nullptr || !MayDecodeTo(entry->kind, kind)) {
        // Requests that can be answered without reading are made with their result, here null and
        // below the cached asset.
        return std::make_shared<AssetBundleRequest>(nullptr);
    }
    if (std::shared_ptr<Asset> cached = Cached(*entry)) {
        return std::make_shared<AssetBundleRequest>(HasKind(*cached, kind) ? cached : nullptr);
    }
    // The request gets a shared pointer to the bundle, so the bundle must itself be owned by one.
    return std::make_shared<AssetBundleRequest>(shared_from_this(), entry->path, kind);
}

// Waits for a read in progress, as ReadEntry holds the same lock. With false, decoded assets stay
// and Find goes on serving them; with true, the bundle drops its own references, and an asset held
// elsewhere lives on.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    {
        std::lock_guard guard(_archiveLock);
        _archive.reset();
    }
    if (unloadAllLoadedObjects) {
        _decoded.clear();
    }
}

bool AssetBundle::IsUnloaded() const {
    std::lock_guard guard(_archiveLock);
    return _archive == nullptr;
}

// Mounting twice on the same table returns the first id and adds no second source.
int AssetBundle::Mount(AssetTable& table) {
    for (const auto& [mounted, id] : _mounts) {
        if (mounted == &table) {
            return id;
        }
    }
    // The table holds the bundle weakly, so mounting does not keep it alive; once the bundle is
    // gone, its source finds nothing.
    std::weak_ptr<AssetBundle> weak = weak_from_this();
    const int id =
        table.AddSource([weak, &table](std::string_view name, const std::type_info& kind) {
            std::shared_ptr<AssetBundle> bundle = weak.lock();
            return bundle ? bundle->Find(name, kind, table) : nullptr;
        });
    _mounts.emplace_back(&table, id);
    return id;
}

void AssetBundle::Unmount(AssetTable& table) {
    auto it = std::find_if(_mounts.begin(), _mounts.end(),
                           [&table](const auto& mount) { return mount.first == &table; });
    if (it != _mounts.end()) {
        table.RemoveSource(it->second);
        _mounts.erase(it);
    }
}

// The lookup behind the tables. The cache is asked before the archive, so assets decoded earlier
// are still found after an unload. References inside a newly decoded asset are resolved through
// the table that asked.
std::shared_ptr<Asset> AssetBundle::Find(std::string_view assetName, const std::type_info& kind,
                                         const AssetTable& references) {
    const Entry* entry = _manifest.Find(assetName);
    if (entry == nullptr || !MayDecodeTo(entry->kind, kind)) {
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Cached(*entry);
    if (!asset && !IsUnloaded()) {
        try {
            asset = Decoded(*entry, ReadEntry(*entry), references);
        } catch (const InvalidBundle& e) {
            // Logged and answered with null, so one broken entry does not abort the table's
            // lookup.
            Log::Error("[AssetBundle] {}", e.what());
        }
    }
    return asset && HasKind(*asset, kind) ? asset : nullptr;
}

std::vector<std::uint8_t> AssetBundle::ReadEntry(const Entry& entry,
                                                 std::atomic<std::uint64_t>* bytesRead) const {
    // Held for the whole read, so the archive cannot be closed halfway and reads take turns.
    std::lock_guard guard(_archiveLock);
    if (!_archive) {
        throw InvalidBundle("bundle \"" + Name() + "\" was unloaded before \"" + entry.assetName +
                            "\" was read");
    }
    try {
        return _archive->Read(entry.path, entry.size, bytesRead);
    } catch (const InvalidBundle& e) {
        throw InvalidBundle("bundle \"" + Name() + "\": asset \"" + entry.assetName +
                            "\": " + e.what());
    }
}

std::shared_ptr<Asset> AssetBundle::Decoded(const Entry& entry, std::vector<std::uint8_t> bytes,
                                            const AssetTable& references) {
    // Looked up again because the entry may have been decoded after its bytes were requested;
    // returning that object keeps one per path.
    if (std::shared_ptr<Asset> cached = Cached(entry)) {
        return cached;
    }
    // Holds the paths being decoded now. If A refers to B and B to A, the second attempt at A
    // finds its path here and throws instead of recursing without end.
    if (!_decoding.insert(entry.path).second) {
        throw InvalidBundle("bundle \"" + Name() + "\": asset \"" + entry.assetName +
                            "\" refers to itself");
    }
    std::shared_ptr<Asset> asset;
    try {
        asset = AssetDecoders::Decode(entry, std::move(bytes), references);
    } catch (const InvalidBundle& e) {
        // Removed on failure too, or the next attempt would be taken for a circular reference.
        _decoding.erase(entry.path);
        throw InvalidBundle("bundle \"" + Name() + "\": " + e.what());
    }
    _decoding.erase(entry.path);
    // Stored only once complete, so a lookup during decoding cannot receive a half-built asset.
    _decoded.emplace(entry.path, asset);
    return asset;
}

std::shared_ptr<Asset> AssetBundle::Cached(const Entry& entry) const {
    auto it = _decoded.find(entry.path);
    return it == _decoded.end() ? nullptr : it->second;
}

// The table mounted last resolves references of directly loaded assets, which lets them reach
// beyond this bundle. Without a mount, the bundle's own table is used.
const AssetTable& AssetBundle::References() const {
    return _mounts.empty() ? _ownAssets : *_mounts.back().first;
}

}  // namespace Platform
