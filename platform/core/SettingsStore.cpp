/*
 * Keeps typed settings in memory and moves them to and from a JSON file. Load reads the bytes,
 * parses them and converts each value, and takes over the result only if every step worked;
 * otherwise the store stays empty and the getters return the defaults passed to them. Setters
 * change memory alone, so nothing reaches the file until Save.
 */
#include "platform/core/SettingsStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

std::optional<SettingsStore::Value> IntFromJson(const Json& json) {
    // The parser holds non-negative integers as unsigned; they are compared as such, because one
    // above the signed 64-bit range would wrap to a negative number. 3000000000 exceeds 2147483647
    // and is refused.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(value);
        }
        return std::nullopt;
    }
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<SettingsStore::Value> FloatFromJson(const Json& json) {
    const auto value = json.get<double>();
    // Checked as a double, before narrowing: 1e39 is beyond the largest float, about 3.4e38, and
    // is refused.
    if (std::abs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<SettingsStore::Value> ValueFromJson(const Json& json) {
    // The spelling in the file decides the type: 2 becomes an int and 2.0 a float, so GetFloat
    // finds nothing under a key written as 2.
    if (json.is_number_integer()) {
        return IntFromJson(json);
    }
    if (json.is_number_float()) {
        return FloatFromJson(json);
    }
    if (json.is_string()) {
        return json.get<std::string>();
    }
    // Booleans, null, lists and nested objects end here.
    return std::nullopt;
}

// The values of a settings document, or nothing with `problem` set.
std::optional<SettingsStore::Values> ValuesFromBytes(const std::vector<std::uint8_t>& bytes,
                                                     std::string& problem) {
    if (bytes.empty()) {
        problem = "the file is empty";
        return std::nullopt;
    }
    Json document;
    try {
        document = Json::parse(bytes);
    } catch (const Json::parse_error& error) {
        problem = fmt::format("not JSON ({})", error.what());
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = fmt::format("expected a JSON object, found {}", document.type_name());
        return std::nullopt;
    }
    SettingsStore::Values values;
    for (const auto& [key, json] : document.items()) {
        std::optional<SettingsStore::Value> value = ValueFromJson(json);
        if (!value) {
            // One bad value rejects the whole document, so settings are never half loaded.
            problem = fmt::format("\"{}\" is not an integer, float or string in range", key);
            return std::nullopt;
        }
        values.emplace(key, std::move(*value));
    }
    return values;
}

Json ToJson(const SettingsStore::Values& values) {
    Json document = Json::object();
    for (const auto& [key, value] : values) {
        // Each value keeps its JSON kind: a float 2.0f is written as 2.0 and so comes back as a
        // float.
        std::visit([&document, &key](const auto& held) { document[key] = held; }, value);
    }
    return document;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

bool SettingsStore::Load() {
    // Cleared before reading, so a failed reload does not leave old values behind.
    _values.clear();
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(_file, &problem);
    if (!bytes) {
        Log::Warning("[Settings] Using defaults: {}", problem);
        return false;
    }
    std::optional<Values> values = ValuesFromBytes(*bytes, problem);
    if (!values) {
        Log::Warning("[Settings] Using defaults: {}: {}", _file.string(), problem);
        return false;
    }
    _values = std::move(*values);
    return true;
}

bool SettingsStore::Save() const {
    // Text that is not valid UTF-8 gets replacement characters, where the default handler would
    // throw.
    const std::string text =
        ToJson(_values).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomically(_file, text, &error)) {
        Log::Error("[Settings] Settings not saved: {}", error);
        return false;
    }
    return true;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity: the library would write null, which ValueFromJson refuses, and
    // the next Load would then drop every setting.
    if (!std::isfinite(value)) {
        Log::Warning("[Settings] Refused {} for \"{}\": not a finite number", value, key);
        return;
    }
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
    }
}

void SettingsStore::DeleteAll() {
    _values.clear();
}

template <class T>
const T* SettingsStore::Find(std::string_view key) const {
    auto found = _values.find(key);
    // get_if gives null for another type, so a key of the wrong type looks the same as a missing
    // one. The pointer leads into _values and must not be kept past a change to the entry.
    return found != _values.end() ? std::get_if<T>(&found->second) : nullptr;
}

void SettingsStore::Set(std::string_view key, Value value) {
    // An existing entry is overwritten, type included; emplace alone would keep the old value.
    if (auto found = _values.find(key); found != _values.end()) {
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace Platform
