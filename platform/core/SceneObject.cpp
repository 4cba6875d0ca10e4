/*
 * Keeps an object's scene and its effective active state in step with its parent. A change of its
 * own flag or of the parent runs RefreshActiveInHierarchy, which passes each component to the
 * engine and then descends to the children.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace Platform {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : _engine(&engine), _scene(&scene), _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Both links are set before Register, so the engine gets a component that already knows its
    // object.
    added._object = this;
    added._transform = &_transform;
    _components.push_back(std::move(component));
    _engine->Register(added);
    return added;
}

void SceneObject::OnParentChanged() {
    Transform* parent = _transform.Parent();
    if (parent != nullptr && &parent->Object().GetScene() != _scene) {
        MoveToScene(parent->Object().GetScene());
    }
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    const bool active = _activeSelf && (parent == nullptr || parent->Object()._activeInHierarchy);
    // No change here means none below, so the walk stops: under an inactive parent,
    // SetActive(false) on a child ends here.
    if (active == _activeInHierarchy) {
        return;
    }
    // Stored before the children are visited, since they compute theirs from it.
    _activeInHierarchy = active;
    // Indexed loops: callbacks may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _engine->Refresh(*_components[i]);
    }
    for (std::size_t i = 0; i < _transform.Children().size(); ++i) {
        _transform.Children()[i]->Object().RefreshActiveInHierarchy();
    }
}

void SceneObject::MoveToScene(Scene& scene) {
    _scene = &scene;
    for (Transform* child : _transform.Children()) {
        child->Object().MoveToScene(scene);
    }
}

}  // namespace Platform
