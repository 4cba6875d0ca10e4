#include <gtest/gtest.h>

#include <cstdint>

#include "render/FaceCulling.h"

namespace VoxelEngine {
namespace {

// Each answer byte's bit lands on its own face direction, whatever the other bits of its byte
// and of its neighbours' bytes hold.
TEST(FaceCullingTest, GatherTakesOneBitOfEachAnswerByte) {
    struct Case {
        std::uint64_t answers;
        int bit;
        unsigned faces;
    };
    const Case cases[] = {
        {0x010000010001ull, FaceCulling::DrawnBit, 0b100101},
        {0x0F0F0F0F0F0Full, FaceCulling::MarksEdgeOfGlassBit, 0b111111},
        {0x0E0E0E0E0E0Eull, FaceCulling::DrawnBit, 0},
        {0x0D0D0D0D0D0Dull, FaceCulling::OpensEdgeBit, 0},
        {0x02000000000Eull, FaceCulling::OpensEdgeBit, 0b100001},
        {0x040008000400ull, FaceCulling::MarksEdgeBit, 0b100010},
        {0x080004000800ull, FaceCulling::MarksEdgeOfGlassBit, 0b100010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.answers << " bit " << c.bit);
        EXPECT_EQ(FaceCulling::Gather(c.answers, c.bit), c.faces);
    }
}

}  // namespace
}  // namespace VoxelEngine
