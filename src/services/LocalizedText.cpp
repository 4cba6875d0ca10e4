/*
 * Looks up one key through the provider, in its own language when set, else in the app's.
 */
#include "services/LocalizedText.h"

#include "platform/core/FieldVisitor.h"
#include "services/LocationProvider.h"

namespace ZivGames::Localization {

std::string LocalizedText::Value() const {
    LocationProvider* provider = LocationProvider::Instance();
    if (provider == nullptr) {
        return {};
    }
    // A language missing from the table gives the provider's Not Found text, with no second try in
    // English.
    return provider->GetString(_language.empty() ? provider->GetLanguage() : _language, _key);
}

void LocalizedText::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_key", _key);
    visitor.Field("_language", _language);
}

}  // namespace ZivGames::Localization
