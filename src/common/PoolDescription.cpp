/*
 * Hands out instances of one template by moving and activating an inactive one; deactivating an
 * instance is all it takes to give it back. Initialize makes the slots and starts filling them,
 * after which Create searches round-robin, then either grows the pool or begins a period of
 * refusals. Until Initialize has run with a template there is no owner, and Create returns null.
 */
#include "common/PoolDescription.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace VoxelEngine::Utils {

PoolDescription::PoolDescription(std::shared_ptr<Platform::Template> source, int poolSize,
                                 bool growable)
    : _template(std::move(source)), _poolSize(poolSize), _growable(growable) {}

void PoolDescription::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_template", _template);
    visitor.Field("_poolSize", _poolSize);
    visitor.Field("_growable", _growable);
}

void PoolDescription::Initialize(DynamicObjectPool& owner) {
    if (_template == nullptr) {
        Platform::Log::Error("[DynamicObjectPool] A pool of \"{}\" has no template",
                             owner.Object().Name());
        return;
    }
    _owner = &owner;
    // The slots must exist before the task starts, because Fill writes to them by index. A
    // negative size gives no slots and no loop passes.
    _pool.assign(std::max(_poolSize, 0), nullptr);
    // A size of 20 is spread over frames because 20 % 5 is 0; a size of 12 is filled in one go.
    owner.StartTask(Fill(_poolSize, _poolSize % StagedFillMultiple == 0));
}

Platform::Task PoolDescription::Fill(int count, bool staged) {
    // The count is fixed here: slots added by GrowUp meanwhile are already filled.
    for (int i = 0; i < count; ++i) {
        _pool[i] = &Instantiate(i);
        if (staged) {
            co_await Platform::WaitOneFrame();
        }
    }
}

Platform::SceneObject* PoolDescription::Create(std::string_view name, const glm::vec3& position) {
    if (_owner == nullptr || _owner->frame < _denyUntilFrame) {
        return nullptr;
    }
    if (Platform::SceneObject* instance = TakeFree(position)) {
        return instance;
    }
    if (_growable) {
        GrowUp();
        // The new slot is inactive, so this second search finds it.
        return TakeFree(position);
    }
    // Running dry at frame 100 refuses frames 100 to 129; frame 130 searches again.
    _denyUntilFrame = _owner->frame + RefusalFrames;
    Platform::Log::Warning(
        "[DynamicObjectPool] Pool for template \"{}\" is exhausted: requests are refused for {} "
        "frames",
        name, RefusalFrames);
    return nullptr;
}

Platform::SceneObject* PoolDescription::TakeFree(const glm::vec3& position) {
    const int size = static_cast<int>(_pool.size());
    for (int step = 0; step < size; ++step) {
        // Wraps around: with 4 slots and _iterator at 3 the order is 3, 0, 1, 2, so instances take
        // turns.
        const int slot = (_iterator + step) % size;
        Platform::SceneObject* instance = _pool[slot].Get();
        if (instance != nullptr && !instance->ActiveSelf() && !instance->IsDestroying()) {
            // Set before activating: enable callbacks may ask this pool again.
            _iterator = (slot + 1) % size;
            instance->GetTransform().SetPosition(position);
            instance->SetActive(true);
            return instance;
        }
    }
    return nullptr;
}

void PoolDescription::GrowUp() {
    const int index = static_cast<int>(_pool.size());
    _pool.emplace_back(&Instantiate(index));
    _poolSize = index + 1;
}

Platform::SceneObject& PoolDescription::Instantiate(int index) {
    Platform::Transform& parent = _owner->GetTransform();
    // Built under the parent, the instance keeps the template's own local scale.
    Platform::SceneObject& instance = _owner->GetEngine().Instantiate(*_template, &parent);
    // Inactive means free; left active, the new slot would count as taken.
    instance.SetActive(false);
    instance.SetName(fmt::format("{} {:04}", instance.Name(), index));
    return instance;
}

}  // namespace VoxelEngine::Utils
