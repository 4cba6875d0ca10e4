#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::Localization {

class LocationProvider;

// A text field of a window and the key of its text.
struct LocalizedField {
    Platform::Handle<Platform::Ui::Text> _textField;
    std::string _localizationKey;

    // Sets the field to the key's text in the current language; logs
    // "[LocalizedField] Object is null from key: <key>" when the field is missing.
    void UpdateLocalizedText(LocationProvider& provider);

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames::Localization
