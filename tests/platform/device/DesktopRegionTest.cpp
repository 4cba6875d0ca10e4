/*
 * Checks how a country code is derived from POSIX locale names, first from a bare string and then
 * through the native method table, which reads the process environment. The second test swaps the
 * three locale variables for each case with a scoped helper, whose destructor puts the earlier
 * values back, so one case cannot influence the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/device/DesktopRegion.h"

namespace Platform {
namespace {

TEST(DesktopRegionTest, CountryOfLocale) {
    struct Case {
        const char* locale;
        const char* country;
    };
    // Only two letters after the underscore count as a country, and they are upper-cased:
    // en_gb.utf8 gives GB, while USA, 419 and 1A give an empty string. The encoding after the dot
    // and the modifier after the @ are dropped.
    const Case cases[] = {
        {"pt_BR.UTF-8", "BR"},
        {"en_US", "US"},
        {"de_DE@euro", "DE"},
        {"sr_RS.UTF-8@latin", "RS"},
        {"es_419.UTF-8", ""},
        {"en_gb.utf8", "GB"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"en", ""},
        {"", ""},
        {"en_", ""},
        {"en_USA", ""},
        {"xx_1A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DesktopRegion::CountryOfLocale(c.locale), c.country);
    }
}

// Sets the three locale variables for one case; unsets them when null.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : Names) {
            const char* value = ::getenv(name);
            // Copied because the setenv calls below may invalidate the pointer getenv returned.
            // The nullopt keeps an unset variable apart from an empty one, so the destructor can
            // unset it again.
            _saved.emplace_back(value != nullptr ? std::optional<std::string>(value)
                                                 : std::nullopt);
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(Names); ++i) {
            Set(Names[i], _saved[i] ? _saved[i]->c_str() : nullptr);
        }
    }

private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> _saved;
};

TEST(DesktopRegionTest, TheFirstSetVariableOfLcAllLcMessagesLangDecides) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* country;
    };
    // An empty LC_ALL counts as unset, so de_DE decides in the second row. "C" counts as set and
    // ends the search without a country, although LC_MESSAGES and LANG name one.
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE", "pt_BR", "FR"}, {"", "de_DE", "pt_BR", "DE"},
        {nullptr, nullptr, "pt_BR.UTF-8", "BR"}, {"C", "de_DE", "pt_BR", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    const NativeMethods methods = DesktopRegion::Methods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(methods.at("retrieveDeviceLocationCode")({}),
                  NativeValue{std::string(c.country)});
    }
}

}  // namespace
}  // namespace Platform
