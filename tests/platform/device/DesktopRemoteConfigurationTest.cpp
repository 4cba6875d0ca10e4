/*
 * Checks a configuration store that answers by id from JSON text given at init, overlaid by an
 * optional file in the data folder. The fixture goes through the native method table, so the tests
 * cover argument passing as well, and they write the override file before calling init.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/DesktopRemoteConfiguration.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

// The layout value is JSON kept inside a string, so its quotes are escaped here and come back
// unescaped as {"rows":2}.
const std::string Embedded = R"({"bannerEnabled":"true","interval":"30","layout":"{\"rows\":2}"})";

class DesktopRemoteConfigurationTest : public ::testing::Test {
protected:
    std::string Get(const std::string& id) {
        return std::get<std::string>(methods.at("getRemoteConfigParameter")({id}));
    }
    void Init() { methods.at("init")({Embedded, 12.0f, false}); }
    void WriteOverride(const std::string& text) {
        std::ofstream(data / "RemoteConfiguration.json") << text;
    }

    TempFolder data;
    // Declared after the folder because its initializer already needs the folder's path.
    NativeMethods methods = DesktopRemoteConfiguration::Methods(
        std::make_shared<DesktopRemoteConfiguration>(data.Path()));
};

TEST_F(DesktopRemoteConfigurationTest, EmbeddedDefaultsAnswerAsTextAndUnknownIdsAreEmpty) {
    EXPECT_EQ(Get("interval"), "") << "nothing before init";
    Init();
    EXPECT_EQ(Get("bannerEnabled"), "true");
    EXPECT_EQ(Get("layout"), R"({"rows":2})");
    EXPECT_EQ(Get("missing"), "");
}

TEST_F(DesktopRemoteConfigurationTest, AValidFileInTheDataFolderOverridesTheDefaults) {
    // Values that are not strings are answered as their JSON text, so false reads "false". An id
    // the defaults lack, "extra", is added.
    WriteOverride(R"({"interval":"45","bannerEnabled":false,"layout":{"rows":3},"extra":"x"})");
    Init();
    EXPECT_EQ(Get("interval"), "45");
    EXPECT_EQ(Get("bannerEnabled"), "false");
    EXPECT_EQ(Get("layout"), R"({"rows":3})");
    EXPECT_EQ(Get("extra"), "x");
}

TEST_F(DesktopRemoteConfigurationTest, AnInvalidFileLeavesTheDefaults) {
    // Truncated JSON, valid JSON that is not an object, and an empty file.
    for (const char* text : {"{\"interval\": ", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        WriteOverride(text);
        Init();
        EXPECT_EQ(Get("interval"), "30");
    }
}

TEST_F(DesktopRemoteConfigurationTest, InitTakesTheArgumentsInOrder) {
    // Types are checked by position: a bool is not accepted where the float belongs.
    EXPECT_THROW(methods.at("init")({Embedded, false, 12.0f}), NativeCallError);
    EXPECT_THROW(methods.at("init")({12.0f, Embedded, false}), NativeCallError);
}

}  // namespace
}  // namespace Platform
