#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/assets/AudioClipData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"
#include "player/CharacterTool.h"
#include "player/PlayerComponents.h"
#include "services/ServiceComponents.h"
#include "support/ContentFile.h"

namespace VoxelGame::Character {
namespace {

namespace fs = std::filesystem;
using Tools = ToolData::Tools;

// The tool templates of the content folder with their clips and the sounds they name.
class ToolContentTest : public ::testing::Test {
protected:
    ToolContentTest() {
        Platform::RegisterRenderComponents(engine.Registry());
        Platform::RegisterAnimComponents(engine.Registry());
        VoxelEngine::Utils::RegisterCommonComponents(engine.Registry());
        VoxelEngine::RegisterPlayerComponents(engine.Registry());
        ZivGames::RegisterServiceComponents(engine.Registry());
        for (const char* sound : {"Drill_Start", "Drill_Loop", "Tnt_Explosion"}) {
            // The sounds have no audio data; the templates only need to find them by name. A tool
            // that uses a further sound needs its name in this list.
            engine.Assets().Add(std::make_shared<Platform::AudioClipData>(
                sound, Platform::AudioClipData::Format::Wav, std::vector<std::uint8_t>{}));
        }
        const fs::path folder = fs::path(TARROWIND_CONTENT_DIR) / "tools";
        for (const auto& entry : fs::directory_iterator(folder / "clips")) {
            const std::string name = entry.path().stem().string();
            // Each file in the clips folder is taken for a clip and stored under its file name
            // without the extension, which is the name the templates have to use.
            engine.Assets().Add(Platform::AnimationClip::Parse(
                name, ::Testing::ReadContentFile("tools/clips/" + name + ".json")));
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Skips the clips folder, which this iteration also comes across.
            if (entry.path().extension() == ".json") {
                const std::string name = entry.path().stem().string();
                engine.Assets().Add(Platform::Template::Parse(
                    name, ::Testing::ReadContentFile("tools/" + name + ".json")));
            }
        }
    }

    Platform::SceneObject& Make(const std::string& name) {
        // The template is used without a null check, so the name must be that of a JSON file in
        // the tools folder.
        return engine.Instantiate(*engine.Assets().Find<Platform::Template>(name));
    }

    // Declared before the engine, so it is already capturing when the engine starts and still does
    // so while the engine shuts down.
    Platform::LogCapture log;
    Platform::Engine engine;
};

TEST_F(ToolContentTest, EveryToolIsWholeAndDoesWhatItsKindDoes) {
    struct Case {
        const char* name;
        Tools type;
        bool creates;
        bool destroys;
        bool continuous;
        bool shoots;
        std::vector<const char*> clips;
    };
    // Each kind has its own mark: only the pickaxe creates blocks, only TNT shoots and only the
    // drill destroys continuously. The clips listed are the least a tool must have; extra ones
    // don't fail the test.
    const Case cases[] = {
        {"Tool_None", Tools::None, false, false, false, false, {"idle"}},
        {"Tool_Pickaxe", Tools::Pickaxe, true, true, false, false, {"idle", "interact"}},
        {"Tool_TNT", Tools::TNT, false, true, false, true, {"idle", "interact"}},
        {"Tool_Drill", Tools::Drill, false, true, true, false, {"idle", "interact", "loop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tools of earlier rows stay in the engine, so later ones run beside them.
        Platform::SceneObject& object = Make(c.name);
        engine.RunFrames(2, 0.02f);
        const auto* tool = object.GetComponent<CharacterTool>();
        // A failure here ends the whole test, so the remaining tools and the log aren't checked.
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->ToolType(), c.type);
        EXPECT_EQ(tool->CanCreateBlock(), c.creates);
        EXPECT_EQ(tool->CanDestroyBlock(), c.destroys);
        EXPECT_EQ(tool->CanContinuousDestroy(), c.continuous);
        EXPECT_EQ(tool->CanShootProjectile(), c.shoots);
        EXPECT_GT(tool->Range(), 0.0f);
        const auto* clips = object.GetComponent<Platform::ClipPlayer>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : c.clips) {
            EXPECT_NE(clips->GetClip(clip), nullptr) << clip;
        }
        // Nobody has used the tool, so after two frames it must be idling by itself.
        EXPECT_TRUE(clips->IsPlaying("idle"));
    }
    // Read once after all the tools, outside the trace of their names, so a failure shows the text
    // of the line but not the tool it came from.
    for (const auto& line : log.Lines()) {
        ADD_FAILURE() << line.text;
    }
}

TEST_F(ToolContentTest, TheExplosionPlaysWhereItIsPutAndGoesBackToThePool) {
    auto& pool = engine.CreateObject("Pools").AddComponent<VoxelEngine::Utils::DynamicObjectPool>();
    engine.RunFrames(2, 0.02f);
    // The position is far from the origin, so an effect that ignored it and stayed at zero would
    // be noticed.
    Platform::SceneObject* explosion =
        pool.Create(engine.Assets().Find<Platform::Template>("Tool_TntExplosion"), {50, 10, 50});
    ASSERT_NE(explosion, nullptr);
    engine.RunFrame(0.02f);
    EXPECT_EQ(explosion->GetTransform().Position(), glm::vec3(50, 10, 50));
    EXPECT_TRUE(explosion->GetComponent<Platform::ParticleEffect>()->IsPlaying());

    // 70 frames of 0.02 seconds are 1.4 seconds, in which the effect has to finish and be switched
    // off. If the explosion in the content is made longer, this count has to grow with it.
    engine.RunFrames(70, 0.02f);
    EXPECT_FALSE(explosion->ActiveSelf());
    for (const auto& line : log.Lines()) {
        ADD_FAILURE() << line.text;
    }
}

}  // namespace
}  // namespace VoxelGame::Character
