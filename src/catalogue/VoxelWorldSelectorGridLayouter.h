/*
 * Supplies the same proportion for both ends of each pair, so the blend changes nothing and cells,
 * gaps and padding follow the viewport's height alone.
 */
#pragma once

#include "catalogue/HorizontalGridLayouter.h"

namespace ZivGames {

// The world catalogue's grid: square cells of 0.6 of the viewport's height at every shape.
class VoxelWorldSelectorGridLayouter : public HorizontalGridLayouter {
public:
    using HorizontalGridLayouter::HorizontalGridLayouter;

protected:
    float MinAspectRatio() const override { return 4.0f / 3.0f; }
    float MaxAspectRatio() const override { return 16.0f / 9.0f; }
    // A height of 1000 gives cells of 600 and gaps of 60, so three cells in one row span 1920.
    float MinCellSizeProportion() const override { return 0.6f; }
    float MaxCellSizeProportion() const override { return 0.6f; }
    float MinCellHorizontalSpaceProportion() const override { return 0.06f; }
    float MaxCellHorizontalSpaceProportion() const override { return 0.06f; }
    // Padding is cut to whole units, here 212 and 130 at a height of 1000. The vertical spacing
    // keeps the base class's 0.
    float MinTopMarginProportion() const override { return 0.2126f; }
    float MaxTopMarginProportion() const override { return 0.2126f; }
    float MinBottomMarginProportion() const override { return 0.1304f; }
    float MaxBottomMarginProportion() const override { return 0.1304f; }
    float MinHorizontalMarginProportion() const override { return 0.0652f; }
    float MaxHorizontalMarginProportion() const override { return 0.0652f; }
};

}  // namespace ZivGames
