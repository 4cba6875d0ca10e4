/*
 * Ties the members of the text table and its entries to their stored field names, so a renamed
 * string here no longer matches tables written under the old name.
 */
#include "services/LocalizationData.h"

#include "platform/core/FieldVisitor.h"

namespace ZivGames::Localization {

void LocalizationEntry::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_key", _key);
    visitor.Field("_value", _value);
}

void LocalizationData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_supportedLanguages", _supportedLanguages);
    visitor.Field("_data", _data);
    visitor.Field("_localizationCollectionPath", _localizationCollectionPath);
}

}  // namespace ZivGames::Localization
