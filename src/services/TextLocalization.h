#pragma once

#include "platform/core/Component.h"
#include "services/LocalizedText.h"

namespace ZivGames::Localization {

// Sets the text of its own object's text component to a text of the table on creation.
class TextLocalization : public Platform::Component {
public:
    const LocalizedText& Text() const { return _localizedText; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    LocalizedText _localizedText;
};

}  // namespace ZivGames::Localization
