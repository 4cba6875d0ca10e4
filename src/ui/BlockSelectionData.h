#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "ui/BlockSelectionItem.h"

namespace VoxelGame {

// The contents of a world's block bar, basic blocks and furniture in one list; each group of
// the bar shows the items of its group in list order.
class BlockSelectionData : public Platform::Asset {
public:
    explicit BlockSelectionData(std::string name) : Asset(std::move(name)) {}

    const std::vector<BlockSelectionItem>& ListOfItems() const { return _listOfItems; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<BlockSelectionItem> _listOfItems;
};

}  // namespace VoxelGame
