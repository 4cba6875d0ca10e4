/*
 * Hands out instances from pools found by template name, and takes them back by deactivating and
 * reparenting them. The declared pools are only descriptions: one frame after start, BuildPoolList
 * makes the working pools from them. A request with a template makes a missing pool through
 * AddPoolElement, while a request by name alone gives null.
 */
#include "common/DynamicObjectPool.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace VoxelEngine::Utils {

void DynamicObjectPool::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("pools", pools);
}

void DynamicObjectPool::OnCreate() {
    _instance = this;
}

void DynamicObjectPool::OnDestroy() {
    // A pool destroyed after a newer one was created must not clear the newer one's pointer.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void DynamicObjectPool::OnStart() {
    StartTask(BuildPoolList());
}

void DynamicObjectPool::OnUpdate() {
    ++frame;
}

Platform::Task DynamicObjectPool::BuildPoolList() {
    co_await Platform::WaitOneFrame();
    // Pools made on demand before start stay, after the declared ones.
    std::vector<std::unique_ptr<PoolDescription>> madeOnDemand = std::move(_poolList);
    _poolList.clear();
    for (const PoolDescription& declared : pools) {
        _poolList.push_back(std::make_unique<PoolDescription>(
            declared.Template(), declared.PoolSize(), declared.Growable()));
    }
    // Indexed: an instance's callbacks may add pools on demand meanwhile.
    const std::size_t declaredCount = _poolList.size();
    // The count is fixed beforehand because AddPoolElement initialises the pools it appends;
    // running on to them would initialise them twice.
    for (std::size_t i = 0; i < declaredCount; ++i) {
        _poolList[i]->Initialize(*this);
    }
    // With A and B declared and another A made on demand earlier, the order becomes A, B, earlier
    // A, so FindPool now gives the declared A.
    for (auto& pool : madeOnDemand) {
        _poolList.push_back(std::move(pool));
    }
}

PoolDescription* DynamicObjectPool::FindPool(std::string_view name) const {
    for (const auto& pool : _poolList) {
        // Pools without a template are passed over. Only names are compared, so different
        // templates with the same name share the first pool.
        if (pool->Template() != nullptr && pool->Template()->Name() == name) {
            return pool.get();
        }
    }
    return nullptr;
}

Platform::SceneObject* DynamicObjectPool::Create(
    const std::shared_ptr<Platform::Template>& source) {
    return Create(source, glm::vec3(0.0f));
}

Platform::SceneObject* DynamicObjectPool::Create(const std::shared_ptr<Platform::Template>& source,
                                                 const glm::vec3& position) {
    if (source == nullptr) {
        Platform::Log::Error("[DynamicObjectPool] An instance of no template was requested");
        return nullptr;
    }
    PoolDescription* pool = FindPool(source->Name());
    if (pool == nullptr) {
        pool = &AddPoolElement(source, 1);
    }
    return pool->Create(source->Name(), position);
}

Platform::SceneObject* DynamicObjectPool::Create(std::string_view name) {
    return Create(name, glm::vec3(0.0f));
}

Platform::SceneObject* DynamicObjectPool::Create(std::string_view name, const glm::vec3& position) {
    PoolDescription* pool = FindPool(name);
    if (pool == nullptr) {
        Platform::Log::Error("[DynamicObjectPool] Pool for template \"{}\" not found", name);
        return nullptr;
    }
    return pool->Create(name, position);
}

// No PoolDescription is told of the return; only the instance's active state and parent change.
void DynamicObjectPool::ReturnObject(Platform::SceneObject& instance) {
    instance.SetActive(false);
    instance.GetTransform().SetParent(&GetTransform());
}

PoolDescription& DynamicObjectPool::AddPoolElement(std::shared_ptr<Platform::Template> source,
                                                   int size) {
    // Appended before it is initialised, so a request for the same template during filling finds
    // this pool. The reference stays valid if the list grows, since the vector holds only
    // pointers.
    PoolDescription& pool =
        *_poolList.emplace_back(std::make_unique<PoolDescription>(std::move(source), size, true));
    pool.Initialize(*this);
    return pool;
}

}  // namespace VoxelEngine::Utils
