#pragma once

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/assets/AssetDecoders.h"

namespace ZivGames::AssetBundleSystem {

// A record loader that logs what is wrong and gives null.
template <class Record>
using RecordLoader = std::shared_ptr<Record> (*)(std::string, std::string_view,
                                                 const Platform::AssetTable&);

// Decodes bundle records of `typeName` with `load`; a bundle wants a failure thrown, so a null
// record becomes an error naming it.
template <class Record>
void RegisterDataRecord(const std::string& typeName, RecordLoader<Record> load) {
    Platform::AssetDecoders::RegisterDataType(
        typeName,
        [typeName, load](std::string name, std::string_view json,
                         const Platform::AssetTable& assets) -> std::shared_ptr<Platform::Asset> {
            std::string what = fmt::format("{} \"{}\"", typeName, name);
            if (auto record = load(std::move(name), json, assets)) {
                return record;
            }
            throw std::runtime_error(what + " is not a valid record (see the log)");
        });
}

}  // namespace ZivGames::AssetBundleSystem
