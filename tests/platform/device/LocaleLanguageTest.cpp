/*
 * Checks how a language code is cut out of a POSIX locale name, and which environment variable
 * supplies that name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/device/LocaleLanguage.h"

namespace Platform {
namespace {

TEST(LocaleLanguageTest, OfLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language is the part before "_", "." or "@", in lower case. C and POSIX name no
    // language, with or without an encoding, and a hyphen does not separate, so "en-US" yields
    // nothing.
    const Case cases[] = {
        {"pt_BR.UTF-8", "pt"},
        {"fr_FR", "fr"},
        {"es", "es"},
        {"de_DE", "de"},
        {"en_US.utf8", "en"},
        {"sr_RS@latin", "sr"},
        {"PT_br", "pt"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
        {"en-US", ""},
        {"_BR", ""},
        {"fil_PH", "fil"},
        {"de.ISO-8859-1", "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LocaleLanguage::OfLocale(c.locale), c.language);
    }
}

TEST(LocaleLanguageTest, OfEnvironmentInGettextOrder) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Environment environment;
        const char* language;
    };
    // The first variable that is set and not empty decides. C counts as a decision: with LC_ALL at
    // C, the pt_BR in LANG is not consulted.
    const Case cases[] = {
        {"nothing set", {}, ""},
        {"LANGUAGE first", {{"LANGUAGE", "pt"}, {"LC_ALL", "fr_FR"}, {"LANG", "es_ES"}}, "pt"},
        {"LANGUAGE's first entry", {{"LANGUAGE", "fr_FR:pt_BR:en"}}, "fr"},
        {"empty LANGUAGE skipped", {{"LANGUAGE", ""}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "pt_BR"}}, "de"},
        {"empty LC_ALL skipped", {{"LC_ALL", ""}, {"LC_MESSAGES", "pt_BR"}}, "pt"},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "fr_CA"}, {"LANG", "pt_BR"}}, "fr"},
        {"LANG last", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {"C means none", {{"LC_ALL", "C"}, {"LANG", "pt_BR"}}, ""},
        {"POSIX means none", {{"LANG", "POSIX"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for getenv: null for an unset name, otherwise a pointer into the case's own
        // map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(LocaleLanguage::OfEnvironment(lookup), c.language);
    }
}

}  // namespace
}  // namespace Platform
