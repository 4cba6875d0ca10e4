/*
 * Finds one of two shared language constants by name or number through a scan of All(), with
 * English as the fallback.
 */
#include "services/Language.h"

#include <array>

namespace ZivGames::Localization {
namespace {

// A language missing here cannot be looked up.
std::array<const Language*, 2> All() {
    return {&Language::English, &Language::Portuguese};
}

}  // namespace

// Equality compares the number alone, so each language needs its own.
const Language Language::English{0, "en", "en-US"};
const Language Language::Portuguese{1, "pt", "pt-BR"};

const Language& Language::FromString(std::string_view name) {
    for (const Language* language : All()) {
        // Exact match: "pt" finds Portuguese, "pt-BR" falls back to English.
        if (language->Name() == name) {
            return *language;
        }
    }
    return English;
}

const Language& Language::FromInt(int value) {
    for (const Language* language : All()) {
        if (language->Value() == value) {
            return *language;
        }
    }
    return English;
}

std::string Language::GetLanguage(const Language& language) {
    if (language == English) {
        return "English";
    }
    if (language == Portuguese) {
        return "Portuguese";
    }
    return {};
}

}  // namespace ZivGames::Localization
