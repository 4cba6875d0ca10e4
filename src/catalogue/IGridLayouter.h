#pragma once

namespace ZivGames {

// Sizes and spaces a grid's cells for the screen.
class IGridLayouter {
public:
    virtual ~IGridLayouter() = default;

    virtual void UpdateLayout() = 0;
};

}  // namespace ZivGames
