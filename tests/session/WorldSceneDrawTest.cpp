/*
 * Checks that chunk meshes are uploaded to the GPU only when they are both changed and drawn. The
 * test first lets the scene settle, then rebuilds a chunk behind the camera and compares the
 * mesh's revision with the one the renderer last uploaded. A second camera that looks backwards
 * finally draws that chunk and brings the two revisions together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/SceneRenderer.h"
#include "render/ChunkObject.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelGame {
namespace {

// The world scene drawn every frame by the OpenGL backend into a small off-screen target, as the
// game's window draws it.
class WorldSceneDrawTest : public WorldSceneFixture {
protected:
    WorldSceneDrawTest() { renderer.Install(target); }

    // Members are built in this order, so the context comes before the target and the renderer,
    // and the renderer is destroyed before the target.
    Platform::GL::EglContext& context = Platform::GL::TestContext();
    Platform::GL::FrameTarget target{160, 90};
    Platform::GL::SceneRenderer renderer{engine};
};

// Where a chunk object's mesh lies in the world.
glm::vec3 CentreOf(const VoxelEngine::ChunkObject& chunkObject) {
    // Takes the middle of the local box, for example (4, 2, 4) for a box from (0, 0, 0) to (8, 4,
    // 8). The fourth component is 1 so that the object's translation applies. The mesh must not be
    // null.
    const Platform::Mesh::Bounds& bounds = chunkObject.ChunkMesh()->GetBounds();
    return glm::vec3(chunkObject.GetTransform().LocalToWorldMatrix() *
                     glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
}

TEST_F(WorldSceneDrawTest, AChunkMeshGoesToTheGpuOnlyWhenItIsDrawnAndHasChanged) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    // One second of frames lets the first uploads finish, so that the frames after it can be
    // expected to have none.
    engine.RunFrames(30, 1.0f / 30);
    for (int frame = 0; frame < 3; ++frame) {
        engine.RunFrame(1.0f / 30);
        // Without something visible, the absence of uploads would prove nothing.
        EXPECT_GT(renderer.Stats().Visible, 0);
        EXPECT_EQ(renderer.Stats().Uploads, 0) << "nothing changed, frame " << frame;
    }

    // A chunk wholly behind the camera, rebuilt: culled, it keeps its old copy.
    Platform::Camera& camera = *Platform::Camera::Main();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    VoxelEngine::ChunkObject* behind = nullptr;
    for (VoxelEngine::ChunkObject* chunkObject :
         engine.FindObjectsOfType<VoxelEngine::ChunkObject>()) {
        // The dot product is the signed distance along the view direction. A chunk's corners lie
        // at most about 0.87 edges from its centre, so two edges behind the eye keep the whole
        // chunk out of view. A mesh without quads would give nothing to upload.
        if (chunkObject->ChunkMesh() != nullptr && chunkObject->ChunkMesh()->Quads(0).size() > 0 &&
            glm::dot(CentreOf(*chunkObject) - eye, forward) < -2.0f * VoxelEngine::Chunk::Size) {
            behind = chunkObject;
            break;
        }
    }
    ASSERT_NE(behind, nullptr);
    const Platform::Mesh& mesh = *behind->ChunkMesh();
    const std::uint64_t built = mesh.Revision();
    const std::uint64_t uploaded = renderer.UploadedRevision(mesh);
    const VoxelEngine::Chunk& chunk = *behind->GetChunk();
    // The refresh takes chunk indexes, hence the division: with an edge of 8, coordinate 16
    // belongs to index 2.
    session->GetWorld()->RefreshChunkMeshByIndex({chunk.Wx() / VoxelEngine::Chunk::Size,
                                                  chunk.Wy() / VoxelEngine::Chunk::Size,
                                                  chunk.Wz() / VoxelEngine::Chunk::Size});
    engine.RunFrames(4, 1.0f / 30);
    // Stops here if no rebuild took place, because an unchanged upload would then say nothing
    // about culling.
    ASSERT_GT(mesh.Revision(), built) << "rebuilt";
    EXPECT_EQ(renderer.UploadedRevision(mesh), uploaded) << "not uploaded while culled";
    EXPECT_EQ(renderer.Stats().Uploads, 0);

    // Drawn by a camera looking the other way, it is uploaded.
    auto& back = engine.CreateObject("Back").AddComponent<Platform::Camera>();
    back.SetFarClipPlane(camera.FarClipPlane());
    back.GetTransform().SetPosition(eye);
    // Multiplying on the right turns about the camera's own up axis, so half a turn reverses the
    // view and keeps it upright.
    back.GetTransform().SetRotation(camera.GetTransform().Rotation() *
                                    glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    ASSERT_TRUE(renderer.Capture(back, 160, 90).has_value());
    EXPECT_EQ(renderer.UploadedRevision(mesh), mesh.Revision());
}

}  // namespace
}  // namespace VoxelGame
