#pragma once

#include <stdexcept>

namespace ZivGames::Localization {

// Asked for the language with fallback while no scene registered its supported languages.
class SupportedLanguageResolverException : public std::runtime_error {
public:
    SupportedLanguageResolverException()
        : std::runtime_error(
              "No supported language registered, please make sure that "
              "RegisterSupportedLocation was called before calling this method") {}
};

}  // namespace ZivGames::Localization
