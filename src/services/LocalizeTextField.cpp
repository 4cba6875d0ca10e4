/*
 * Fills a scene's text fields once, at start, with the texts of their keys. The language comes
 * from the resolver that the scene registered with the provider, or else from the provider's own
 * current language. A missing provider or text field is logged and leaves the rest of the scene
 * untouched.
 */
#include "services/LocalizeTextField.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "services/LocationProvider.h"
#include "services/SupportedLanguageResolverException.h"

namespace ZivGames::Localization {
namespace {

std::string LanguageWithFallback(LocationProvider& provider) {
    try {
        return provider.GetLanguageWithFallback();
    } catch (const SupportedLanguageResolverException& e) {
        Platform::Log::Warning("[LocalizedTextField] error getting langauge with fallback: {}",
                               e.what());
        // With no resolver registered the provider throws; the app's language then stands in, so
        // the fields still get a text.
        return provider.GetLanguage();
    }
}

}  // namespace

void LocalizeTextField::LocalizationField::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("localizationKey", localizationKey);
    visitor.Field("textField", textField);
}

void LocalizeTextField::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_fields", _fields);
}

void LocalizeTextField::OnStart() {
    LocationProvider* provider = LocationProvider::Instance();
    if (provider == nullptr) {
        Platform::Log::Error(
            "[LocalizedTextField] no localization service: the texts stay as "
            "they are");
        return;
    }
    for (LocalizationField& field : _fields) {
        // Asked again for each field, so without a resolver the warning repeats once per field.
        const std::string language = LanguageWithFallback(*provider);
        if (field.textField) {
            field.textField->SetText(provider->GetString(language, field.localizationKey));
        } else {
            Platform::Log::Error("[LocalizedTextField] no text field for the key {}",
                                 field.localizationKey);
        }
    }
}

}  // namespace ZivGames::Localization
