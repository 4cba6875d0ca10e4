/*
 * Turns template data into materials. The VisitFields methods give a visitor the field names and
 * members, and Create replays the lists into a new Material through its setters. Create leaves the
 * description unchanged, so one description can build several independent materials.
 */
#include "platform/render/MaterialDescription.h"

#include "platform/core/FieldVisitor.h"
#include "platform/render/Material.h"

namespace Platform {

void MaterialDescription::FloatValue::VisitFields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("value", value);
}

void MaterialDescription::ColorValue::VisitFields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("value", value);
}

void MaterialDescription::TextureValue::VisitFields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("texture", texture);
}

void MaterialDescription::VisitFields(FieldVisitor& visitor) {
    visitor.Field("shader", _shader);
    visitor.Field("floats", _floats);
    visitor.Field("colors", _colors);
    visitor.Field("textures", _textures);
    visitor.Field("keywords", _keywords);
}

std::shared_ptr<Material> MaterialDescription::Create(std::string name) const {
    auto material = std::make_shared<Material>(std::move(name), _shader);
    // Entries are applied in list order and the setter overwrites, so for a name listed twice with
    // 0.2 and then 0.7 the material ends up with 0.7.
    for (const FloatValue& value : _floats) {
        material->SetFloat(value.name, value.value);
    }
    for (const ColorValue& value : _colors) {
        material->SetColor(value.name, value.value);
    }
    for (const TextureValue& value : _textures) {
        material->SetTexture(value.name, value.texture);
    }
    for (const std::string& keyword : _keywords) {
        material->EnableKeyword(keyword);
    }
    return material;
}

}  // namespace Platform
