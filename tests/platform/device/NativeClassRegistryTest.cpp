/*
 * Checks calls made by class and method name through a process-wide registry. The registry maps a
 * class name to a table of functions, and a NativeClass handle holds the name, finds the function
 * when called and checks the result against the requested type. The fixture registers a small
 * class before each test and removes it afterwards. The last test needs no registry and covers the
 * checked access to a single argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/device/NativeClass.h"
#include "platform/device/NativeClassRegistry.h"

namespace Platform {
namespace {

constexpr const char* ClassName = "test.registry.Echo";

class NativeClassRegistryTest : public ::testing::Test {
protected:
    NativeClassRegistryTest() {
        // "first" returns its argument unchanged, so a test picks the result type through the
        // argument it passes.
        NativeClassRegistry::Register(
            ClassName, {{"first", [](const NativeArguments& arguments) { return arguments.at(0); }},
                        {"fails", [](const NativeArguments&) -> NativeValue {
                             throw std::runtime_error("native failure");
                         }}});
    }
    ~NativeClassRegistryTest() override { NativeClassRegistry::Unregister(ClassName); }

    // Initialised before the constructor body registers the class, so creating a handle does not
    // need a registered name.
    NativeClass echo{ClassName};
};

TEST_F(NativeClassRegistryTest, CallsReachTheMethodAndTypedResultsAreChecked) {
    EXPECT_EQ(echo.CallStatic<std::string>("first", {std::string("text")}), "text");
    EXPECT_TRUE(echo.CallStatic<bool>("first", {true}));
    // Results are not converted: the text "true" is no bool, and the number 7 is no text.
    EXPECT_THROW(echo.CallStatic<bool>("first", {std::string("true")}), NativeCallError);
    EXPECT_THROW(echo.CallStatic<std::string>("first", {7}), NativeCallError);
}

TEST_F(NativeClassRegistryTest, UnknownClassesAndMethodsAndNativeFailuresReachTheCaller) {
    EXPECT_THROW(echo.CallStatic("missing", {}), NativeCallError);
    EXPECT_THROW(NativeClass("test.registry.Missing").CallStatic("first", {1}), NativeCallError);
    EXPECT_THROW(echo.CallStatic("fails", {}), std::runtime_error);
}

TEST_F(NativeClassRegistryTest, RegisteringAgainReplacesTheClassAndHandlesFollow) {
    // The new table replaces the old one as a whole, so "fails" is gone afterwards. The handle
    // made earlier sees the change because it looks the class up again.
    NativeClassRegistry::Register(
        ClassName,
        {{"first", [](const NativeArguments&) { return NativeValue{std::string("replaced")}; }}});
    EXPECT_EQ(echo.CallStatic<std::string>("first", {std::string("text")}), "replaced");
    EXPECT_THROW(echo.CallStatic("fails", {}), NativeCallError);
    // The fixture's destructor unregisters the same name once more, so removing an absent class
    // has to be harmless.
    NativeClassRegistry::Unregister(ClassName);
    EXPECT_FALSE(NativeClassRegistry::Contains(ClassName));
    EXPECT_THROW(echo.CallStatic("first", {1}), NativeCallError);
}

TEST(NativeArgumentsTest, ArgumentAtChecksCountAndType) {
    const NativeArguments arguments{5, std::int64_t{6}, 1.5f};
    EXPECT_EQ(ArgumentAt<int>(arguments, 0), 5);
    EXPECT_EQ(ArgumentAt<std::int64_t>(arguments, 1), 6);
    // The stored std::int64_t is refused as an int although 6 would fit. Index 3 lies one past the
    // last of the three arguments and raises the same error type.
    EXPECT_THROW(ArgumentAt<int>(arguments, 1), NativeCallError);
    EXPECT_THROW(ArgumentAt<float>(arguments, 3), NativeCallError);
}

}  // namespace
}  // namespace Platform
