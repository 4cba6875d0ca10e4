/*
 * Stores process-wide shader floats, colours, keywords and a LOD limit in one static object. Value
 * setters go through Assign, which raises a version number when something really changed; keyword
 * and LOD calls raise it each time. A reader can compare Version with the number it last saw
 * instead of comparing the values.
 */
#include "platform/render/ShaderGlobals.h"

#include <map>
#include <set>

namespace Platform {
namespace {

struct Values {
    // std::less<> lets the containers be searched with a string_view directly, without building a
    // std::string for each lookup.
    std::map<std::string, float, std::less<>> Floats;
    std::map<std::string, glm::vec4, std::less<>> Colors;
    std::set<std::string, std::less<>> Keywords;
    int MaximumLOD = 1000;
    unsigned Version = 0;
};

Values& Current() {
    static Values values;
    return values;
}

// Returns a copy, so the result stays valid when the entry is changed or Reset clears the map.
template <class Map>
auto Lookup(const Map& map, std::string_view name, typename Map::mapped_type fallback) {
    const auto found = map.find(name);
    return found == map.end() ? fallback : found->second;
}

// Sets the value without building a key for a name already known; counts a change only.
template <class Map>
void Assign(Map& map, std::string_view name, const typename Map::mapped_type& value) {
    const auto found = map.find(name);
    if (found == map.end()) {
        map.emplace(std::string(name), value);
    } else if (found->second != value) {
        found->second = value;
    } else {
        // An equal value leaves before the increment, so setting the same number every frame does
        // not make the version rise.
        return;
    }
    ++Current().Version;
}

}  // namespace

float ShaderGlobals::GetGlobalFloat(std::string_view name) {
    return Lookup(Current().Floats, name, 0.0f);
}
void ShaderGlobals::SetGlobalFloat(std::string_view name, float value) {
    Assign(Current().Floats, name, value);
}
glm::vec4 ShaderGlobals::GetGlobalColor(std::string_view name) {
    return Lookup(Current().Colors, name, glm::vec4(0.0f));
}
void ShaderGlobals::SetGlobalColor(std::string_view name, const glm::vec4& color) {
    Assign(Current().Colors, name, color);
}
bool ShaderGlobals::HasGlobalFloat(std::string_view name) {
    return Current().Floats.contains(name);
}
bool ShaderGlobals::HasGlobalColor(std::string_view name) {
    return Current().Colors.contains(name);
}

// The version rises even if the keyword was already on.
void ShaderGlobals::EnableKeyword(std::string_view keyword) {
    Current().Keywords.emplace(keyword);
    ++Current().Version;
}
void ShaderGlobals::DisableKeyword(std::string_view keyword) {
    // Found first and erased by iterator, because the search accepts a string_view. A keyword that
    // was not on is no error.
    if (const auto found = Current().Keywords.find(keyword); found != Current().Keywords.end()) {
        Current().Keywords.erase(found);
    }
    ++Current().Version;
}
bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) {
    return Current().Keywords.contains(keyword);
}

int ShaderGlobals::GlobalMaximumLOD() {
    return Current().MaximumLOD;
}
void ShaderGlobals::SetGlobalMaximumLOD(int lod) {
    Current().MaximumLOD = lod;
    ++Current().Version;
}

unsigned ShaderGlobals::Version() {
    return Current().Version;
}
void ShaderGlobals::Reset() {
    // The fresh Values would put the version back to 0, where it could match a number a reader
    // still holds. Carrying it over keeps it moving: 7 becomes 8.
    const unsigned version = Current().Version;
    Current() = Values{};
    Current().Version = version + 1;
}

}  // namespace Platform
