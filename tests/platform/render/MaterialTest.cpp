/*
 * Checks that a material keeps floats, colours and textures apart by kind under their property
 * names, and its keywords without duplicates. Reading a name that was never set gives a default of
 * that kind instead of failing.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"

namespace Platform {
namespace {

TEST(MaterialTest, ValuesAreKeptByPropertyNameAndKindAndDefaultWhenUnset) {
    Material material("Opaque", "Voxel/Chunk");
    material.SetFloat("_AmbientLight", 0.2f);
    // Setting the same name again replaces the value, so 1.0 is read below.
    material.SetFloat("_AmbientLight", 1.0f);
    material.SetColor("_Color", {0.5f, 0.25f, 1, 1});
    material.SetTexture("_MainTex", "BlockAtlas");

    EXPECT_EQ(material.Name(), "Opaque");
    EXPECT_EQ(material.ShaderName(), "Voxel/Chunk");
    EXPECT_FLOAT_EQ(material.GetFloat("_AmbientLight"), 1.0f);
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(material.GetTexture("_MainTex"), "BlockAtlas");

    EXPECT_FALSE(material.HasFloat("_Color")) << "a colour is no float";
    EXPECT_FALSE(material.HasColor("_MainTex"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetColor("_Missing"), glm::vec4(0.0f));
    EXPECT_EQ(material.GetTexture("_Missing"), "");
}

TEST(MaterialTest, KeywordsAreEnabledOnceAndDisabledByName) {
    Material material("Cutout", "Voxel/Chunk");
    material.EnableKeyword("ALPHA_TEST");
    material.EnableKeyword("ALPHA_TEST");
    material.EnableKeyword("VOXEL_BORDER");
    // Disabling a keyword that is not on changes nothing, and the repeated one counts once, so two
    // remain.
    material.DisableKeyword("NOT_ENABLED");
    EXPECT_EQ(material.Keywords().size(), 2u);
    // One call is enough after two enables, as they are not counted.
    material.DisableKeyword("ALPHA_TEST");
    EXPECT_FALSE(material.IsKeywordEnabled("ALPHA_TEST"));
    EXPECT_TRUE(material.IsKeywordEnabled("VOXEL_BORDER"));
}

}  // namespace
}  // namespace Platform
