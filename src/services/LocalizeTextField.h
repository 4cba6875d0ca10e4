#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

namespace ZivGames::Localization {

// Text fields of a scene set to their keys' texts when the component starts, in the language
// the scene supports (English where it does not support the app's language).
class LocalizeTextField : public Platform::Component {
public:
    struct LocalizationField {
        std::string localizationKey;
        Platform::Handle<Platform::Ui::Text> textField;

        void VisitFields(Platform::FieldVisitor& visitor);
    };

    const std::vector<LocalizationField>& Fields() const { return _fields; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    std::vector<LocalizationField> _fields;
};

}  // namespace ZivGames::Localization
