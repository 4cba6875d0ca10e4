/*
 * Derives a country code from the locale variables of the environment: the first one set is cut
 * down to its territory, checked and put in upper case. An empty string means no country was
 * found.
 */
#include "platform/device/DesktopRegion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Platform {

namespace {

// Two letters; numeric regions such as "419" (Latin America) are no country.
bool IsCountryCode(std::string_view text) {
    return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
               // isalpha is undefined for negative values, which a plain char can hold.
               return std::isalpha(static_cast<unsigned char>(c));
           });
}

}  // namespace

NativeMethods DesktopRegion::Methods() {
    return {{"retrieveDeviceLocationCode",
             [](const NativeArguments&) { return NativeValue{CountryOfEnvironment()}; }}};
}

// "de_at.UTF-8@euro" is cut to "de_at" and gives "AT"; "C" and "es_419" give an empty string. A
// missing '.' or '@' yields npos, the largest value, so min picks whichever mark comes first.
std::string DesktopRegion::CountryOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    const std::size_t separator = locale.find('_');
    if (separator == std::string_view::npos) {
        return {};
    }
    const std::string_view territory = locale.substr(separator + 1);
    if (!IsCountryCode(territory)) {
        return {};
    }
    std::string country(territory);
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return country;
}

std::string DesktopRegion::CountryOfEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, even without a country: LC_ALL=C hides LANG=de_DE.
        if (value != nullptr && *value != '\0') {
            return CountryOfLocale(value);
        }
    }
    return {};
}

}  // namespace Platform
