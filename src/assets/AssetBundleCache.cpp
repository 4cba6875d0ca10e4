/*
 * Keeps asset bundles by name with a reference count, and beside them the asset paths they list.
 * CacheAssetBundle stores a bundle, mounts it in the current engine's assets and records its
 * paths. AddReference and UnloadAssetBundle move the count, and the release that leaves none
 * unmounts, unloads and forgets the bundle. Lookups by asset name search only the recorded paths,
 * to which streamed scene bundles add nothing.
 */
#include "assets/AssetBundleCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "assets/AssetBundleManager.h"
#include "assets/AssetNotFoundException.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"

namespace ZivGames::AssetBundleSystem {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The parameters are unsigned because std::tolower is undefined for negative char values other
    // than EOF. Given both ends, std::equal finds strings of different length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// An asset path's file name matches with or without its extension.
bool FileNameMatches(std::string_view path, std::string_view assetName) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "ui/Icon.tex.png" matches "icon.tex.png" and "icon.tex", but not
    // "icon".
    const std::size_t dot = file.find_last_of('.');
    return !file.empty() &&
           (EqualsIgnoringCase(file, assetName) ||
            (dot != std::string_view::npos && EqualsIgnoringCase(file.substr(0, dot), assetName)));
}

bool ListHolds(const std::vector<std::string>& paths, std::string_view assetName) {
    // An empty name is refused here because a file such as ".x" has nothing before its dot and
    // would match it.
    return !assetName.empty() &&
           std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& path) { return FileNameMatches(path, assetName); });
}

// The manager stores itself when it is created; no search of the scenes is needed.
bool BundlesDisabled() {
    return AssetBundleManager::HasInstance() && AssetBundleManager::Instance()->IsDisabledBundles();
}

}  // namespace

bool AssetBundleCache::IsAssetBundleCached(std::string_view assetBundleName) {
    // With bundles disabled every name counts as cached, though GetCachedAssetBundle may still
    // return null for it.
    return BundlesDisabled() || _cachedAssetBundles.contains(assetBundleName);
}

std::shared_ptr<Platform::AssetBundle> AssetBundleCache::GetCachedAssetBundle(
    std::string_view assetBundleName) {
    const auto found = _cachedAssetBundles.find(assetBundleName);
    return found == _cachedAssetBundles.end() ? nullptr : found->second.ref.AssetBundle();
}

std::string AssetBundleCache::GetAssetBundleNameByAssetName(std::string_view assetName) {
    // Lists stay in the order in which their bundles were first recorded, so the earliest wins
    // when two bundles hold the same file name.
    for (const auto& [bundleName, paths] : _assetNames) {
        if (ListHolds(paths, assetName)) {
            return bundleName;
        }
    }
    throw AssetNotFoundException(fmt::format("Asset \"{}\" not found!", assetName));
}

bool AssetBundleCache::AssetBundleHasAsset(std::string_view assetBundleName,
                                           std::string_view assetName) {
    const std::vector<std::string>* paths = AssetNames(assetBundleName);
    return paths != nullptr && ListHolds(*paths, assetName);
}

void AssetBundleCache::CacheAssetBundle(const std::string& assetBundleName,
                                        std::shared_ptr<Platform::AssetBundle> assetBundle) {
    if (const auto earlier = _cachedAssetBundles.find(assetBundleName);
        earlier != _cachedAssetBundles.end()) {
        // The earlier bundle is unmounted before its entry goes, since mountedIn is kept only
        // there. The new entry gets its own AssetBundleRef, so earlier references do not carry
        // over.
        Unmount(earlier->second);
        _cachedAssetBundles.erase(earlier);
    }
    Entry& entry =
        _cachedAssetBundles.emplace(assetBundleName, Entry{AssetBundleRef(assetBundle), nullptr})
            .first->second;
    Mount(entry);
    AddAssetNames(assetBundleName, assetBundle);
}

void AssetBundleCache::AddAssetNames(const std::string& assetBundleName,
                                     const std::shared_ptr<Platform::AssetBundle>& assetBundle) {
    if (assetBundle == nullptr || assetBundle->IsStreamedSceneAssetBundle()) {
        return;
    }
    std::vector<std::string> paths = assetBundle->GetAllAssetNames();
    const auto earlier =
        std::find_if(_assetNames.begin(), _assetNames.end(),
                     [&](const AssetNameList& list) { return list.first == assetBundleName; });
    // Replacing in place keeps one list per bundle and its position in the search order.
    if (earlier != _assetNames.end()) {
        earlier->second = std::move(paths);
    } else {
        _assetNames.emplace_back(assetBundleName, std::move(paths));
    }
}

bool AssetBundleCache::AddReference(std::string_view assetBundleName) {
    const auto found = _cachedAssetBundles.find(assetBundleName);
    if (found == _cachedAssetBundles.end()) {
        return false;
    }
    found->second.ref.AddReference();
    return true;
}

void AssetBundleCache::UnloadAssetBundle(const std::string& assetBundleName) {
    const auto found = _cachedAssetBundles.find(assetBundleName);
    if (found == _cachedAssetBundles.end()) {
        return;
    }
    Entry& entry = found->second;
    if (entry.ref.RemoveReference() > 0) {
        return;
    }
    // Unmounting comes before unloading, and the map entry is erased after both because entry
    // refers into it.
    Unmount(entry);
    if (entry.ref.AssetBundle() != nullptr) {
        entry.ref.AssetBundle()->Unload(true);
    }
    _cachedAssetBundles.erase(found);
    std::erase_if(_assetNames,
                  [&](const AssetNameList& list) { return list.first == assetBundleName; });
}

void AssetBundleCache::UnloadAll() {
    // Walks a copy of the names, as UnloadAssetBundle may erase the entry an iterator over the map
    // would stand on.
    for (const std::string& name : CachedAssetBundleNames()) {
        UnloadAssetBundle(name);
    }
}

std::vector<std::string> AssetBundleCache::CachedAssetBundleNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _cachedAssetBundles) {
        names.push_back(name);
    }
    return names;
}

int AssetBundleCache::ReferenceCount(std::string_view assetBundleName) {
    const auto found = _cachedAssetBundles.find(assetBundleName);
    return found == _cachedAssetBundles.end() ? 0 : found->second.ref.ReferenceCount();
}

void AssetBundleCache::Mount(Entry& entry) {
    // Without a bundle or a current engine mountedIn stays null, which later tells Unmount that
    // there is nothing to undo.
    if (entry.ref.AssetBundle() == nullptr || !Platform::Engine::HasCurrent()) {
        return;
    }
    entry.mountedIn = &Platform::Engine::Current().Assets();
    entry.ref.AssetBundle()->Mount(*entry.mountedIn);
}

// Only the table of the engine that is still current is unmounted from: a table whose engine
// has gone has no sources left to remove.
void AssetBundleCache::Unmount(Entry& entry) {
    if (entry.mountedIn == nullptr || !Platform::Engine::HasCurrent() ||
        &Platform::Engine::Current().Assets() != entry.mountedIn) {
        return;
    }
    // The bundle cannot be null here, since Mount sets mountedIn only for an entry that has one.
    entry.ref.AssetBundle()->Unmount(*entry.mountedIn);
    entry.mountedIn = nullptr;
}

// The result points into _assetNames, so it must not be kept across a change to that list.
const std::vector<std::string>* AssetBundleCache::AssetNames(std::string_view assetBundleName) {
    for (const auto& [name, paths] : _assetNames) {
        if (name == assetBundleName) {
            return &paths;
        }
    }
    return nullptr;
}

}  // namespace ZivGames::AssetBundleSystem
