/*
 * Picks the linked program for each material and mesh kind, and builds it at first need. For looks
 * up a material's remembered choice, checks its shader and keywords once a frame, and goes to the
 * program table only when they changed. BeginFrame must run before the first For of a frame, since
 * the frame number tells whether a choice was already checked.
 */
#include "platform/render/gl/ShaderVariants.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/QuadFormat.h"
#include "platform/render/ShaderGlobals.h"

namespace Platform::GL {
namespace {

// The global keywords the world shaders read.
constexpr std::string_view GlobalKeywords[] = {"FOG_ON", "FOG_SKY", "VOXEL_BORDER"};

// Materials a frame did not use stay known for this many frames.
constexpr unsigned KeepFrames = 120;

}  // namespace

void ShaderVariants::BeginFrame() {
    ++_frame;
    _usedLastFrame = _usedThisFrame;
    // After a frame that used 100 choices, pruning starts above 456 entries.
    _usedThisFrame = 0;
    // Pruned only once the table is much larger than a frame's use, so rarely.
    if (_choices.size() > 2 * _usedLastFrame + 256) {
        std::erase_if(_choices, [this](const auto& entry) {
            // A choice last used in frame 10 stays through frame 130 and can go from 131 on.
            // Erasing ends the life of its Slot, so a reference from For must not be kept across
            // BeginFrame.
            return entry.second.Frame + KeepFrames < _frame;
        });
    }
}

std::size_t ShaderVariants::UseHash::operator()(const Use& use) const {
    const std::hash<const void*> hash;
    return hash(use.Drawn) ^ (hash(use.Quads) << 1);
}

ShaderVariants::Slot& ShaderVariants::For(const Material& material, const QuadFormat* quads) {
    Choice& choice = _choices[{&material, quads}];
    // Keywords changed after the first use in a frame take effect in the next one.
    if (choice.Frame == _frame) {
        return choice.Used;
    }
    choice.Frame = _frame;
    choice.Used.FrameState = -1;
    ++_usedThisFrame;
    const ShaderSource* source = FindShaderSource(material.ShaderName());
    if (source == nullptr) {
        source = FindShaderSource("Model");
    }
    CollectKeywords(material);
    if (!Matches(choice, source)) {
        choice.Source = source;
        // Copied into owned strings, as the collected views may not outlast this call.
        choice.Keywords.assign(_keywords.begin(), _keywords.end());
        choice.Used.Program = ProgramFor(*source, quads);
    }
    return choice.Used;
}

void ShaderVariants::CollectKeywords(const Material& material) {
    _keywords.assign(material.Keywords().begin(), material.Keywords().end());
    for (const std::string_view global : GlobalKeywords) {
        if (ShaderGlobals::IsKeywordEnabled(global) && !material.IsKeywordEnabled(global)) {
            _keywords.push_back(global);
        }
    }
    // Sorting gives equal keyword sets the same key, whatever order they were enabled in.
    std::sort(_keywords.begin(), _keywords.end());
}

bool ShaderVariants::Matches(const Choice& choice, const ShaderSource* source) const {
    return choice.Source == source && std::equal(choice.Keywords.begin(), choice.Keywords.end(),
                                                 _keywords.begin(), _keywords.end());
}

// Builds the variant for the keywords collected last; a failed build is logged once. Formats
// with the same source share their variants.
const ShaderProgram* ShaderVariants::ProgramFor(const ShaderSource& source,
                                                const QuadFormat* quads) {
    _key = source.Name;
    for (const std::string_view keyword : _keywords) {
        _key += ' ';
        _key += keyword;
    }
    if (quads != nullptr) {
        _key += '\n';
        _key += quads->VertexSource();
    }
    auto found = _programs.find(_key);
    if (found == _programs.end()) {
        std::unique_ptr<ShaderProgram> program;
        try {
            program = std::make_unique<ShaderProgram>(
                source, std::vector<std::string>(_keywords.begin(), _keywords.end()), quads);
        } catch (const std::exception& e) {
            Log::Error("{}", e.what());
        }
        // A failed build is stored as null, so it is not tried again every frame.
        found = _programs.emplace(_key, std::move(program)).first;
    }
    return found->second.get();
}

}  // namespace Platform::GL
