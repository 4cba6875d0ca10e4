#pragma once

#include <string_view>

namespace ZivGames::AssetBundleSystem {

// Paths inside an app package ("jar:file://...") cannot be opened as plain files; they are read
// through the HTTP client or the bundle loader instead. A desktop install has none.
class PackagePath {
public:
    PackagePath() = delete;

    static constexpr std::string_view Prefix = "jar:";
    static bool IsInsidePackage(std::string_view path) { return path.starts_with(Prefix); }
};

}  // namespace ZivGames::AssetBundleSystem
