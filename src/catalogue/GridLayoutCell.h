#pragma once

#include "platform/core/Handle.h"

namespace Platform {
class SceneObject;
}

namespace ZivGames {

class IGridCell;

// One fixed place of a recycled grid: an empty rectangle object that a cell moves into.
class GridLayoutCell {
public:
    explicit GridLayoutCell(Platform::SceneObject& emptyParent) : _emptyParent(&emptyParent) {}

    // Null once the object was destroyed.
    Platform::SceneObject* EmptyParent() const { return _emptyParent.Get(); }
    // The cell placed here, or null.
    IGridCell* Cell() const { return _cell; }
    // Moves the cell's object under this place, at its origin and scale 1; null empties it.
    void SetCell(IGridCell* cell);

private:
    Platform::Handle<Platform::SceneObject> _emptyParent;
    IGridCell* _cell = nullptr;
};

}  // namespace ZivGames
