/*
 * Reads the bundle host and version from a JSON file during construction; the getters then return
 * the stored strings. ReadText chooses by path between a blocking request for a file inside the
 * app package and a plain file read. Parse fills both fields from the text, and an unreadable or
 * malformed file leaves them empty.
 */
#include "assets/AssetBundleSetupResolverDevelopment.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "assets/PackagePath.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/HttpRequest.h"

namespace ZivGames::AssetBundleSystem {
namespace {

constexpr std::string_view Tag = "[AssetBundleSetupResolverDevelopment] ";

// The one read that blocks the main thread: the set-up is needed before anything else loads.
std::optional<std::string> ReadInsidePackage(const std::string& path) {
    Platform::HttpRequest request(path);
    // The short sleep keeps the wait from spinning the processor; the loop ends only when the
    // request reports that it is done.
    while (!request.IsDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!request.Error().empty()) {
        return std::nullopt;
    }
    return std::string(request.Bytes().begin(), request.Bytes().end());
}

// A missing field and one of another type both give an empty string: {"version": "7"} yields "7",
// while {"version": 7} yields "".
std::string StringField(const nlohmann::json& root, const char* name) {
    const auto found = root.find(name);
    return found != root.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

AssetBundleSetupResolverDevelopment::AssetBundleSetupResolverDevelopment()
    : AssetBundleSetupResolverDevelopment(Platform::AppPaths::Current().PackagedData()) {}

AssetBundleSetupResolverDevelopment::AssetBundleSetupResolverDevelopment(
    const std::filesystem::path& packagedDataFolder) {
    const std::string path = (packagedDataFolder / ConfigurationFileName).string();
    if (const std::optional<std::string> text = ReadText(path)) {
        Parse(*text, path);
    }
}

std::optional<std::string> AssetBundleSetupResolverDevelopment::ReadText(const std::string& path) {
    if (PackagePath::IsInsidePackage(path)) {
        return ReadInsidePackage(path);
    }
    std::string error;
    const auto bytes = Platform::ReadFileBytes(path, &error);
    if (!bytes) {
        Platform::Log::Error("{}{} not read: {}", Tag, path, error);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

void AssetBundleSetupResolverDevelopment::Parse(const std::string& text, const std::string& path) {
    // The false turns off parse exceptions: malformed text gives a discarded value, which is not
    // an object, so the check below catches bad syntax as well as, say, a top-level array.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Platform::Log::Error("{}{} is not a JSON object", Tag, path);
        return;
    }
    _version = StringField(root, "version");
    _host = StringField(root, "host");
}

}  // namespace ZivGames::AssetBundleSystem
