#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "common/PoolDescription.h"
#include "platform/core/Component.h"

namespace VoxelEngine::Utils {

// The scene's pools of ready, inactive instances, one pool per template name. Instances live
// under this component's object while free. Main thread only.
class DynamicObjectPool : public Platform::Component {
public:
    // Set on creation, null before it and after destruction.
    static DynamicObjectPool* Instance() { return _instance; }

    // The pools declared in the scene; the pools in use are made from them at start.
    std::vector<PoolDescription> pools;
    // Frames since start, one per frame update.
    int frame = 0;

    // Same as Create(source, (0, 0, 0)).
    Platform::SceneObject* Create(const std::shared_ptr<Platform::Template>& source);
    // Served by the first pool of the template's name; a template no pool knows gets a new
    // growable pool of one instance.
    Platform::SceneObject* Create(const std::shared_ptr<Platform::Template>& source,
                                  const glm::vec3& position);
    // Served by the first pool of that template name; none, with an error logged, when no
    // pool has it.
    Platform::SceneObject* Create(std::string_view name);
    Platform::SceneObject* Create(std::string_view name, const glm::vec3& position);
    // Deactivates the instance and puts it back under the pool.
    void ReturnObject(Platform::SceneObject& instance);
    // A new growable pool, initialised and appended to the pools in use.
    PoolDescription& AddPoolElement(std::shared_ptr<Platform::Template> source, int size);

    // The first pool in use whose template has that name, or null.
    PoolDescription* FindPool(std::string_view name) const;
    // Empty until start, except for pools made on demand before it.
    const std::vector<std::unique_ptr<PoolDescription>>& PoolList() const { return _poolList; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Platform::Task BuildPoolList();

    static inline DynamicObjectPool* _instance = nullptr;
    // Owned one by one: filling tasks and callers keep pointers to their pool.
    std::vector<std::unique_ptr<PoolDescription>> _poolList;
};

}  // namespace VoxelEngine::Utils
