#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

// Finds assets by name: first among those added directly, then through the sources
// (bundles plug in as sources), in the order they were added.
class AssetTable {
public:
    // Returns the asset of that name and kind, or null.
    using Source =
        std::function<std::shared_ptr<Asset>(std::string_view name, const std::type_info&)>;

    void Add(std::shared_ptr<Asset> asset);
    void Remove(std::string_view name);
    void Clear();
    // Returns an id for RemoveSource.
    int AddSource(Source source);
    void RemoveSource(int id);

    // Null when no asset of that name has the kind.
    std::shared_ptr<Asset> Find(std::string_view name, const std::type_info& kind) const;
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(Find(name, typeid(T)));
    }
    // Throws AssetNotFound with the name.
    template <class T>
    std::shared_ptr<T> Get(std::string_view name) const {
        if (auto asset = Find<T>(name)) {
            return asset;
        }
        throw AssetNotFound("Asset \"" + std::string(name) + "\" not found!");
    }

private:
    std::multimap<std::string, std::shared_ptr<Asset>, std::less<>> _assets;
    std::vector<std::pair<int, Source>> _sources;
    int _nextSourceId = 1;
};

}  // namespace Platform
