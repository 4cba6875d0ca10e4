#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// Stored settings: integers, floats and strings by key, kept in memory and written to a JSON
// file only by Save(). A key holds one value of one kind; setting another kind replaces it and
// a getter of another kind returns its default. Main thread only.
class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // Loads the file at once (see Load).
    explicit SettingsStore(std::filesystem::path file);

    // Replaces the values in memory with the file's. A missing, empty or malformed file leaves
    // no values and logs one warning; returns whether the file was read.
    bool Load();
    // Writes every value through an atomic replace. On failure logs one error, keeps the previous
    // file and the values in memory, and returns false. The destructor does not save.
    bool Save() const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    // JSON has no NaN or infinity: such values are refused with a warning.
    void SetFloat(std::string_view key, float value);
    // Invalid UTF-8 is saved with replacement characters.
    void SetString(std::string_view key, std::string value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return _file; }

private:
    template <class T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    Values _values;
};

}  // namespace Platform
