/*
 * Turns JSON text into template and scene assets. Parse reads the text, reporting a syntax error
 * as TemplateError, and the constructor then checks the outermost shape only; TemplateBuilder
 * checks the nodes inside when it builds them.
 */
#include "platform/core/Template.h"

namespace Platform {

namespace {

nlohmann::json ParseJson(const std::string& name, std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw TemplateError("\"" + name + "\" is not valid JSON: " + e.what());
    }
}

}  // namespace

Template::Template(std::string name, nlohmann::json root)
    : Asset(std::move(name)), _root(std::move(root)) {
    if (!_root.is_object()) {
        // Name() is used because the parameter has already been moved into the base class.
        throw TemplateError("template \"" + Name() + "\" must be a JSON object");
    }
}

std::shared_ptr<Template> Template::Parse(std::string name, std::string_view json) {
    // Comes first because it needs the name, which the next statement moves away.
    nlohmann::json root = ParseJson(name, json);
    return std::make_shared<Template>(std::move(name), std::move(root));
}

SceneData::SceneData(std::string name, nlohmann::json scene) : Asset(std::move(name)) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        throw TemplateError("scene \"" + Name() + "\" must be an object with an \"objects\" list");
    }
    // Only the list is kept; other keys of the scene are dropped.
    _objects = std::move(scene["objects"]);
}

std::shared_ptr<SceneData> SceneData::Parse(std::string name, std::string_view json) {
    nlohmann::json scene = ParseJson(name, json);
    return std::make_shared<SceneData>(std::move(name), std::move(scene));
}

}  // namespace Platform
