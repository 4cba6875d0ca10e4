/*
 * Supplies the base class with proportions for two rows; the row count itself is read from the
 * grid's constraint and is not set here.
 */
#pragma once

#include "catalogue/HorizontalGridLayouter.h"

namespace ZivGames {

// A grid of two rows of small cells.
class TwoLineGameGridLayouter : public HorizontalGridLayouter {
public:
    using HorizontalGridLayouter::HorizontalGridLayouter;

protected:
    float MinAspectRatio() const override { return 4.0f / 3.0f; }
    float MaxAspectRatio() const override { return 16.0f / 9.0f; }
    float MinCellSizeProportion() const override { return 0.28f; }
    float MaxCellSizeProportion() const override { return 0.3226f; }
    float MinCellHorizontalSpaceProportion() const override { return 0.06654586f; }
    float MaxCellHorizontalSpaceProportion() const override { return 0.06664916f; }
    // With one such gap, two cells and both margins, the height used is 0.9145 at 4:3 and 0.9598
    // at 16:9.
    float MinCellVerticalSpaceProportion() const override { return 0.05721f; }
    float MaxCellVerticalSpaceProportion() const override { return 0.05729f; }
    float MinTopMarginProportion() const override { return 0.18f; }
    float MaxTopMarginProportion() const override { return 0.18f; }
    float MinBottomMarginProportion() const override { return 0.1173f; }
    float MaxBottomMarginProportion() const override { return 0.0773f; }
    // These two scale the reference resolution's height times the viewport's aspect ratio, and
    // count only when the cells do not all fit in the viewport.
    float MinHorizontalMarginProportion() const override { return 0.22f; }
    float MaxHorizontalMarginProportion() const override { return 0.2f; }
};

}  // namespace ZivGames
