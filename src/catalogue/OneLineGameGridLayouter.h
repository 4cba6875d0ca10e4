/*
 * Supplies the base class with proportions for a single row, blended between 4:3 and 16:9 screens.
 */
#pragma once

#include "catalogue/HorizontalGridLayouter.h"

namespace ZivGames {

// A grid of one row of large cells.
class OneLineGameGridLayouter : public HorizontalGridLayouter {
public:
    using HorizontalGridLayouter::HorizontalGridLayouter;

protected:
    float MinAspectRatio() const override { return 4.0f / 3.0f; }
    float MaxAspectRatio() const override { return 16.0f / 9.0f; }
    // At 3:2 the blend position is 0.375, so a cell takes 0.4922 + 0.0984 * 0.375 = 0.529 of the
    // height.
    float MinCellSizeProportion() const override { return 0.4922f; }
    float MaxCellSizeProportion() const override { return 0.5906f; }
    float MinCellHorizontalSpaceProportion() const override { return 0.07811214f; }
    float MaxCellHorizontalSpaceProportion() const override { return 0.132f; }
    // Both margins and the cell add up to 0.9982 of the height at 4:3 and 0.9998 at 16:9, so there
    // is no room to raise one alone.
    float MinTopMarginProportion() const override { return 0.253f; }
    float MaxTopMarginProportion() const override { return 0.2306f; }
    float MinBottomMarginProportion() const override { return 0.253f; }
    float MaxBottomMarginProportion() const override { return 0.1786f; }
    float MinHorizontalMarginProportion() const override { return 0.07811214f; }
    float MaxHorizontalMarginProportion() const override { return 0.09372822f; }
};

}  // namespace ZivGames
