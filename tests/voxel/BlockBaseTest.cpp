/*
 * Checks how a block record turns its model fill offsets into a bounding box, building a record
 * from JSON for each case and comparing the parsed offsets, the centre and the size.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "voxel/BlockBase.h"
#include "voxel/BlockRecords.h"

namespace VoxelEngine {
namespace {

nlohmann::json Offsets(const std::vector<Vector3i>& offsets) {
    nlohmann::json list = nlohmann::json::array();
    for (const Vector3i& o : offsets) {
        list.push_back({{"x", o.x}, {"y", o.y}, {"z", o.z}});
    }
    return list;
}

TEST(BlockBaseTest, BoundsSpanTheFillOffsetsWithoutTheHalfBlockShift) {
    struct Case {
        std::string name;
        std::vector<Vector3i> fill;
        glm::vec3 center;
        glm::vec3 size;
    };
    // With a fill, the size on each axis is max - min + 1 and the centre is (min + max) / 2: x
    // from -1 to 1 gives size 3 and centre 0. The anchor cell counts only when it is listed.
    const Case cases[] = {
        {"no fill: the cell itself", {}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
        {"two cells above", {{0, 1, 0}, {0, 2, 0}}, {0, 1.5f, 0}, {1, 2, 1}},
        {"a door", {{0, 1, 0}}, {0, 1, 0}, {1, 1, 1}},
        {"anchor listed", {{0, 0, 0}, {0, 1, 0}}, {0, 0.5f, 0}, {1, 2, 1}},
        {"both sides, unordered", {{1, 0, 0}, {-1, 0, 2}}, {0, 0, 1}, {3, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = Testing::MakeBlockBase(c.name, {{"_modelFill", Offsets(c.fill)}});
        ASSERT_EQ(record->ModelFill(), c.fill);
        const Bounds bounds = record->CalculateBounds();
        EXPECT_EQ(bounds.center, c.center);
        EXPECT_EQ(bounds.Size(), c.size);
    }
}

}  // namespace
}  // namespace VoxelEngine
