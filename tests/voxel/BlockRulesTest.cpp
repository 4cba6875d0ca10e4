/*
 * Pins the BlockRules functions to expected results written out by hand, mostly as plain numbers.
 * Rules that take a single type are run over all 256 byte values, so a value wrongly accepted
 * fails just like one wrongly rejected. Range, Union and AllExcept build the sets that the
 * predicates are compared with. The two functions that combine a half block with a second argument
 * are checked against tables of chosen pairs instead. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "voxel/BlockRules.h"

namespace VoxelEngine {
namespace {

using BlockRules::Value;

// Called per face by the mesh builder: the rules must stay compile-time comparisons.
static_assert(BlockRules::IsSolid(BlockType::Unknown) && !BlockRules::IsSolid(BlockType::Air));
// Joining two halves must also work in a constant expression. This is the bottom-then-top order;
// the swapped order is covered by the table of GetMixedBlock cases below.
static_assert(BlockRules::GetMixedBlock(BlockType::HalfBottomBrick, BlockType::HalfTopBrick) ==
              BlockType::Brick);

// Both ends are included, so Range(80, 85) holds six values. A first above last gives an empty
// set.
std::set<int> Range(int first, int last) {
    std::set<int> values;
    for (int v = first; v <= last; ++v) {
        values.insert(v);
    }
    return values;
}

// Values found in several parts are kept once. Taking sets in an initializer list lets a case mix
// named ranges with braced numbers, as in Union({foliages, {15, 16}}).
std::set<int> Union(std::initializer_list<std::set<int>> parts) {
    std::set<int> values;
    for (const auto& part : parts) {
        values.insert(part.begin(), part.end());
    }
    return values;
}

// The complement within 0 to 255. AllExcept({250, 252, 253, 254}) therefore holds 252 values,
// among them numbers without a named type such as 200.
std::set<int> AllExcept(const std::set<int>& excluded) {
    std::set<int> values;
    for (int v = 0; v <= 255; ++v) {
        if (!excluded.contains(v)) {
            values.insert(v);
        }
    }
    return values;
}

// Near-identical rules are told apart by single values: 110 is semi-translucent but not
// 3D-model-only, and 254 is replaceable but leaves no room for a model. Widening one range to
// match its neighbour breaks this test.
TEST(BlockRulesTest, EveryPredicateHoldsForExactlyItsListedValues) {
    struct Case {
        std::string name;
        std::function<bool(BlockType)> rule;
        std::set<int> trueFor;
    };
    // Four rows rest on this set: three rules hold for exactly these values, and IsCutout adds 15
    // and 16 to them.
    const std::set<int> foliages = Range(7, 10);
    // The sets may overlap, as the rules are independent of each other: 15 is both translucent and
    // cutout, and 3 is both a light and indestructible, though IsLightBlock leaves it out.
    const Case cases[] = {
        {"IsSolid", BlockRules::IsSolid, AllExcept({250, 252, 253, 254})},
        {"ShouldRender", BlockRules::ShouldRender, Union({Range(0, 109), {249, 250, 251, 255}})},
        {"IsTranslucent",
         BlockRules::IsTranslucent,
         {15, 116, 119, 120, 121, 122, 145, 147, 148, 250}},
        {"IsCutout", BlockRules::IsCutout, Union({foliages, {15, 16}})},
        {"IsCollapsedBlock", BlockRules::IsCollapsedBlock, foliages},
        {"IsAsteriskTranslucent", BlockRules::IsAsteriskTranslucent, foliages},
        {"IsAsteriskTranslucentBlock", BlockRules::IsAsteriskTranslucentBlock, foliages},
        {"IsCutoutCollisionBlock", BlockRules::IsCutoutCollisionBlock, {15, 16}},
        {"IsSemiTranslucentBlock", BlockRules::IsSemiTranslucentBlock, Range(110, 248)},
        {"IsLight", BlockRules::IsLight, {3, 249, 251}},
        {"IsLightBlock", BlockRules::IsLightBlock, {249, 251}},
        {"Indestructible", BlockRules::Indestructible, {3, 11}},
        {"IsHalfBlock", BlockRules::IsHalfBlock, Range(80, 85)},
        {"Is3DModelOnly", BlockRules::Is3DModelOnly, Range(111, 248)},
        {"IsBottomPart", BlockRules::IsBottomPart, {81, 83}},
        {"IsTopPart", BlockRules::IsTopPart, {80, 82}},
        {"IsReplaceable", BlockRules::IsReplaceable, {250, 252, 253, 254}},
        {"IsRoomForModel", BlockRules::IsRoomForModel, {250, 252, 253}},
    };
    for (const Case& c : cases) {
        for (int v = 0; v <= 255; ++v) {
            // A bare comparison of two bools would not tell which rule or number failed, so the
            // trace carries both.
            SCOPED_TRACE(c.name + " of " + std::to_string(v));
            EXPECT_EQ(c.rule(static_cast<BlockType>(v)), c.trueFor.contains(v));
        }
    }
}

TEST(BlockRulesTest, VolumeAndGroupOverEveryValue) {
    for (int v = 0; v <= 255; ++v) {
        SCOPED_TRACE(v);
        const auto type = static_cast<BlockType>(v);
        // Full is the default, and only 80 to 83 depart from it. 84 and 85 count as half blocks
        // for IsHalfBlock, yet their volume is Full.
        BlockVolume volume = BlockVolume::Full;
        if (v == 80 || v == 82) {
            volume = BlockVolume::HalfTop;
        } else if (v == 81 || v == 83) {
            volume = BlockVolume::HalfBottom;
        }
        EXPECT_EQ(BlockRules::Volume(type), volume);
        // The group changes at 111, not at 110: 110 is semi-translucent but still a BaseBlock.
        // Likewise 249 and above return to BaseBlock.
        const bool furniture = v >= 111 && v <= 248;
        EXPECT_EQ(BlockRules::BlockGroupForType(type),
                  furniture ? BlockGroup::Furniture : BlockGroup::BaseBlock);
    }
}

TEST(BlockRulesTest, HalfCounterPartPairsTheHalvesAndGivesUnknownForAnythingElse) {
    for (int v = 0; v <= 255; ++v) {
        SCOPED_TRACE(v);
        int expected = 255;
        if (v >= 80 && v <= 83) {
            // In this range even numbers are tops and odd ones bottoms, so 80 pairs with 81 and 83
            // with 82. The mixed types 84 and 85 have no counterpart and stay at 255.
            expected = v % 2 == 0 ? v + 1 : v - 1;
        }
        EXPECT_EQ(Value(BlockRules::GetHalfCounterPart(static_cast<BlockType>(v))), expected);
    }
}

TEST(BlockRulesTest, HalfPartByVolumeKeepsTheMaterial) {
    struct Case {
        BlockType half;
        BlockVolume volume;
        BlockType expected;
    };
    // Asking for the volume a half already has returns the same type. A Full volume, or a type
    // that is not a single half, gives Unknown rather than the input, so a caller has to check for
    // it. The mixed type shows that being a half block by IsHalfBlock is not enough.
    const Case cases[] = {
        {BlockType::HalfTopBrick, BlockVolume::HalfBottom, BlockType::HalfBottomBrick},
        {BlockType::HalfTopBrick, BlockVolume::HalfTop, BlockType::HalfTopBrick},
        {BlockType::HalfBottomBrick, BlockVolume::HalfTop, BlockType::HalfTopBrick},
        {BlockType::HalfTopGrayBrick, BlockVolume::HalfBottom, BlockType::HalfBottomGrayBrick},
        {BlockType::HalfBottomGrayBrick, BlockVolume::HalfTop, BlockType::HalfTopGrayBrick},
        {BlockType::HalfTopBrick, BlockVolume::Full, BlockType::Unknown},
        {BlockType::HalfBottomGrayBrick, BlockVolume::Full, BlockType::Unknown},
        {BlockType::MixedBrickAndGrayBrick, BlockVolume::HalfTop, BlockType::Unknown},
        {BlockType::Brick, BlockVolume::HalfBottom, BlockType::Unknown},
        {BlockType::Air, BlockVolume::HalfTop, BlockType::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.half)) + " " +
                     std::to_string(static_cast<int>(c.volume)));
        EXPECT_EQ(BlockRules::GetHalfPartByVolume(c.half, c.volume), c.expected);
    }
}

TEST(BlockRulesTest, MixedBlockJoinsABottomAndATopHalfInEitherRole) {
    struct Case {
        BlockType existing;
        BlockType placed;
        BlockType expected;
    };
    // The name of a mixed type gives the bottom material first, so a brick bottom with a gray
    // brick top is MixedBrickAndGrayBrick whichever half was there before. Equal materials give
    // the whole block.
    const Case cases[] = {
        {BlockType::HalfBottomBrick, BlockType::HalfTopBrick, BlockType::Brick},
        {BlockType::HalfTopBrick, BlockType::HalfBottomBrick, BlockType::Brick},
        {BlockType::HalfBottomBrick, BlockType::HalfTopGrayBrick,
         BlockType::MixedBrickAndGrayBrick},
        {BlockType::HalfTopGrayBrick, BlockType::HalfBottomBrick,
         BlockType::MixedBrickAndGrayBrick},
        {BlockType::HalfBottomGrayBrick, BlockType::HalfTopBrick,
         BlockType::MixedGrayBrickAndBrick},
        {BlockType::HalfTopBrick, BlockType::HalfBottomGrayBrick,
         BlockType::MixedGrayBrickAndBrick},
        {BlockType::HalfBottomGrayBrick, BlockType::HalfTopGrayBrick, BlockType::GrayBrick},
        {BlockType::HalfTopGrayBrick, BlockType::HalfBottomGrayBrick, BlockType::GrayBrick},
        // Two bottoms, two tops, or a half and a whole block: the new type replaces the half.
        {BlockType::HalfBottomGrayBrick, BlockType::HalfBottomBrick, BlockType::HalfBottomBrick},
        {BlockType::HalfBottomBrick, BlockType::HalfBottomBrick, BlockType::HalfBottomBrick},
        {BlockType::HalfTopBrick, BlockType::HalfTopGrayBrick, BlockType::HalfTopGrayBrick},
        {BlockType::HalfTopBrick, BlockType::Dirt, BlockType::Dirt},
        {BlockType::HalfBottomBrick, BlockType::Water, BlockType::Water},
        {BlockType::Dirt, BlockType::HalfTopBrick, BlockType::HalfTopBrick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.existing)) + " + " +
                     std::string(BlockTypeName(c.placed)));
        // The argument order matters only when the two do not join: the second argument is then
        // the result, even when the first is a whole block, as in the last row.
        EXPECT_EQ(BlockRules::GetMixedBlock(c.existing, c.placed), c.expected);
    }
}

}  // namespace
}  // namespace VoxelEngine
