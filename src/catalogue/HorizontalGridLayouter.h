#pragma once

#include "catalogue/IGridLayouter.h"

namespace Platform::Ui {
class CanvasScaler;
class GridLayoutGroup;
class RectTransform;
}  // namespace Platform::Ui

namespace ZivGames {

// Sizes a sideways grid for the screen's shape: each value is a fraction of the viewport's
// height, taken between its proportion for the narrowest aspect ratio and for the widest by
// where the screen's lies between them. Few cells are centred in the viewport; more get a
// margin at both ends of the content. Subclasses give the proportions (all 0 here).
class HorizontalGridLayouter : public IGridLayouter {
public:
    // The objects belong to the scene, which outlives the layouter.
    HorizontalGridLayouter(Platform::Ui::RectTransform& cellAnchor,
                           Platform::Ui::GridLayoutGroup& cellGrid,
                           Platform::Ui::RectTransform& content, float numberOfCells,
                           Platform::Ui::RectTransform& viewport,
                           Platform::Ui::CanvasScaler& canvasScaler);

    // Sets the grid's cell size, spacing and padding, the content's size and the cell
    // anchor's horizontal anchors. Throws std::logic_error when the viewport is on no canvas.
    void UpdateLayout() override;
    // The cells fit in the viewport, as of the last layout.
    bool IsNumberOfCellsSmall() const { return _numberOfCells <= _maximumNumberOfCells; }
    int MaximumNumberOfCells() const { return _maximumNumberOfCells; }

protected:
    virtual float MinAspectRatio() const { return 0.0f; }
    virtual float MaxAspectRatio() const { return 0.0f; }
    virtual float MinCellSizeProportion() const { return 0.0f; }
    virtual float MaxCellSizeProportion() const { return 0.0f; }
    virtual float MinCellHorizontalSpaceProportion() const { return 0.0f; }
    virtual float MaxCellHorizontalSpaceProportion() const { return 0.0f; }
    virtual float MinCellVerticalSpaceProportion() const { return 0.0f; }
    virtual float MaxCellVerticalSpaceProportion() const { return 0.0f; }
    virtual float MinTopMarginProportion() const { return 0.0f; }
    virtual float MaxTopMarginProportion() const { return 0.0f; }
    virtual float MinBottomMarginProportion() const { return 0.0f; }
    virtual float MaxBottomMarginProportion() const { return 0.0f; }
    virtual float MinHorizontalMarginProportion() const { return 0.0f; }
    virtual float MaxHorizontalMarginProportion() const { return 0.0f; }

private:
    // Where the screen's aspect ratio lies between the two, 0 to 1.
    float AspectPosition() const;
    // The margin at each end of the content for a content of `span` without margins.
    float HorizontalMargin(float span, float p) const;

    Platform::Ui::RectTransform& _cellAnchor;
    Platform::Ui::GridLayoutGroup& _cellGrid;
    Platform::Ui::RectTransform& _content;
    Platform::Ui::RectTransform& _viewport;
    Platform::Ui::CanvasScaler& _canvasScaler;
    float _numberOfCells;
    int _maximumNumberOfCells = 0;
};

}  // namespace ZivGames
