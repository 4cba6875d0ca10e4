/*
 * Derives a language code from locale variables: the environment overloads choose one value, and
 * OfLocale reduces it to lower-case letters or nothing.
 */
#include "platform/device/LocaleLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform {

std::string LocaleLanguage::OfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, std::min({locale.find('_'), locale.find('.'), locale.find('@')}));
    // Tested after the cut, so "C.UTF-8" counts as "C" as well. An empty text passes all_of and
    // comes back empty.
    if (locale == "C" || locale == "POSIX" ||
        !std::all_of(locale.begin(), locale.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        return {};
    }
    std::string language(locale);
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

std::string LocaleLanguage::OfEnvironment(const Lookup& lookup) {
    if (const char* list = lookup("LANGUAGE"); list != nullptr && *list != '\0') {
        const std::string_view entries(list);
        // Without a colon, substr takes the whole list. The first entry decides alone: "C:de"
        // gives "", with no look at "de" or the variables below.
        return OfLocale(entries.substr(0, entries.find(':')));
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        if (value != nullptr && *value != '\0') {
            // The first non-empty variable is final, even when it yields no language.
            return OfLocale(value);
        }
    }
    return {};
}

std::string LocaleLanguage::OfEnvironment() {
    return OfEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace Platform
