#include "catalogue/GridLayoutCell.h"

#include "catalogue/IGridCell.h"
#include "platform/core/SceneObject.h"

namespace ZivGames {

void GridLayoutCell::SetCell(IGridCell* cell) {
    _cell = cell;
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
