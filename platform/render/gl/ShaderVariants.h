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
class QuadFormat;
}  // namespace Platform

namespace Platform::GL {

// The linked variants of the material shaders, one per shader, keyword set and mesh kind (plain,
// or quads of one format), and each material's choice among them for each mesh kind it is drawn
// on. A choice is checked again in every frame that uses it, without allocating while the
// shader and the keywords stay the same.
class ShaderVariants {
public:
    // What a frame knows of one material on one kind of mesh.
    struct Slot {
        const ShaderProgram* Program = nullptr;  // null when the variant does not build
        int FrameState = -1;                     // the renderer's; -1 at the first use a frame
    };

    // Starts a frame: forgets the materials that were not used for a while.
    void BeginFrame();
    // The material's variant for plain meshes (`quads` null) or the quads of a format: its shader
    // (or "Model" for a name no shader has) with its own keywords and the enabled global ones.
    Slot& For(const Material& material, const QuadFormat* quads);

private:
    struct Use {
        const Material* Drawn;
        const QuadFormat* Quads;
        bool operator==(const Use&) const = default;
    };
    struct UseHash {
        std::size_t operator()(const Use& use) const;
    };
    struct Choice {
        const ShaderSource* Source = nullptr;
        std::vector<std::string> Keywords;
        Slot Used;
        unsigned Frame = 0;
    };

    void CollectKeywords(const Material& material);
    bool Matches(const Choice& choice, const ShaderSource* source) const;
    const ShaderProgram* ProgramFor(const ShaderSource& source, const QuadFormat* quads);

    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> _programs;
    std::unordered_map<Use, Choice, UseHash> _choices;
    std::vector<std::string_view> _keywords;  // of the material being looked at, sorted
    std::string _key;
    unsigned _frame = 0;
    std::size_t _usedLastFrame = 0;
    std::size_t _usedThisFrame = 0;
};

}  // namespace Platform::GL
