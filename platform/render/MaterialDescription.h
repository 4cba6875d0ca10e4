#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class FieldVisitor;
class Material;

// A material written as template data: {"shader": "Model", "floats": [{"name", "value"}],
// "colors": [{"name", "value": [r, g, b, a]}], "textures": [{"name", "texture"}],
// "keywords": [...]}. Each renderer makes its own material from it.
class MaterialDescription {
public:
    std::shared_ptr<Material> Create(std::string name) const;

    void VisitFields(FieldVisitor& visitor);

private:
    struct FloatValue {
        std::string name;
        float value = 0;
        void VisitFields(FieldVisitor& visitor);
    };
    struct ColorValue {
        std::string name;
        glm::vec4 value{1.0f};
        void VisitFields(FieldVisitor& visitor);
    };
    struct TextureValue {
        std::string name;
        std::string texture;
        void VisitFields(FieldVisitor& visitor);
    };

    std::string _shader = "Model";
    std::vector<FloatValue> _floats;
    std::vector<ColorValue> _colors;
    std::vector<TextureValue> _textures;
    std::vector<std::string> _keywords;
};

}  // namespace Platform
