/*
 * Keeps the configuration parameters as text in one map filled in two passes: first the embedded
 * JSON, then the override file, so a member of the file replaces the embedded one of the same id.
 * Lookups find nothing until Init has run. The native methods work on one shared configuration
 * object, so what "init" loads is what "getRemoteConfigParameter" reads.
 */
#include "platform/device/DesktopRemoteConfiguration.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"

namespace Platform {

namespace {

// A string is taken out directly because dump() would keep its JSON quotes: "on" stays on, while 3
// becomes 3 and true becomes true.
std::string AsText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view origin) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object
    // either, so it takes the same warning path as a valid array or number.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("[RemoteConfiguration] Ignoring {}: not a JSON object", origin);
        return std::nullopt;
    }
    return json;
}

}  // namespace

DesktopRemoteConfiguration::DesktopRemoteConfiguration(std::filesystem::path dataFolder)
    : _overrideFile(std::move(dataFolder) / OverrideFileName) {}

NativeMethods DesktopRemoteConfiguration::Methods(
    std::shared_ptr<DesktopRemoteConfiguration> configuration) {
    // Each lambda holds its own shared_ptr, so the configuration lives as long as either method
    // can be called.
    return {
        {"init",
         [configuration](const NativeArguments& arguments) {
             configuration->Init(ArgumentAt<std::string>(arguments, 0),
                                 ArgumentAt<float>(arguments, 1), ArgumentAt<bool>(arguments, 2));
             return NativeValue{};
         }},
        {"getRemoteConfigParameter",
         [configuration](const NativeArguments& arguments) {
             return NativeValue{configuration->Parameter(ArgumentAt<std::string>(arguments, 0))};
         }},
    };
}

void DesktopRemoteConfiguration::Init(const std::string& embeddedJson, float cacheExpiryHours,
                                      bool debugMode) {
    // A second Init starts afresh; ids that are in neither source now do not linger from the
    // first.
    _values.clear();
    if (const auto embedded = ParseObject(embeddedJson, "the embedded configuration")) {
        for (const auto& [id, value] : embedded->items()) {
            _values.insert_or_assign(id, AsText(value));
        }
    }
    ReadOverrides();
    if (debugMode) {
        Log::Info("[RemoteConfiguration] {} parameters, cache expiry {} h", _values.size(),
                  cacheExpiryHours);
    }
}

void DesktopRemoteConfiguration::ReadOverrides() {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(_overrideFile);
    // Without file contents the embedded values stand, and nothing is logged.
    if (!bytes) {
        return;
    }
    const std::string text(bytes->begin(), bytes->end());
    if (const auto overrides = ParseObject(text, _overrideFile.string())) {
        for (const auto& [id, value] : overrides->items()) {
            _values.insert_or_assign(id, AsText(value));
        }
    }
}

std::string DesktopRemoteConfiguration::Parameter(const std::string& id) const {
    const auto found = _values.find(id);
    return found != _values.end() ? found->second : std::string();
}

}  // namespace Platform
