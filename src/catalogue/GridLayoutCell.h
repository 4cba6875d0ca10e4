#pragma once

#include "platform/core/Handle.h"

namespace Platform {
class Component;
class SceneObject;
}  // namespace Platform

namespace ZivGames {

class IGridCell;

// One fixed place of a recycled grid: an empty rectangle object that a cell moves into.
class GridLayoutCell {
public:
    explicit GridLayoutCell(Platform::SceneObject& emptyParent) : _emptyParent(&emptyParent) {}

    // Null once the object was destroyed.
    Platform::SceneObject* EmptyParent() const { return _emptyParent.Get(); }
    // The cell placed here, or null; null too once the cell component was destroyed.
    IGridCell* Cell() const { return _component ? _cell : nullptr; }
    // Moves the cell's object under this place, at its origin and scale 1; null empties it.
    // Throws std::invalid_argument for a cell that is not a component.
    void SetCell(IGridCell* cell);

private:
    Platform::Handle<Platform::SceneObject> _emptyParent;
    IGridCell* _cell = nullptr;
    Platform::Handle<Platform::Component> _component;  // the cell's, to know it is alive
};

}  // namespace ZivGames
