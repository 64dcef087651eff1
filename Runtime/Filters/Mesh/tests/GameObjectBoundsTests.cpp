#include "Runtime/Filters/Mesh/GameObjectBounds.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    testing::AssertionResult BoxIs(const AABB& box, const Vector3f& centre, const Vector3f& extent)
    {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(box.m_Center[i] - centre[i]) > 1e-4F || std::fabs(box.m_Extent[i] - extent[i]) > 1e-4F)
                return testing::AssertionFailure()
                       << "centre (" << box.m_Center.x << ", " << box.m_Center.y << ", " << box.m_Center.z
                       << ") extent (" << box.m_Extent.x << ", " << box.m_Extent.y << ", " << box.m_Extent.z << ")";
        return testing::AssertionSuccess();
    }

    // A box mesh from (-1, 0, -2) to (1, 1, 2) on a game object at (10, 0, 0), turned a quarter about
    // y and scaled by 2, with a mesh filter and a mesh renderer showing it.
    class GameObjectBoundsTests : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Mesh = ProduceTyped<Mesh>();
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(kAwakeAfterCopy);
            const Vector3f corners[2] = { Vector3f(-1, 0, -2), Vector3f(1, 1, 2) };
            m_Mesh->SetVertices(corners, 2);
            m_Mesh->RecalculateBounds(true);
            m_Object = &CreateGameObject("box", { "Transform", "MeshFilter", "MeshRenderer" });
            Transform& transform = *m_Object->QueryComponent<Transform>();
            transform.SetPosition(Vector3f(10, 0, 0));
            transform.SetRotation(EulerToQuaternion(Vector3f(0, 1.5707964F, 0)));
            transform.SetLocalScale(Vector3f(2, 2, 2));
            m_Object->QueryComponent<MeshFilter>()->SetSharedMesh(m_Mesh);
        }

        void TearDown() override
        {
            DestroyObjectImmediately(m_Object);
            Object::DestroyAndUnregister(m_Mesh);
        }

        Mesh* m_Mesh = nullptr;
        GameObject* m_Object = nullptr;
    };
}

// The world box of the turned, scaled mesh whichever source gives it; the local box is the mesh's own.
TEST_F(GameObjectBoundsTests, RendererOrMeshFilter)
{
    const Vector3f worldCentre(10, 1, 0), worldExtent(4, 1, 2);
    const Vector3f localCentre(0, 0.5F, 0), localExtent(1, 0.5F, 2);
    AABB box;
    ASSERT_TRUE(CalculateWorldBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, worldCentre, worldExtent)) << "from the renderer";
    ASSERT_TRUE(CalculateLocalBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, localCentre, localExtent)) << "from the renderer";

    // A disabled renderer leaves it to the mesh filter.
    MeshRenderer& renderer = *m_Object->QueryComponent<MeshRenderer>();
    renderer.SetEnabled(false);
    EXPECT_FALSE(IsRendererEnabledAndActive(renderer));
    ASSERT_TRUE(CalculateWorldBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, worldCentre, worldExtent)) << "from the mesh filter";
    ASSERT_TRUE(CalculateLocalBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, localCentre, localExtent)) << "from the mesh filter";
    renderer.SetEnabled(true);
    EXPECT_TRUE(IsRendererEnabledAndActive(renderer));
    m_Object->Deactivate(kPlainDeactivate);
    EXPECT_FALSE(IsRendererEnabledAndActive(renderer)) << "on an inactive game object";
}

// Neither a renderer nor a mesh: the zero box, not found; a filter without a mesh counts as none.
TEST_F(GameObjectBoundsTests, NothingToShow)
{
    m_Object->QueryComponent<MeshFilter>()->SetSharedMesh(nullptr);
    m_Object->QueryComponent<MeshRenderer>()->SetEnabled(false);
    AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_FALSE(CalculateWorldBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    box = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_FALSE(CalculateLocalBounds(*m_Object, box));
    EXPECT_TRUE(BoxIs(box, Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}
