#pragma once

#include <string>
#include <string_view>

namespace VoxelEngine {

// Narrows the app's language to one a scene supports.
class ISupportedLanguagesResolver {
public:
    virtual ~ISupportedLanguagesResolver() = default;

    // The language code to use for the given one ("pt" -> "pt" or "en").
    virtual std::string FilterSupportedLanguage(std::string_view languageCode) = 0;
};

}  // namespace VoxelEngine
