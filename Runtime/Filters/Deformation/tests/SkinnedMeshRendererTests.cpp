/*
 * Poses a five-vertex bar on two bones and checks, without drawing it, the skinned positions,
 * skinning matrices, bounds and bone count that the renderer derives. The fixture builds mesh,
 * bones and renderer afresh for each test; Bend then turns the knee and refreshes the renderer
 * before results are read. Expected values are worked by hand, so a change to the bar, the bind
 * poses or the character's position means working them out again.
 */
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
    // A bar along x from 0 to 2 in bind pose: bone 0 at the origin, bone 1 at x = 1, the vertices at
    // the joint shared half and half.
    const Vector3f kBarVertices[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0.2F, 0), Vector3f(1.5F, 0, 0),
                                      Vector3f(2, 0, 0) };
    // Bone 1's share of the vertex at the same index in kBarVertices. SetUp gives bone 0 the rest,
    // so the two weights add up to 1.
    const float kBoneOneWeight[] = { 0, 0.5F, 0.5F, 1, 1 };
    const int kBarVertexCount = 5;

    // The bar under a renderer at (5, 0, 0), bone 1 bent 90 degrees about z at the joint. Positions
    // worked by hand, relative to the renderer: a vertex of bone 1 at bind offset (d, y) from the joint
    // goes to (1 - y, d); the joint's vertices take the mean of both bones.
    const Vector3f kBentExpected[] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0.9F, 0.1F, 0),
                                       Vector3f(1, 0.5F, 0), Vector3f(1, 1, 0) };

    // The fixture owns the mesh, the character and both bones through raw pointers. TearDown
    // destroys them all, so a test may take them off the renderer but must not destroy them
    // itself.
    class SkinnedMeshRendererTests : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Mesh = ProduceTyped<Mesh>();
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(kAwakeAfterCopy);
            m_Mesh->SetVertices(kBarVertices, kBarVertexCount);
            std::vector<BoneInfluence> skin(kBarVertexCount);
            for (int v = 0; v < kBarVertexCount; ++v)
            {
                skin[v].weight[0] = 1 - kBoneOneWeight[v];
                skin[v].weight[1] = kBoneOneWeight[v];
                skin[v].boneIndex[0] = 0;
                skin[v].boneIndex[1] = 1;
            }
            m_Mesh->SetBoneWeights(skin.data(), kBarVertexCount);
            // A bind pose undoes the bone's place at binding. The knee is bound at x = 1, so its
            // matrix moves by -1 and the vertex at x = 1.5 lies at 0.5 in the knee's space.
            Matrix4x4f bindPoses[2];
            bindPoses[0].SetIdentity();
            bindPoses[1].SetTranslate(Vector3f(-1, 0, 0));
            m_Mesh->SetBindposes(bindPoses, 2);
            const uint16_t indices[] = { 0, 1, 4 };
            m_Mesh->SetIndices(indices, 3, 0, kIndicesSource16Bit);

            m_Character = &CreateGameObject("character", { "Transform", "SkinnedMeshRenderer" });
            m_Character->QueryComponent<Transform>()->SetPosition(Vector3f(5, 0, 0));
            GameObject& hip = CreateGameObject("hip", { "Transform" });
            GameObject& knee = CreateGameObject("knee", { "Transform" });
            m_Hip = hip.QueryComponent<Transform>();
            m_Knee = knee.QueryComponent<Transform>();
            // Parents are set before the local positions, which are relative to them: the knee
            // ends at world x = 5 + 0 + 1 = 6.
            m_Hip->SetParent(m_Character->QueryComponent<Transform>(), 0);
            m_Knee->SetParent(m_Hip, 0);
            m_Hip->SetLocalPosition(Vector3f(0, 0, 0));
            m_Knee->SetLocalPosition(Vector3f(1, 0, 0));
            m_Renderer = m_Character->QueryComponent<SkinnedMeshRenderer>();
            m_Renderer->SetMesh(m_Mesh);
            // The order of this list is what boneIndex and the bind poses refer to: the hip is 0,
            // the knee 1.
            m_Renderer->SetBones({ PPtr<Transform>(m_Hip), PPtr<Transform>(m_Knee) });
            // Two bones per vertex, as the shared joint needs, whatever the quality level in
            // force.
            m_Renderer->SetQuality(2);
        }

        void TearDown() override
        {
            // Children first, so no transform keeps a gone child.
            for (Transform* bone : { m_Knee, m_Hip })
            {
                bone->SetParent(nullptr, 0);
                DestroyGameObject(&bone->GetGameObject());
            }
            DestroyGameObject(m_Character);
            // The mesh goes last, once the renderer that refers to it is gone with its character.
            Object::DestroyAndUnregister(m_Mesh);
        }

        // Turns the knee about z and brings the renderer up to date, so that bounds and matrices
        // can be read straight afterwards. The angle is relative to the bind pose, not to the last
        // bend: Bend(0) straightens the bar again.
        void Bend(float degrees)
        {
            m_Knee->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), degrees * float(M_PI) / 180.0F));
            Renderer::UpdateAllRenderers();
            m_Renderer->TransformChanged();
        }

        Mesh* m_Mesh = nullptr;
        GameObject* m_Character = nullptr;
        Transform* m_Hip = nullptr;
        Transform* m_Knee = nullptr;
        SkinnedMeshRenderer* m_Renderer = nullptr;
    };

    // Compares corners, not centre and extent, and names the failing axis together with the
    // caller's label.
    void ExpectBox(const AABB& box, const Vector3f& min, const Vector3f& max, const char* what)
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(box.GetMin()[i], min[i], 1e-5F) << what << ", axis " << i;
            EXPECT_NEAR(box.GetMax()[i], max[i], 1e-5F) << what << ", axis " << i;
        }
    }
}

TEST_F(SkinnedMeshRendererTests, BentBarSkinsToPositionsWorkedByHand)
{
    Bend(90);
    SkinningRequest request;
    request.Clear();
    SkinningRequest::AllocateBoneMatrices(request, 2);
    Matrix4x4f root;
    // Matrices taken relative to the character cancel its place at x = 5, which is why
    // kBentExpected starts at the origin.
    m_Character->QueryComponent<Transform>()->GetWorldToLocalMatrixNoScale(root);
    // The matrices are written into the request's own buffer, which it exposes as const; they must
    // be filled in before SkinMesh reads them.
    ASSERT_TRUE(m_Renderer->CalculateSkinningMatrices(root, const_cast<Matrix4x4f*>(request.boneMatrices), 2));
    std::vector<Vector3f> out(kBarVertexCount);
    // This count and the argument of GetBoneWeights below must agree, since it tells the skinning
    // how many influences to read for a vertex.
    request.bonesPerVertex = 2;
    request.influences = m_Mesh->GetBoneWeights(2);
    request.boneCount = 2;
    request.inVertices = kBarVertices;
    request.outVertices = out.data();
    // Both streams hold bare positions, so a vertex is one Vector3f further on in each.
    request.inStride = request.outStride = sizeof(Vector3f);
    request.vertexCount = kBarVertexCount;
    SkinMesh(request);
    SkinningRequest::ReleaseBoneMatrices(request);
    // Vertex 2 shows the blend: bone 0 leaves it at (1, 0.2), bone 1 carries it to (0.8, 0), and
    // the mean is (0.9, 0.1).
    for (int v = 0; v < kBarVertexCount; ++v)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[v][i], kBentExpected[v][i], 1e-5F) << "vertex " << v << ", axis " << i;
}

TEST_F(SkinnedMeshRendererTests, SkinningMatricesNeedOneLiveBone)
{
    Matrix4x4f out[2];
    m_Renderer->SetBones({ PPtr<Transform>(), PPtr<Transform>() });
    EXPECT_FALSE(m_Renderer->CalculateSkinningMatrices(Matrix4x4f::identity, out, 2));
    // One live bone is enough for success. The identity passed as root keeps the matrices in world
    // space, so the character's 5 stays in the knee's result.
    m_Renderer->SetBones({ PPtr<Transform>(), PPtr<Transform>(m_Knee) });
    ASSERT_TRUE(m_Renderer->CalculateSkinningMatrices(Matrix4x4f::identity, out, 2));
    EXPECT_TRUE(IsIdentity(out[0], 1e-6F)) << "a gone bone counts as the identity";
    EXPECT_NEAR(out[1].GetPosition().x, 5, 1e-5F) << "knee at x = 6 times its bind pose's -1";
}

// Bone 0's box in its space is [0, 1] x [0, 0.2]; bone 1's the same about the joint. Bent, bone 1's
// box turns to [0.8, 1] x [0, 1] about the hip, so both together span [0, 1] x [0, 1].
TEST_F(SkinnedMeshRendererTests, BoundsComeFromTheBones)
{
    // With this on, the box follows the second bend too; the test below shows it staying put
    // otherwise.
    m_Renderer->SetUpdateWhenOffscreen(true);
    Bend(90);
    ExpectBox(m_Renderer->GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(1, 1, 0), "bent, local");
    ExpectBox(m_Renderer->GetWorldAABB(), Vector3f(5, 0, 0), Vector3f(6, 1, 0), "bent, world");
    Bend(0);
    ExpectBox(m_Renderer->GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(2, 0.2F, 0), "straight, local");
}

TEST_F(SkinnedMeshRendererTests, StoredBoundsStayWhileOffscreenUpdatesAreOff)
{
    Bend(90);
    ExpectBox(m_Renderer->GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(1, 1, 0), "computed once from the bones");
    Bend(0);
    ExpectBox(m_Renderer->GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(1, 1, 0), "kept however the bones move");
    // The move is made without Bend, so no explicit refresh comes before the world box is read.
    // The stored local box spans x from 0 to 1, which the new place turns into 7 to 8.
    m_Character->QueryComponent<Transform>()->SetPosition(Vector3f(7, 0, 0));
    ExpectBox(m_Renderer->GetWorldAABB(), Vector3f(7, 0, 0), Vector3f(8, 1, 0), "carried by the root");
    // AABB takes a centre and an extent, not two corners: centre 0 with extent 3 spans -3 to 3.
    m_Renderer->SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(3, 3, 3)));
    ExpectBox(m_Renderer->GetLocalAABB(), Vector3f(-3, -3, -3), Vector3f(3, 3, 3), "set by hand");
}

// Values other than 1, 2 and 4 follow the quality level, as 0 does.
TEST_F(SkinnedMeshRendererTests, QualityOutsideTheBoneCountsFollowsTheQualityLevel)
{
    // Read at run time, so the cases hold whichever level is configured.
    const int level = QualitySetting().blendWeights;
    const struct
    {
        int quality;
        int bones;
    } cases[] = { { 0, level }, { 1, 1 }, { 2, 2 }, { 4, 4 }, { 3, level }, { -1, level }, { 8, level } };
    for (const auto& c : cases)
    {
        m_Renderer->SetQuality(c.quality);
        EXPECT_EQ(m_Renderer->GetBonesPerVertex(), c.bones) << "quality " << c.quality;
        EXPECT_EQ(m_Renderer->GetQuality(), c.quality) << "the stored value reads back unchanged";
    }
    // TransformChanged follows each SetQuality so that the transform type is read for the new bone
    // count.
    m_Renderer->SetQuality(1);
    m_Renderer->TransformChanged();
    EXPECT_EQ(m_Renderer->GetTransformInfo().transformType & kScaleNonUniform, 0) << "one bone keeps its normals";
    m_Renderer->SetQuality(2);
    m_Renderer->TransformChanged();
    EXPECT_NE(m_Renderer->GetTransformInfo().transformType & kScaleNonUniform, 0) << "blended normals renormalise";
}
