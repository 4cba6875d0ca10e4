#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/ShaderProgram.h"

namespace Platform {
class Material;
}

namespace Platform::GL {

// The linked variants of the material shaders, one per shader and keyword set, and each
// material's choice among them. A choice is checked again in every frame that uses the
// material, without allocating while the shader and the keywords stay the same.
class ShaderVariants {
public:
    // What a frame knows of one material.
    struct Slot {
        const ShaderProgram* Program = nullptr;  // null when the variant does not build
        int FrameState = -1;                     // the renderer's; -1 at the first use a frame
    };

    // Starts a frame: forgets the materials that were not used for a while.
    void BeginFrame();
    // The material's variant: its shader (or "Model" for a name no shader has) with its own
    // keywords and the enabled global ones.
    Slot& For(const Material& material);

private:
    struct Choice {
        const ShaderSource* Source = nullptr;
        std::vector<std::string> Keywords;
        Slot Used;
        unsigned Frame = 0;
    };

    void CollectKeywords(const Material& material);
    bool Matches(const Choice& choice, const ShaderSource* source) const;
    const ShaderProgram* ProgramFor(const ShaderSource& source);

    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> _programs;
    std::unordered_map<const Material*, Choice> _choices;
    std::vector<std::string_view> _keywords;  // of the material being looked at, sorted
    std::string _key;
    unsigned _frame = 0;
    std::size_t _usedLastFrame = 0;
    std::size_t _usedThisFrame = 0;
};

}  // namespace Platform::GL
