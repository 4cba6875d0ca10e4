#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace Platform {
class FieldVisitor;
class SceneObject;
class Template;
}  // namespace Platform

namespace VoxelEngine::Utils {

class DynamicObjectPool;

// The pool of one template: its settings from the scene and its instances. An instance is free
// while it is inactive. Main thread only.
class PoolDescription {
public:
    // A dry fixed pool refuses requests for this many frames of its owner.
    static constexpr int RefusalFrames = 30;
    // Pools whose size is a multiple of this fill one instance a frame.
    static constexpr int StagedFillMultiple = 5;

    PoolDescription() = default;
    PoolDescription(std::shared_ptr<Platform::Template> source, int poolSize, bool growable);

    // Pools are matched by the template's name.
    const std::shared_ptr<Platform::Template>& Template() const { return _template; }
    int PoolSize() const { return _poolSize; }
    bool Growable() const { return _growable; }
    // One slot per instance; a slot stays empty until the pool has filled it.
    const std::vector<Platform::Handle<Platform::SceneObject>>& Pool() const { return _pool; }
    // Requests are refused while the owner's frame is below it.
    int DenyUntilFrame() const { return _denyUntilFrame; }
    // The slot where the next search starts.
    int Iterator() const { return _iterator; }
    DynamicObjectPool* Owner() const { return _owner; }

    // Makes the empty slots and fills them in a task of the owner: one instance a frame when
    // the size is a multiple of 5, else all at once. The first instance is made at once.
    void Initialize(DynamicObjectPool& owner);
    // A free instance moved to the world position and activated, or null when none is free
    // and the pool cannot grow, or while it refuses requests.
    Platform::SceneObject* Create(std::string_view name, const glm::vec3& position);
    // Adds one slot with a new instance. After Initialize only, as Instantiate.
    void GrowUp();
    // A new free instance under the owner, named after its slot: "X(Clone) 0003".
    Platform::SceneObject& Instantiate(int index);

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    Platform::Task Fill(int count, bool staged);
    Platform::SceneObject* TakeFree(const glm::vec3& position);

    std::shared_ptr<Platform::Template> _template;
    int _poolSize = 0;
    bool _growable = false;
    std::vector<Platform::Handle<Platform::SceneObject>> _pool;
    int _denyUntilFrame = 0;
    int _iterator = 0;
    DynamicObjectPool* _owner = nullptr;
};

}  // namespace VoxelEngine::Utils
