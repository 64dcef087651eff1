#include "Runtime/Graphics/Transform/tests/TransformTestSupport.h"
#include "math/MathConstants.h"
#include <limits>

namespace
{
    Quaternionf AxisRotation(const Vector3f& axis, float radians)
    {
        return AxisAngleToQuaternion(Normalize(axis), radians);
    }

    Matrix4x4f LocalMatrix(const Transform& t)
    {
        Matrix4x4f m;
        m.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
        return m;
    }

    // The product of the local matrices from the root down, computed without any cache.
    Matrix4x4f UncachedWorld(const Transform& t)
    {
        Matrix4x4f world = LocalMatrix(t);
        for (const Transform* a = t.GetParent(); a != nullptr; a = a->GetParent())
        {
            Matrix4x4f product;
            MultiplyMatrices3x4(LocalMatrix(*a), world, product);
            world = product;
        }
        return world;
    }

    class TransformMathTest : public TransformTest
    {
    protected:
        // Root → middle → leaf with rotations, offsets and both kinds of scale.
        void MakeChain()
        {
            root = &Make("root");
            middle = &Make("middle", root);
            leaf = &Make("leaf", middle);
            root->SetLocalTRS(Vector3f(1, 2, 3), AxisRotation(Vector3f(0, 1, 0), 0.7F), Vector3f(2, 2, 2));
            middle->SetLocalTRS(Vector3f(-1, 0.5F, 4), AxisRotation(Vector3f(1, 0, 1), 1.1F), Vector3f(1, 3, 0.5F));
            leaf->SetLocalTRS(Vector3f(0.25F, -2, 1), AxisRotation(Vector3f(1, 2, 3), -0.4F), Vector3f(1, 1, 1));
        }

        Transform* root = nullptr;
        Transform* middle = nullptr;
        Transform* leaf = nullptr;
    };
}

TEST(TransformScaleKind, ClassifiesLocalScales)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        Vector3f scale;
        int kind;
    } cases[] = {
        { Vector3f(1, 1, 1), kScaleNone },
        { Vector3f(1, 1, 1.00005F), kScaleNone },
        { Vector3f(2, 2, 2), kScaleUniform },
        { Vector3f(-1, -1, -1), kScaleNonUniform | kScaleOddNegative },
        { Vector3f(0, 0, 0), kScaleNonUniform | kScaleOddNegative },
        { Vector3f(1, -1, 1), kScaleNonUniform | kScaleOddNegative },
        { Vector3f(1, 2, 3), kScaleNonUniform },
        { Vector3f(nan, 1, 1), kScaleNonUniform },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, Transform::RecalculateTransformType(c.scale))
            << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
}

TEST_F(TransformMathTest, WorldValuesOfAChainAgreeWithTheProductOfLocalMatrices)
{
    MakeChain();
    const Matrix4x4f expected = UncachedWorld(*leaf);
    Matrix4x4f world;
    leaf->GetLocalToWorldMatrix(world);
    ExpectNear(expected, world);
    EXPECT_TRUE(leaf->HasCachedLocalToWorld());
    EXPECT_TRUE(root->HasCachedLocalToWorld());

    ExpectNear(world.GetPosition(), leaf->GetPosition());
    const Vector3f point(0.5F, -3, 2);
    ExpectNear(world.MultiplyPoint3(point), leaf->TransformPoint(point));
    ExpectNear(point, leaf->InverseTransformPoint(leaf->TransformPoint(point)));
    ExpectSameRotation(root->GetLocalRotation() * middle->GetLocalRotation() * leaf->GetLocalRotation(),
                       leaf->GetRotation());

    Matrix4x4f worldToLocal, roundTrip;
    leaf->GetWorldToLocalMatrix(worldToLocal);
    MultiplyMatrices3x4(worldToLocal, world, roundTrip);
    ExpectNear(Matrix4x4f::identity, roundTrip);

    Vector3f position;
    Quaternionf rotation;
    leaf->GetPositionAndRotation(position, rotation);
    ExpectNear(leaf->GetPosition(), position);
    ExpectSameRotation(leaf->GetRotation(), rotation);
    Matrix4x4f noScale;
    leaf->GetLocalToWorldMatrixNoScale(noScale);
    ExpectNear(leaf->GetPosition(), noScale.GetPosition());
    ExpectNear(leaf->TransformDirection(Vector3f(0, 0, 1)), noScale.MultiplyVector3(Vector3f(0, 0, 1)));
    ExpectNear(Vector3f(1, 2, 3), leaf->InverseTransformDirection(leaf->TransformDirection(Vector3f(1, 2, 3))));
}

TEST_F(TransformMathTest, ChangesInvalidateTheCacheOfTheSubtree)
{
    MakeChain();
    leaf->GetLocalToWorldMatrix();
    middle->SetLocalPosition(Vector3f(5, 5, 5));
    EXPECT_TRUE(root->HasCachedLocalToWorld());
    EXPECT_FALSE(middle->HasCachedLocalToWorld());
    EXPECT_FALSE(leaf->HasCachedLocalToWorld());
    ExpectNear(UncachedWorld(*leaf), leaf->GetLocalToWorldMatrix());
}

TEST_F(TransformMathTest, ALongStaleChainMatchesTheUncachedProduct)
{
    // Longer than the 31 entries that one pass caches, so the ancestor above is brought up first;
    // once with a cached root as the anchor and once with everything stale.
    for (bool cachedRoot : { false, true })
    {
        Transform* t = &Make("t0");
        t->SetLocalTRS(Vector3f(1, 0, 0), AxisRotation(Vector3f(0, 0, 1), 0.05F), Vector3f(1.01F, 1.01F, 1.01F));
        Transform& chainRoot = *t;
        for (int i = 1; i < 40; ++i)
        {
            t = &Make("t" + std::to_string(i), t);
            t->SetLocalTRS(Vector3f(0.5F, 0.1F * i, 0), AxisRotation(Vector3f(i, 1, 0), 0.05F),
                           Vector3f(1.01F, 1.01F, 1.01F));
        }
        if (cachedRoot)
            chainRoot.GetLocalToWorldMatrix();
        Matrix4x4f world;
        EXPECT_EQ(kScaleUniform, t->GetLocalToWorldMatrix(world));
        ExpectNear(UncachedWorld(*t), world, 2e-3F);
        // One pass fills this transform, 30 ancestors and the one brought up above them; the
        // cached root stays.
        int cached = 0;
        for (const Transform* a = t; a != nullptr; a = a->GetParent())
            cached += a->HasCachedLocalToWorld();
        EXPECT_EQ(cachedRoot ? 33 : 32, cached);
    }
}

TEST_F(TransformMathTest, WorldKindKeepsOneMirroredAxisAndDropsTwo)
{
    Transform& parent = Make("parent");
    parent.SetLocalScale(Vector3f(-1, 1, 1));
    Transform& plain = Make("plain", &parent);
    Transform& mirrored = Make("mirrored", &parent);
    mirrored.SetLocalScale(Vector3f(1, -1, 1));
    Matrix4x4f m;
    EXPECT_NE(0, plain.GetLocalToWorldMatrix(m) & kScaleOddNegative);
    const int twice = mirrored.GetLocalToWorldMatrix(m);
    EXPECT_EQ(0, twice & kScaleOddNegative);
    EXPECT_NE(0, twice & kScaleNonUniform);
    Vector3f position;
    Quaternionf rotation;
    EXPECT_EQ(twice, mirrored.GetPositionRotationAndType(position, rotation));
}

TEST_F(TransformMathTest, SilentStoresLeaveTheCachedMatrixUntilTheNextNotification)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    ChangeListener& listener = Listen(child);
    const Matrix4x4f before = child.GetLocalToWorldMatrix();
    child.SetPositionSilently(Vector3f(4, 5, 6));
    ExpectNear(Vector3f(4, 5, 6), child.GetPosition());
    EXPECT_TRUE(child.HasCachedLocalToWorld());
    ExpectNear(before, child.GetLocalToWorldMatrix());
    EXPECT_TRUE(listener.masks.empty());
    parent.SetLocalPosition(Vector3f::zero);
    ExpectNear(Vector3f(4, 5, 6), child.GetLocalToWorldMatrix().GetPosition());
}

TEST_F(TransformMathTest, WorldSettersUnderATransformedParent)
{
    MakeChain();
    const Quaternionf wanted = AxisRotation(Vector3f(1, 1, 0), 0.9F);
    leaf->SetPosition(Vector3f(7, -1, 2));
    leaf->SetRotation(wanted);
    ExpectNear(Vector3f(7, -1, 2), leaf->GetPosition(), 1e-3F);
    ExpectSameRotation(wanted, leaf->GetRotation());

    leaf->SetPositionAndRotation(Vector3f(1, 1, 1), Quaternionf::identity);
    ExpectNear(Vector3f(1, 1, 1), leaf->GetPosition(), 1e-3F);
    ExpectSameRotation(Quaternionf::identity, leaf->GetRotation());

    const Vector3f offset(0, 2, 0);
    const Vector3f expected = Vector3f(3, 3, 3) + leaf->TransformPoint(offset) - leaf->GetPosition();
    ExpectNear(expected, leaf->AddTransformedOffset(Vector3f(3, 3, 3), offset));
    leaf->SetPositionWithLocalOffset(Vector3f(3, 3, 3), offset);
    ExpectNear(expected, leaf->GetPosition(), 1e-3F);

    root->SetLocalEulerAngles(Vector3f(30, 45, 60));
    ExpectNear(Vector3f(30, 45, 60), root->GetLocalEulerAngles(), 1e-2F);
    root->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity, root->GetLocalRotation());
}

TEST_F(TransformMathTest, RotateAroundWorldAndParentAxes)
{
    MakeChain();
    ChangeListener& listener = Listen(*leaf);
    const Quaternionf before = leaf->GetRotation();
    const Vector3f up(0, 1, 0);
    leaf->RotateAround(up, kPI / 2);
    ExpectSameRotation(AxisRotation(up, kPI / 2) * before, leaf->GetRotation());
    EXPECT_EQ(std::vector<int> { kRotationChanged }, listener.masks);

    const Quaternionf local = leaf->GetLocalRotation();
    leaf->RotateAroundLocal(Vector3f(0, 0, 3), 0.3F);
    ExpectSameRotation(AxisRotation(Vector3f(0, 0, 1), 0.3F) * local, leaf->GetLocalRotation());

    listener.masks.clear();
    leaf->RotateAround(Vector3f(0.001F, 0, 0), 1.0F);
    leaf->RotateAroundLocal(Vector3f::zero, 1.0F);
    EXPECT_TRUE(listener.masks.empty());
}

TEST_F(TransformMathTest, WorldScaleQueries)
{
    Transform& parent = Make("parent");
    parent.SetLocalScale(Vector3f(2, 3, 4));
    Transform& child = Make("child", &parent);
    child.SetLocalScale(Vector3f(1, 1, 2));
    ExpectNear(Vector3f(2, 3, 8), child.GetWorldScaleLossy());

    // A requested world rotation and scale becomes the local scale's diagonal.
    Matrix3x3f wanted = child.GetWorldRotationAndScale();
    child.SetLocalScale(Vector3f::one);
    Matrix3x3f scaled;
    scaled.SetScale(Vector3f(1, 2, 3));
    Matrix3x3f world = parent.GetWorldRotationAndScale();
    world *= scaled;
    child.SetWorldRotationAndScale(world);
    ExpectNear(Vector3f(1, 2, 3), child.GetLocalScale());
    EXPECT_EQ(kScaleNonUniform, child.GetLocalTransformType());
    child.SetWorldRotationAndScale(wanted);
    ExpectNear(Vector3f(1, 1, 2), child.GetLocalScale());

    // Non-uniform: the matrix keeps only position and rotation, the scale matrix the rest.
    Matrix4x4f matrix, scaleMatrix, recombined;
    float uniform = 0;
    EXPECT_EQ(kScaleNonUniform, child.GetLocalToWorldAndScaleMatrix(matrix, scaleMatrix, uniform));
    EXPECT_EQ(1.0F, uniform);
    MultiplyMatrices3x4(matrix, scaleMatrix, recombined);
    ExpectNear(UncachedWorld(child), recombined);

    // Uniform: the whole product, and the scale as one number.
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(kScaleUniform, child.GetLocalToWorldAndScaleMatrix(matrix, scaleMatrix, uniform));
    EXPECT_FLOAT_EQ(6.0F, uniform);
    ExpectNear(Matrix4x4f::identity, scaleMatrix);
    ExpectNear(UncachedWorld(child), matrix);

    parent.SetLocalPosition(Vector3f(9, 9, 9));
    Matrix4x4f scaleOnly, expected;
    child.GetWorldScaleMatrix(scaleOnly);
    expected.SetScale(Vector3f(6, 6, 6));
    ExpectNear(expected, scaleOnly);
    parent.SetLocalScale(Vector3f::one);
    child.SetLocalScale(Vector3f::one);
    child.GetWorldScaleMatrix(scaleOnly);
    ExpectNear(Matrix4x4f::identity, scaleOnly);
}
