#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::Localization {

// One key and its text in each language of the table, in the table's column order.
struct LocalizationEntry {
    std::string _key;
    std::vector<std::string> _value;

    void VisitFields(Platform::FieldVisitor& visitor);
};

// The app's texts: a table of keys by language codes.
class LocalizationData : public Platform::Asset {
public:
    explicit LocalizationData(std::string name) : Asset(std::move(name)) {}

    // The language codes of the columns, in order.
    const std::vector<std::string>& SupportedLanguages() const { return _supportedLanguages; }
    const std::vector<LocalizationEntry>& Data() const { return _data; }
    const std::string& LocalizationCollectionPath() const { return _localizationCollectionPath; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<std::string> _supportedLanguages;
    std::vector<LocalizationEntry> _data;
    std::string _localizationCollectionPath = "LocalizationCollectionPath";
};

}  // namespace ZivGames::Localization
