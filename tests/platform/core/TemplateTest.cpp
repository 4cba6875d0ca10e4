/*
 * Builds objects from JSON templates and compares the result field by field with the text. Linker
 * and Part name their fields to a visitor, the registry maps the type name in the JSON to Linker,
 * and the asset store supplies the templates that others refer to. The well-formed templates are
 * instantiated twice to show that references stay within a copy. The remaining tests feed in
 * faulty text, which either throws while parsing or is logged while the rest is still built.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace Platform::Testing {

// Not a component: a plain struct with VisitFields, so it can serve as an element of a list field.
struct Part {
    std::string _name;
    float _weight = 1;
    void VisitFields(FieldVisitor& visitor) {
        visitor.Field("_name", _name);
        visitor.Field("_weight", _weight);
    }
};

enum class Mood { Calm = 0, Angry = 1 };

// Refers to other objects of its template and notes what it saw when it was created.
class Linker : public Component {
public:
    Handle<SceneObject> _target;
    Handle<Linker> _partner;
    Handle<Transform> _anchor;
    // The defaults here differ from the values in the template, so a field that was skipped while
    // loading shows up in the test.
    int _count = 0;
    std::string _label = "none";
    Mood _mood = Mood::Calm;
    glm::quat _turn{1, 0, 0, 0};
    std::vector<glm::vec3> _offsets;
    std::vector<Part> _parts;
    std::shared_ptr<Template> _prefab;
    bool targetSetOnCreate = false;

    void VisitFields(FieldVisitor& visitor) override {
        // The quoted names are the keys looked up in the JSON, so renaming one breaks templates
        // that use it.
        visitor.Field("_target", _target);
        visitor.Field("_partner", _partner);
        visitor.Field("_anchor", _anchor);
        visitor.Field("_count", _count);
        visitor.Field("_label", _label);
        visitor.Field("_mood", _mood);
        visitor.Field("_turn", _turn);
        visitor.Field("_offsets", _offsets);
        visitor.Field("_parts", _parts);
        visitor.Field("_prefab", _prefab);
    }

protected:
    // Samples the reference at this moment because a later look could not tell whether it was set
    // before or after the callback.
    void OnCreate() override { targetSetOnCreate = static_cast<bool>(_target); }
};

}  // namespace Platform::Testing

namespace Platform {
namespace {

using Testing::Linker;

// The root refers to "tip" and "grip", which appear later in the text, and the grip refers back to
// "root", so both directions are covered. "grip" is used for two fields of different handle types
// and must yield a component for one and a transform for the other. The last child places another
// template under a new name and position.
constexpr const char* ToolJson = R"({
  "name": "Tool", "tag": "Tool", "id": "root",
  "components": [{"type": "Platform.Testing.Linker", "fields": {
      "_target": "tip", "_partner": "grip", "_anchor": "grip", "_count": 3, "_label": "root",
      "_mood": 1, "_turn": [0, 90, 0],
      "_offsets": [[1, 2, 3], [4, 5, 6]],
      "_parts": [{"_name": "blade", "_weight": 0.5}, {"_name": "handle"}],
      "_prefab": "Spark"}}],
  "children": [
    {"name": "Grip", "id": "grip", "position": [0, 1, 0],
     "components": [{"type": "Platform.Testing.Linker", "enabled": false,
                     "fields": {"_target": "root"}}],
     "children": [{"name": "Tip", "id": "tip", "active": false, "scale": [2, 2, 2]}]},
    {"template": "Spark", "name": "Glow", "position": [0, 0, 5]}
  ]
})";

constexpr const char* SparkJson = R"({
  "name": "Spark", "id": "self", "layer": 4,
  "components": [{"type": "Platform.Testing.Linker", "fields": {"_target": "self"}}]
})";

class Templates : public ::testing::Test {
protected:
    Templates() {
        // Instantiating looks component types up by name, so Linker must be registered before a
        // test calls Instantiate.
        engine.Registry().Register<Linker>();
        engine.Assets().Add(Template::Parse("Spark", SparkJson));
        engine.Assets().Add(Template::Parse("Tool", ToolJson));
    }

    SceneObject& Instantiate() {
        return engine.Instantiate(*engine.Assets().Get<Template>("Tool"));
    }

    Engine engine;
};

TEST_F(Templates, NestedObjectsAndReferencesInstantiatedTwice) {
    LogCapture log;
    SceneObject& first = Instantiate();
    SceneObject& second = Instantiate();
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;

    // Checking both copies by address catches a second copy whose handles still point into the
    // first.
    for (SceneObject* clone : {&first, &second}) {
        EXPECT_EQ(clone->Name(), "Tool(Clone)");
        EXPECT_EQ(clone->Tag(), "Tool");
        Transform* grip = clone->GetTransform().Find("Grip");
        Transform* tip = clone->GetTransform().Find("Grip/Tip");
        Transform* glow = clone->GetTransform().Find("Glow");
        // Stops the test before a missing child is dereferenced below. The inactive tip must be
        // found too.
        ASSERT_TRUE(grip && tip && glow);
        EXPECT_EQ(grip->LocalPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(tip->LocalScale(), glm::vec3(2, 2, 2));
        EXPECT_FALSE(tip->Object().ActiveSelf());

        const Linker& root = *clone->GetComponent<Linker>();
        EXPECT_EQ(root._target.Get(), &tip->Object()) << "references stay inside their copy";
        EXPECT_EQ(root._partner.Get(), grip->Object().GetComponent<Linker>());
        EXPECT_EQ(root._anchor.Get(), grip);
        EXPECT_TRUE(root.targetSetOnCreate) << "fields are set before the created callback";
        EXPECT_EQ(root._count, 3);
        EXPECT_EQ(root._label, "root");
        EXPECT_EQ(root._mood, Testing::Mood::Angry);
        // The three numbers in the JSON are angles in degrees while the field is a quaternion.
        // Converting there and back rounds, hence the tolerance.
        EXPECT_NEAR(EulerAngles(root._turn).y, 90.0f, 1e-3f);
        EXPECT_EQ(root._offsets, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
        ASSERT_EQ(root._parts.size(), 2u);
        EXPECT_EQ(root._parts[0]._name, "blade");
        EXPECT_FLOAT_EQ(root._parts[0]._weight, 0.5f);
        EXPECT_FLOAT_EQ(root._parts[1]._weight, 1.0f) << "absent fields keep their values";
        // Compares pointers: the field shares the stored template and does not hold a copy.
        EXPECT_EQ(root._prefab, engine.Assets().Find<Template>("Spark"));

        const Linker& gripLinker = *grip->Object().GetComponent<Linker>();
        EXPECT_FALSE(gripLinker.Enabled());
        EXPECT_EQ(gripLinker._target.Get(), clone);

        // The position comes from the place where Tool uses Spark, the layer from Spark's own
        // text, so the two are merged.
        EXPECT_EQ(glow->LocalPosition(), glm::vec3(0, 0, 5));
        EXPECT_EQ(glow->Object().Layer(), 4);
        EXPECT_EQ(glow->Object().GetComponent<Linker>()->_target.Get(), &glow->Object())
            << "a placed template resolves its own ids";
    }
}

TEST_F(Templates, BadDataIsReportedAndTheRestIsBuilt) {
    struct Case {
        const char* name;
        const char* json;
        const char* logged;
    };
    // The misspelled keys are the input under test. Each entry has one fault and the text that
    // must be logged for it; for a list element that text includes the path with its index, such
    // as _parts[0].
    const Case cases[] = {
        {"unknown type", R"({"name": "A", "components": [{"type": "No.Such"}]})",
         "unknown component type \"No.Such\""},
        {"unknown field", R"({"name": "A", "components": [{"type": "Platform.Testing.Linker",
            "fields": {"_cuont": 3}}]})",
         "no field \"_cuont\""},
        {"wrong kind", R"({"name": "A", "components": [{"type": "Platform.Testing.Linker",
            "fields": {"_count": "three"}}]})",
         "field \"_count\" is not an integer"},
        {"unknown reference", R"({"name": "A", "components": [{"type": "Platform.Testing.Linker",
            "fields": {"_target": "nobody"}}]})",
         "unknown object id \"nobody\""},
        {"missing asset", R"({"name": "A", "components": [{"type": "Platform.Testing.Linker",
            "fields": {"_prefab": "Nothing"}}]})",
         "missing asset \"Nothing\""},
        {"nested list element", R"({"name": "A", "components": [{"type": "Platform.Testing.Linker",
            "fields": {"_parts": [{"_name": "x", "_wieght": 2}]}}]})",
         "no field \"_parts[0]._wieght\""},
        {"missing nested template", R"({"name": "A", "children": [{"template": "Gone"}]})",
         "template \"Gone\" not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps one case's messages from satisfying the next.
        LogCapture log;
        // Parsing accepts each of these texts. Faults of this kind do not throw, and the object
        // "A" is built regardless.
        auto source = Template::Parse("Bad", c.json);
        SceneObject& built = engine.Instantiate(*source);
        EXPECT_EQ(built.Name(), "A(Clone)");
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains("template \"Bad\""));
    }
}

TEST(TemplateParsing, MalformedTextThrowsTemplateError) {
    // Broken syntax, a list where an object is expected, and a number where a list of objects is
    // expected.
    EXPECT_THROW(Template::Parse("x", "{not json"), TemplateError);
    EXPECT_THROW(Template::Parse("x", "[1, 2]"), TemplateError);
    EXPECT_THROW(SceneData::Parse("x", R"({"objects": 3})"), TemplateError);
}

TEST(ComponentRegistry, DoubleRegistrationIsAnError) {
    ComponentRegistry registry;
    registry.Register<Linker>();
    EXPECT_THROW(registry.Register<Linker>(), std::invalid_argument);
    // The failed second registration leaves the first usable. The name must be complete: the short
    // form gives null.
    EXPECT_NE(registry.Create("Platform.Testing.Linker"), nullptr);
    EXPECT_EQ(registry.Create("Linker"), nullptr);
}

}  // namespace
}  // namespace Platform
