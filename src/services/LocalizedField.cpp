/*
 * Puts the text of one key into one text field, in the provider's current language and not the
 * scene's fallback one. The text is set only when called, so a language change needs another call.
 */
#include "services/LocalizedField.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "services/LocationProvider.h"

namespace ZivGames::Localization {

void LocalizedField::UpdateLocalizedText(LocationProvider& provider) {
    if (!_textField) {
        Platform::Log::Error("[LocalizedField] Object is null from key: {}", _localizationKey);
        return;
    }
    _textField->SetText(provider.GetLocalizedString(_localizationKey));
}

void LocalizedField::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_textField", _textField);
    visitor.Field("_localizationKey", _localizationKey);
}

}  // namespace ZivGames::Localization
