/*
 * Keeps one program-wide text lookup and applies a lookup to single text fields.
 */
#include "scenes/windows/WindowTexts.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ZivGames {

WindowTextLookup& CurrentWindowTextLookup() {
    // Created empty on the first call; callers share this one object by reference.
    static WindowTextLookup lookup;
    return lookup;
}

void WindowTextField::UpdateLocalizedText(const WindowTextLookup& lookup) const {
    Platform::Ui::Text* text = _textField.Get();
    if (text == nullptr) {
        Platform::Log::Error("[LocalizedField] Object is null from key: " + _localizationKey);
    } else if (lookup) {
        text->SetText(lookup(_localizationKey));
    }
}

void WindowTextField::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_textField", _textField);
    visitor.Field("_localizationKey", _localizationKey);
}

}  // namespace ZivGames
