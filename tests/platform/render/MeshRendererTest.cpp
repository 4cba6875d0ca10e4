/*
 * Makes two instances of one template and checks that each renderer builds its own material from
 * the described shader, values, texture and keyword. The component types are registered before the
 * first instance is made, and a change to one material must not reach the other.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"

namespace Platform {
namespace {

TEST(MeshRendererTest, EachInstanceMakesItsOwnMaterialFromTheTemplatesDescription) {
    Engine engine;
    RegisterRenderComponents(engine.Registry());
    const auto lamp = Template::Parse("Lamp", R"({
        "name": "Lamp",
        "components": [{"type": "Platform.MeshRenderer", "fields": {"_material": {
            "shader": "Model",
            "floats": [{"name": "_AmbientLight", "value": 0.75}],
            "colors": [{"name": "_Color", "value": [1, 0.5, 0.25, 1]}],
            "textures": [{"name": "_MainTex", "texture": "BlockAtlas"}],
            "keywords": ["CUTOUT"]}}}]
    })");
    LogCapture log;
    auto* first = engine.Instantiate(*lamp).GetComponent<MeshRenderer>();
    auto* second = engine.Instantiate(*lamp).GetComponent<MeshRenderer>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // An empty log means that both instances took the template's types and fields without
    // complaint.
    EXPECT_TRUE(log.Lines().empty());

    const std::shared_ptr<Material>& material = first->GetMaterial();
    EXPECT_EQ(material, first->GetMaterial()) << "made once";
    EXPECT_EQ(material->ShaderName(), "Model");
    EXPECT_FLOAT_EQ(material->GetFloat("_AmbientLight"), 0.75f);
    EXPECT_EQ(material->GetColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(material->GetTexture("_MainTex"), "BlockAtlas");
    EXPECT_TRUE(material->IsKeywordEnabled("CUTOUT"));

    material->SetFloat("_AmbientLight", 0.2f);
    // The second material is first asked for after the first was changed, so 0.75 shows that it
    // comes from the description and not from the other instance's state.
    EXPECT_NE(second->GetMaterial(), material);
    EXPECT_FLOAT_EQ(second->GetMaterial()->GetFloat("_AmbientLight"), 0.75f);
}

}  // namespace
}  // namespace Platform
