#pragma once

#include <string>

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::Localization {

// A text of the table by key, in a given language.
struct LocalizedText {
    std::string _key;
    // A language code ("pt"); empty for the app's current language.
    std::string _language;

    // The key's text in the language; empty when there is no localization service.
    std::string Value() const;

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames::Localization
