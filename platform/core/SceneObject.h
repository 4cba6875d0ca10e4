/*
 * Holds the state of a scene node and the template searches for components by type. A node owns
 * its transform and components, and points at its engine and scene without owning them. Searches
 * take components in the order they were added, then go down the child transforms, and skip
 * components waiting to be destroyed.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace Platform {

class Engine;
struct Scene;

// A named node of a scene: a transform and the components that give it behaviour.
// Created and destroyed through the Engine; destruction takes effect at the end of the frame.
class SceneObject : public Trackable {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const { return *_engine; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Sets the object's own flag; the effective state also depends on the parents, so an active
    // child of an inactive parent stays inactive.
    void SetActive(bool active);
    // Destroy was called; the object goes at the end of the frame.
    bool IsDestroying() const { return _pendingDestroy; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes ownership; the reference returned stays valid until the component is destroyed, even
    // as more are added.
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends to found without clearing it, so several trees can be gathered in one list.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Transform;

    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MoveToScene(Scene& scene);

    Engine* _engine;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // Cached result of the own flag and the parent's cached value, updated from the top down by
    // RefreshActiveInHierarchy.
    bool _activeInHierarchy = true;
    bool _suspended = false;  // under construction: no callbacks yet
    bool _pendingDestroy = false;
    bool _destroyed = false;
    // Declared before the components and so destroyed after them, as each component keeps a
    // pointer to it.
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        // The cast also accepts types derived from T, so asking for a base class gives the first
        // component of any subtype.
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->_pendingDestroy) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get()); match && !component->_pendingDestroy) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object has no active descendants, so the whole branch is skipped.
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* found = GetComponent<T>()) {
        return found;
    }
    // An object A with children B and C, where B has a child D, is searched as A, B, D, C.
    for (const Transform* child : _transform.Children()) {
        if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    for (T* component : GetComponents<T>()) {
        found.push_back(component);
    }
    // Each child appends its whole branch before the next one starts. If found was empty at the
    // start, its first entry is the one GetComponentInChildren returns.
    for (const Transform* child : _transform.Children()) {
        child->Object().GetComponentsInChildren(found, includeInactive);
    }
}

}  // namespace Platform
