#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// The language the desktop asks programs to speak, read from the locale variables in the
// order gettext reads them.
class LocaleLanguage {
public:
    // The value of an environment variable, or null when it is not set.
    using Lookup = std::function<const char*(const char* name)>;

    // The lower-case language of a locale: "pt_BR.UTF-8" gives "pt", "es" gives "es";
    // "C", "POSIX" and "" give "" (no language: English).
    static std::string OfLocale(std::string_view locale);
    // The first entry of LANGUAGE's colon list, else LC_ALL, LC_MESSAGES, LANG: the first
    // that is set and not empty, read by OfLocale.
    static std::string OfEnvironment(const Lookup& lookup);
    // Of this process's environment.
    static std::string OfEnvironment();
};

}  // namespace Platform
