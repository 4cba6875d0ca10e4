#pragma once

#include <functional>
#include <string>

#include "platform/core/Handle.h"

namespace Platform {
class FieldVisitor;
namespace Ui {
class Text;
}
}  // namespace Platform

namespace ZivGames {

// The localization service as windows see it: the text of a key in the current language.
using WindowTextLookup = std::function<std::string(const std::string& key)>;

// The lookup of the localization service that is running: it sets it when it is created and
// clears it when it goes. Empty while there is none.
WindowTextLookup& CurrentWindowTextLookup();

// A text of a window and the key of what it shows.
struct WindowTextField {
    Platform::Handle<Platform::Ui::Text> _textField;
    std::string _localizationKey;

    // Logs "[LocalizedField] Object is null from key: " + key when the text is missing;
    // without a lookup the text stays as it is.
    void UpdateLocalizedText(const WindowTextLookup& lookup) const;
    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames
