/*
 * Sets the text component on the same object once, at creation, so a later language change does
 * not reach it.
 */
#include "services/TextLocalization.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace ZivGames::Localization {

void TextLocalization::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_localizedText", _localizedText);
}

void TextLocalization::OnCreate() {
    auto* text = Object().GetComponent<Platform::Ui::Text>();
    if (text == nullptr) {
        Platform::Log::Error("[TextLocalization] {} has no text for the key {}", Object().Name(),
                             _localizedText._key);
        return;
    }
    // Without a provider the value is empty, which clears the text the component had.
    text->SetText(_localizedText.Value());
}

}  // namespace ZivGames::Localization
