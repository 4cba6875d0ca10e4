/*
 * Puts a cell under a fixed grid place and remembers both its interface pointer and a component
 * handle, which later tells whether the cell still exists.
 */
#include "catalogue/GridLayoutCell.h"

#include <stdexcept>

#include "catalogue/IGridCell.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace ZivGames {

void GridLayoutCell::SetCell(IGridCell* cell) {
    auto* component = dynamic_cast<Platform::Component*>(cell);
    if (cell != nullptr && component == nullptr) {
        throw std::invalid_argument("a grid cell must be a component");
    }
    // Recorded only after the check, so a throw leaves the previous cell in place.
    _cell = cell;
    _component = component;
    Platform::SceneObject* parent = _emptyParent.Get();
    if (cell == nullptr || parent == nullptr) {
        return;
    }
    Platform::Transform& transform = cell->Transform();
    transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
}

}  // namespace ZivGames
