/*
 * Declares a visitor that reads named fields out of JSON while its caller opens and closes
 * records, lists and elements. Names are resolved in the innermost open level, so a level that was
 * opened must be ended before the caller goes on with the one outside it.
 */
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/AssetTable.h"
#include "platform/core/FieldVisitor.h"

namespace Platform {

// Fills fields from a JSON object. Absent fields keep their values; a value of the wrong kind,
// an unknown reference or asset, and a key that no field reads each log one warning naming
// the context and the field.
class JsonFieldReader : public FieldVisitor {
public:
    using ObjectResolver = std::function<SceneObject*(std::string_view id)>;

    // Keeps a pointer to the JSON and a reference to the asset table, so both must outlive the
    // reader, whose destructor still reads the JSON.
    JsonFieldReader(const nlohmann::json& fields, const AssetTable& assets, ObjectResolver resolver,
                    std::string context);
    ~JsonFieldReader() override;

    // Can grow until the reader is destroyed: keys left unread are counted when their level
    // closes, and the root closes last.
    int Warnings() const { return _warnings; }

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, glm::quat& value) override;
    void ObjectField(std::string_view name, SceneObject*& object) override;
    void AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                    const std::type_info& kind) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndList() override;

    using FieldVisitor::Field;

private:
    // An open node, its path for warnings, such as "items[2]", and the keys read from it so far.
    struct Level {
        const nlohmann::json* node;
        std::string path;
        std::set<std::string, std::less<>> read;
    };

    // Null for an absent field; finding a key also marks it as read.
    const nlohmann::json* Lookup(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void Warn(std::string_view name, std::string_view problem);
    template <int N, class V>
    void ReadVector(std::string_view name, V& value);
    void Push(const nlohmann::json& node, std::string path);
    void Pop();

    const AssetTable& _assets;
    ObjectResolver _resolver;
    std::string _context;
    std::vector<Level> _levels;
    int _warnings = 0;
};

}  // namespace Platform
