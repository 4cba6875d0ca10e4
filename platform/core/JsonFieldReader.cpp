/*
 * Reads fields from a JSON tree through a stack of levels, one for each open node. The constructor
 * pushes the root; BeginRecord, BeginList and BeginElement push a child, and the matching End
 * calls pop it. A field read resolves its name in the top level through Lookup, which also notes
 * the key as read. When a level closes, Pop warns about object keys that were never noted, so the
 * root's leftovers are reported only by the destructor.
 */
#include "platform/core/JsonFieldReader.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Platform {

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, const AssetTable& assets,
                                 ObjectResolver resolver, std::string context)
    : _assets(assets), _resolver(std::move(resolver)), _context(std::move(context)) {
    Push(fields, "");
}

JsonFieldReader::~JsonFieldReader() {
    // Also closes levels left open by a caller that stopped early, innermost first, so their keys
    // are checked too.
    while (!_levels.empty()) {
        Pop();
    }
}

const nlohmann::json* JsonFieldReader::Lookup(std::string_view name) {
    Level& level = _levels.back();
    // An empty name stands for the level's own node: after BeginElement, Field("", x) reads the
    // list element itself.
    if (name.empty()) {
        return level.node;
    }
    // A list or plain value has no keys, so a named field counts as absent and logs nothing.
    if (!level.node->is_object()) {
        return nullptr;
    }
    auto it = level.node->find(name);
    if (it == level.node->end()) {
        return nullptr;
    }
    // Noted before the value's kind is checked, so a value of the wrong kind gets one warning and
    // not a second one as an unknown key.
    level.read.emplace(name);
    return &*it;
}

std::string JsonFieldReader::PathOf(std::string_view name) const {
    const std::string& base = _levels.back().path;
    if (name.empty()) {
        return base;
    }
    // Base "items[2]" and name "size" give "items[2].size"; at the root the name stands alone.
    return base.empty() ? std::string(name) : base + "." + std::string(name);
}

void JsonFieldReader::Warn(std::string_view name, std::string_view problem) {
    ++_warnings;
    Log::Warning("[Templates] {}: field \"{}\" {}", _context, PathOf(name), problem);
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    if (const nlohmann::json* node = Lookup(name)) {
        node->is_boolean() ? void(value = node->get<bool>()) : Warn(name, "is not true or false");
    }
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    if (const nlohmann::json* node = Lookup(name)) {
        // A number written with a fraction, even 3.0, is held as a float by the JSON library and
        // is refused here.
        node->is_number_integer() ? void(value = node->get<int>())
                                  : Warn(name, "is not an integer");
    }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    if (const nlohmann::json* node = Lookup(name)) {
        node->is_number() ? void(value = node->get<float>()) : Warn(name, "is not a number");
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    if (const nlohmann::json* node = Lookup(name)) {
        node->is_string() ? void(value = node->get<std::string>()) : Warn(name, "is not a string");
    }
}

template <int N, class V>
void JsonFieldReader::ReadVector(std::string_view name, V& value) {
    const nlohmann::json* node = Lookup(name);
    if (node == nullptr) {
        return;
    }
    if (!node->is_array() || node->size() != N) {
        Warn(name, fmt::format("is not a list of {} numbers", N));
        return;
    }
    // Elements are collected in a temporary, so a list such as [1, 2, "x"] leaves the whole vector
    // unchanged.
    V read{};
    for (int i = 0; i < N; ++i) {
        if (!(*node)[i].is_number()) {
            Warn(name, fmt::format("is not a list of {} numbers", N));
            return;
        }
        read[i] = (*node)[i].get<float>();
    }
    value = read;
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) {
    ReadVector<2>(name, value);
}
void JsonFieldReader::Field(std::string_view name, glm::vec3& value) {
    ReadVector<3>(name, value);
}
void JsonFieldReader::Field(std::string_view name, glm::vec4& value) {
    ReadVector<4>(name, value);
}

void JsonFieldReader::Field(std::string_view name, glm::quat& value) {
    glm::vec3 degrees = EulerAngles(value);
    // ReadVector returns nothing, so an unchanged warning count shows that it refused nothing, and
    // the second Lookup rules out an absent field. In both other cases the rotation keeps its
    // exact value.
    const int before = _warnings;
    ReadVector<3>(name, degrees);
    if (_warnings == before && Lookup(name) != nullptr) {
        value = EulerRotation(degrees);
    }
}

void JsonFieldReader::ObjectField(std::string_view name, SceneObject*& object) {
    const nlohmann::json* node = Lookup(name);
    if (node == nullptr) {
        return;
    }
    // Null clears the reference, while an unknown id leaves the old one in place.
    if (node->is_null()) {
        object = nullptr;
    } else if (!node->is_string()) {
        Warn(name, "is not an object id");
    } else if (SceneObject* found = _resolver(node->get_ref<const std::string&>())) {
        object = found;
    } else {
        Warn(name, fmt::format("refers to unknown object id \"{}\"", node->get<std::string>()));
    }
}

void JsonFieldReader::AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                                 const std::type_info& kind) {
    const nlohmann::json* node = Lookup(name);
    if (node == nullptr) {
        return;
    }
    if (node->is_null()) {
        asset = nullptr;
    } else if (!node->is_string()) {
        Warn(name, "is not an asset name");
    } else if (auto found = _assets.Find(node->get_ref<const std::string&>(), kind)) {
        asset = std::move(found);
    } else {
        Warn(name, fmt::format("names a missing asset \"{}\"", node->get<std::string>()));
    }
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
    const nlohmann::json* node = Lookup(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_object()) {
        Warn(name, "is not a record");
        return false;
    }
    // The caller owes an EndRecord after true and none after false. With an empty name the same
    // node is pushed again, the case Pop merges.
    Push(*node, PathOf(name));
    return true;
}

void JsonFieldReader::EndRecord() {
    Pop();
}

bool JsonFieldReader::BeginList(std::string_view name, std::size_t& count) {
    const nlohmann::json* node = Lookup(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_array()) {
        Warn(name, "is not a list");
        return false;
    }
    count = node->size();
    Push(*node, PathOf(name));
    return true;
}

void JsonFieldReader::BeginElement(std::size_t index) {
    const Level& list = _levels.back();
    Push((*list.node)[index], fmt::format("{}[{}]", list.path, index));
}

void JsonFieldReader::EndElement() {
    Pop();
}
void JsonFieldReader::EndList() {
    Pop();
}

void JsonFieldReader::Push(const nlohmann::json& node, std::string path) {
    _levels.push_back({&node, std::move(path), {}});
}

void JsonFieldReader::Pop() {
    Level& level = _levels.back();
    // BeginElement(0) followed by BeginRecord("") puts one node on the stack twice. Checking at
    // the inner level would report keys that the element level reads itself, so the noted keys are
    // handed down and checked once.
    const bool sameNodeBelow =
        _levels.size() >= 2 && _levels[_levels.size() - 2].node == level.node;
    if (sameNodeBelow) {
        // A record read as a list element: the element level checks the keys.
        _levels[_levels.size() - 2].read.merge(level.read);
    } else if (level.node->is_object()) {
        for (const auto& [key, value] : level.node->items()) {
            if (!level.read.contains(key)) {
                ++_warnings;
                Log::Warning("[Templates] {}: no field \"{}\"", _context,
                             level.path.empty() ? key : level.path + "." + key);
            }
        }
    }
    _levels.pop_back();
}

}  // namespace Platform
