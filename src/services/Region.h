#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ZivGames::Localization {

// A name or value that is no Region.
class RegionNotSupportedException : public std::runtime_error {
public:
    // "Error - the region \"<region>\" is not supported."
    explicit RegionNotSupportedException(std::string_view region);
};

// The device regions the app tells apart, by value and country code.
class Region {
public:
    static const Region Brazil;
    static const Region UnitedStates;

    int Value() const { return _value; }
    const std::string& Name() const { return _name; }

    // Throw RegionNotSupportedException when nothing matches.
    static const Region& FromString(std::string_view name);
    static const Region& FromInt(int value);

    bool operator==(const Region& other) const { return _value == other._value; }

private:
    Region(int value, std::string name) : _value(value), _name(std::move(name)) {}

    int _value;
    std::string _name;
};

}  // namespace ZivGames::Localization
