/*
 * Turns the screen's aspect ratio into one position from 0 to 1 and blends each pair of
 * proportions by it, so cells, gaps and margins change evenly between the two shapes.
 * UpdateLayout() drives this: it sets up the grid, then works out how many cells fit, then the
 * margin that depends on that number, and last the content's width and the anchors. The
 * proportions come from virtual getters, so they are read at each layout and not in the
 * constructor.
 */
#include "catalogue/HorizontalGridLayouter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue/HorizontalGrid.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace ZivGames {

using Platform::Ui::RectTransform;

namespace {

float Lerp(float min, float max, float p) {
    return min + (max - min) * p;
}

}  // namespace

HorizontalGridLayouter::HorizontalGridLayouter(RectTransform& cellAnchor,
                                               Platform::Ui::GridLayoutGroup& cellGrid,
                                               RectTransform& content, float numberOfCells,
                                               RectTransform& viewport,
                                               Platform::Ui::CanvasScaler& canvasScaler)
    : _cellAnchor(cellAnchor),
      _cellGrid(cellGrid),
      _content(content),
      _viewport(viewport),
      _canvasScaler(canvasScaler),
      _numberOfCells(numberOfCells) {}

// With bounds of 4:3 and 16:9, a 3:2 screen gives (1.5 - 1.333) / 0.444 = 0.375; a screen outside
// the bounds is clamped to 0 or 1.
float HorizontalGridLayouter::AspectPosition() const {
    const Platform::Ui::Canvas* canvas = Platform::Ui::Canvas::RootOf(_viewport.Object());
    if (canvas == nullptr) {
        throw std::logic_error("the grid's viewport \"" + _viewport.Object().Name() +
                               "\" is on no canvas");
    }
    const glm::vec2 screen = canvas->ScreenSize();
    const float min = MinAspectRatio();
    const float max = MaxAspectRatio();
    // Equal bounds, as in the base class, leave no range to divide by, so the minimum proportions
    // apply.
    if (max <= min) {
        return 0.0f;
    }
    const float aspect = std::clamp(screen.x / screen.y, min, max);
    return (aspect - min) / (max - min);
}

void HorizontalGridLayouter::UpdateLayout() {
    const float p = AspectPosition();
    const glm::vec2 view = _viewport.LocalRect().Size();
    const float height = view.y;
    const float cell = height * Lerp(MinCellSizeProportion(), MaxCellSizeProportion(), p);
    const float hspace =
        height * Lerp(MinCellHorizontalSpaceProportion(), MaxCellHorizontalSpaceProportion(), p);
    const float vspace =
        height * Lerp(MinCellVerticalSpaceProportion(), MaxCellVerticalSpaceProportion(), p);
    const int rows = _cellGrid.ConstraintCount();

    // Five cells of 60 with gaps of 6 take 5 * 60 + 4 * 6 = 324 in one row; a sideways grid shares
    // that length among its rows.
    float span = cell * _numberOfCells + hspace * (_numberOfCells - 1.0f);
    if (IsHorizontalGrid(_cellGrid)) {
        span /= static_cast<float>(rows);
    }
    _cellGrid.SetCellSize({cell, cell});
    _cellGrid.SetSpacing({hspace, vspace});
    Platform::Ui::RectOffset padding = _cellGrid.Padding();
    padding.top =
        static_cast<int>(height * Lerp(MinTopMarginProportion(), MaxTopMarginProportion(), p));
    padding.bottom = static_cast<int>(
        height * Lerp(MinBottomMarginProportion(), MaxBottomMarginProportion(), p));
    _cellGrid.SetPadding(padding);
    // Must be set before HorizontalMargin(), which reads it through IsNumberOfCellsSmall(). A
    // width of 1000 with 66 for cell and gap gives 15 columns, times the rows.
    _maximumNumberOfCells = static_cast<int>(std::floor(view.x / (cell + hspace))) * rows;

    const float margin = HorizontalMargin(span, p);
    const glm::vec2 size(2.0f * margin + span, height);
    // The size delta is the size less the anchors' span, which it keeps.
    _content.SetSizeDelta(size - (_content.LocalRect().Size() - _content.SizeDelta()));
    // A margin of 100 around a span of 800 gives a width of 1000 and anchors at 0.1 and 0.9.
    const float m = margin / size.x;
    _cellAnchor.SetAnchorMin({m, _cellAnchor.AnchorMin().y});
    _cellAnchor.SetAnchorMax({1.0f - m, _cellAnchor.AnchorMax().y});
}

float HorizontalGridLayouter::HorizontalMargin(float span, float p) const {
    const glm::vec2 view = _viewport.LocalRect().Size();
    // Half of the width left over: a span of 324 in a view of 1000 gives 338, which makes the
    // content exactly as wide as the viewport.
    if (IsNumberOfCellsSmall()) {
        return (1.0f - span / view.x) * 0.5f * view.x;
    }
    return view.x / view.y * _canvasScaler.ReferenceResolution().y *
           Lerp(MinHorizontalMarginProportion(), MaxHorizontalMarginProportion(), p);
}

}  // namespace ZivGames
