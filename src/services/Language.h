#pragma once

#include <string>
#include <string_view>

namespace ZivGames::Localization {

// The languages the app's scenes can narrow to, by value, name and culture.
class Language {
public:
    static const Language English;
    static const Language Portuguese;

    int Value() const { return _value; }
    const std::string& Name() const { return _name; }
    const std::string& Culture() const { return _culture; }

    // The language named so ("pt"); English when none is.
    static const Language& FromString(std::string_view name);
    // English when the value is out of range.
    static const Language& FromInt(int value);
    // "English" or "Portuguese"; empty for any other.
    static std::string GetLanguage(const Language& language);

    bool operator==(const Language& other) const { return _value == other._value; }

private:
    Language(int value, std::string name, std::string culture)
        : _value(value), _name(std::move(name)), _culture(std::move(culture)) {}

    int _value;
    std::string _name;
    std::string _culture;
};

}  // namespace ZivGames::Localization
