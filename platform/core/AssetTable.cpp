/*
 * Looks up assets by name and kind, first in a multimap of directly added ones and then by asking
 * each source in turn. Several assets may share a name, and the kind decides between them. What a
 * source returns is not stored, so the sources are asked again on the next lookup.
 */
#include "platform/core/AssetTable.h"

#include <algorithm>

namespace Platform {

namespace {

bool IsKind(const Asset& asset, const std::type_info& kind) {
    // An asset has the kind of its own type; asking for Asset takes any kind.
    return typeid(asset) == kind || kind == typeid(Asset);
}

}  // namespace

void AssetTable::Add(std::shared_ptr<Asset> asset) {
    // Copied before the asset pointer is moved into the map.
    std::string name = asset->Name();
    _assets.emplace(std::move(name), std::move(asset));
}

void AssetTable::Remove(std::string_view name) {
    // Removes every asset of that name, whatever its kind.
    auto [first, last] = _assets.equal_range(name);
    _assets.erase(first, last);
}

void AssetTable::Clear() {
    _assets.clear();
}

int AssetTable::AddSource(Source source) {
    _sources.emplace_back(_nextSourceId, std::move(source));
    return _nextSourceId++;
}

void AssetTable::RemoveSource(int id) {
    std::erase_if(_sources, [id](const auto& entry) { return entry.first == id; });
}

std::shared_ptr<Asset> AssetTable::Find(std::string_view name, const std::type_info& kind) const {
    auto [first, last] = _assets.equal_range(name);
    // Equal keys keep their insertion order, so the asset added first wins among those that match.
    for (auto it = first; it != last; ++it) {
        if (IsKind(*it->second, kind)) {
            return it->second;
        }
    }
    for (const auto& [id, source] : _sources) {
        if (auto asset = source(name, kind)) {
            return asset;
        }
    }
    return nullptr;
}

}  // namespace Platform
