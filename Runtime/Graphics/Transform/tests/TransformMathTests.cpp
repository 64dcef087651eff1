/*
 * Checks the world-space values of a transform hierarchy against results computed separately from
 * the local values. Three references serve: a product of local matrices, a pose recomputed in
 * double precision, and a single-precision walk from the transform up to its root. The tests build
 * chains of parents and children, read them so that caches fill, change a level by a setter, a
 * silent store or a new parent, and read again. Comparison is exact where both sides round in the
 * same order and within a tolerance elsewhere. The helpers read only local values and parent
 * links, so a stale cached world value shows up as a difference.
 */
#include "Runtime/Graphics/Transform/tests/TransformTestSupport.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
    // Normalizes the axis first, so callers can pass readable directions such as (1, 2, 3); the
    // axis must not have zero length.
    Quaternionf AxisRotation(const Vector3f& axis, float radians)
    {
        return AxisAngleToQuaternion(Normalize(axis), radians);
    }

    // Built only from the three local getters, so the result doesn't depend on what has been
    // cached for the transform.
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
        // Each ancestor's matrix goes on the left, because a point passes through the child's
        // matrix first. For the leaf of a three-level chain this gives middle * leaf, then root *
        // (middle * leaf).
        for (const Transform* a = t.GetParent(); a != nullptr; a = a->GetParent())
        {
            Matrix4x4f product;
            MultiplyMatrices3x4(LocalMatrix(*a), world, product);
            world = product;
        }
        return world;
    }

    // Fixture for the chain tests. A test that uses root, middle or leaf has to call MakeChain
    // first; the others build their own transforms.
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
            // The unequal scale sits above a rotated leaf, so the leaf's world matrix is sheared.
            // No single rotation and scale could reproduce it, which is why tests on this chain
            // compare whole matrices.
            middle->SetLocalTRS(Vector3f(-1, 0.5F, 4), AxisRotation(Vector3f(1, 0, 1), 1.1F), Vector3f(1, 3, 0.5F));
            leaf->SetLocalTRS(Vector3f(0.25F, -2, 1), AxisRotation(Vector3f(1, 2, 3), -0.4F), Vector3f(1, 1, 1));
        }

        // All three stay null until MakeChain runs.
        Transform* root = nullptr;
        Transform* middle = nullptr;
        Transform* leaf = nullptr;
    };
}

// The kind is a bit mask. A difference of 0.00005 from 1 still counts as no scale, while (-1, -1,
// -1) is not uniform although its axes agree: three negative axes are an odd number, so both bits
// are set. A NaN axis gives non-uniform without the mirror bit.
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
    // The scale goes into the message because a failure would otherwise show two kinds without
    // telling which row they belong to.
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, Transform::RecalculateTransformType(c.scale))
            << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
}

// One chain, read through many getters, must tell a single consistent story. Nothing changes after
// MakeChain, so later reads may come from the cache filled by the first.
TEST_F(TransformMathTest, WorldValuesOfAChainAgreeWithTheProductOfLocalMatrices)
{
    MakeChain();
    const Matrix4x4f expected = UncachedWorld(*leaf);
    Matrix4x4f world;
    // Only the leaf is asked for its matrix, yet the root must be cached afterwards too: a read
    // fills the ancestors it passes through.
    leaf->GetLocalToWorldMatrix(world);
    ExpectNear(expected, world);
    EXPECT_TRUE(leaf->HasCachedLocalToWorld());
    EXPECT_TRUE(root->HasCachedLocalToWorld());

    ExpectNear(world.GetPosition(), leaf->GetPosition());
    const Vector3f point(0.5F, -3, 2);
    ExpectNear(world.MultiplyPoint3(point), leaf->TransformPoint(point));
    ExpectNear(point, leaf->InverseTransformPoint(leaf->TransformPoint(point)));
    // Rotations compose from the root down and leave scale out, so the expected value is a plain
    // quaternion product even though the matrix is sheared.
    ExpectSameRotation(root->GetLocalRotation() * middle->GetLocalRotation() * leaf->GetLocalRotation(),
                       leaf->GetRotation());

    Matrix4x4f worldToLocal, roundTrip;
    leaf->GetWorldToLocalMatrix(worldToLocal);
    // World-to-local on the left undoes local-to-world, so the product must be the identity,
    // translation included.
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
    // Directions ignore scale, so TransformDirection must agree with the matrix that carries none.
    ExpectNear(leaf->TransformDirection(Vector3f(0, 0, 1)), noScale.MultiplyVector3(Vector3f(0, 0, 1)));
    // The vector is not of unit length, so the round trip also shows that its length survives.
    ExpectNear(Vector3f(1, 2, 3), leaf->InverseTransformDirection(leaf->TransformDirection(Vector3f(1, 2, 3))));
}

TEST_F(TransformMathTest, ChangesInvalidateTheCacheOfTheSubtree)
{
    MakeChain();
    // Fills the cache of all three levels. Without this read the two EXPECT_FALSE checks below
    // could pass with nothing ever having been invalidated.
    leaf->GetLocalToWorldMatrix();
    middle->SetLocalPosition(Vector3f(5, 5, 5));
    // A change reaches the transform itself and those below it; the root lies above the change and
    // keeps its matrix.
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
        // Each round builds a new chain, so the second does not start with matrices cached by the
        // first.
        Transform* t = &Make("t0");
        t->SetLocalTRS(Vector3f(1, 0, 0), AxisRotation(Vector3f(0, 0, 1), 0.05F), Vector3f(1.01F, 1.01F, 1.01F));
        Transform& chainRoot = *t;
        for (int i = 1; i < 40; ++i)
        {
            t = &Make("t" + std::to_string(i), t);
            // Every level has the same scale on its three axes, so the kind of the product stays
            // uniform; after forty levels the factor is 1.01 to the power 40, about 1.49.
            t->SetLocalTRS(Vector3f(0.5F, 0.1F * i, 0), AxisRotation(Vector3f(i, 1, 0), 0.05F),
                           Vector3f(1.01F, 1.01F, 1.01F));
        }
        if (cachedRoot)
            chainRoot.GetLocalToWorldMatrix();
        Matrix4x4f world;
        EXPECT_EQ(kScaleUniform, t->GetLocalToWorldMatrix(world));
        // The tolerance is wider than the default because rounding adds up over forty products.
        ExpectNear(UncachedWorld(*t), world, 2e-3F);
        // One pass fills this transform, 30 ancestors and the one brought up above them; the
        // cached root stays.
        int cached = 0;
        // Each bool adds 0 or 1. Reading t39 caches t39 down to t9, which is 31 entries, plus t8
        // above them, which makes 32. A root cached beforehand is the 33rd, and t1 to t7 stay
        // stale.
        for (const Transform* a = t; a != nullptr; a = a->GetParent())
            cached += a->HasCachedLocalToWorld();
        EXPECT_EQ(cachedRoot ? 33 : 32, cached);
    }
}

// Mirroring is a matter of parity: one negative axis in the chain turns the handedness over, and a
// second one turns it back. The non-uniform bit does not cancel in the same way.
TEST_F(TransformMathTest, WorldKindKeepsOneMirroredAxisAndDropsTwo)
{
    Transform& parent = Make("parent");
    parent.SetLocalScale(Vector3f(-1, 1, 1));
    Transform& plain = Make("plain", &parent);
    Transform& mirrored = Make("mirrored", &parent);
    mirrored.SetLocalScale(Vector3f(1, -1, 1));
    Matrix4x4f m;
    // This child has no mirrored scale of its own, so the bit must come from the parent.
    EXPECT_NE(0, plain.GetLocalToWorldMatrix(m) & kScaleOddNegative);
    // Parent (-1, 1, 1) and child (1, -1, 1) multiply to (-1, -1, 1), which has two negative axes:
    // no odd-negative bit, but still non-uniform.
    const int twice = mirrored.GetLocalToWorldMatrix(m);
    EXPECT_EQ(0, twice & kScaleOddNegative);
    EXPECT_NE(0, twice & kScaleNonUniform);
    Vector3f position;
    Quaternionf rotation;
    // The pose query must report the same kind as the matrix query, or callers would treat one
    // transform in two ways.
    EXPECT_EQ(twice, mirrored.GetPositionRotationAndType(position, rotation));
}

// A silent store splits the two kinds of read: GetPosition sees the new value at once, while the
// matrix stays as it was cached until something invalidates it.
TEST_F(TransformMathTest, SilentStoresLeaveTheCachedMatrixUntilTheNextNotification)
{
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    ChangeListener& listener = Listen(child);
    // This read puts the old matrix into the cache, which the later comparison with it relies on.
    const Matrix4x4f before = child.GetLocalToWorldMatrix();
    child.SetPositionSilently(Vector3f(4, 5, 6));
    ExpectNear(Vector3f(4, 5, 6), child.GetPosition());
    EXPECT_TRUE(child.HasCachedLocalToWorld());
    ExpectNear(before, child.GetLocalToWorldMatrix());
    EXPECT_TRUE(listener.masks.empty());
    // Setting the parent invalidates the subtree, so the child's matrix is rebuilt and picks up
    // the position stored silently before.
    parent.SetLocalPosition(Vector3f::zero);
    ExpectNear(Vector3f(4, 5, 6), child.GetLocalToWorldMatrix().GetPosition());
}

// World setters have to convert through a parent that is rotated and unevenly scaled. The reads
// use a tolerance of 1e-3 for positions, since the value goes into local space and back.
TEST_F(TransformMathTest, WorldSettersUnderATransformedParent)
{
    MakeChain();
    const Quaternionf wanted = AxisRotation(Vector3f(1, 1, 0), 0.9F);
    leaf->SetPosition(Vector3f(7, -1, 2));
    // The position is checked only after this call, so the test also shows that setting the world
    // rotation leaves the world position alone.
    leaf->SetRotation(wanted);
    ExpectNear(Vector3f(7, -1, 2), leaf->GetPosition(), 1e-3F);
    ExpectSameRotation(wanted, leaf->GetRotation());

    leaf->SetPositionAndRotation(Vector3f(1, 1, 1), Quaternionf::identity);
    ExpectNear(Vector3f(1, 1, 1), leaf->GetPosition(), 1e-3F);
    ExpectSameRotation(Quaternionf::identity, leaf->GetRotation());

    const Vector3f offset(0, 2, 0);
    // TransformPoint minus the position is the offset turned and scaled into world space, without
    // the translation. It must be taken before the move below, but stays valid after it, because
    // moving changes neither rotation nor scale.
    const Vector3f expected = Vector3f(3, 3, 3) + leaf->TransformPoint(offset) - leaf->GetPosition();
    ExpectNear(expected, leaf->AddTransformedOffset(Vector3f(3, 3, 3), offset));
    leaf->SetPositionWithLocalOffset(Vector3f(3, 3, 3), offset);
    ExpectNear(expected, leaf->GetPosition(), 1e-3F);

    root->SetLocalEulerAngles(Vector3f(30, 45, 60));
    ExpectNear(Vector3f(30, 45, 60), root->GetLocalEulerAngles(), 1e-2F);
    // A quaternion of all zeros describes no rotation; the setter must store the identity in its
    // place.
    root->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity, root->GetLocalRotation());
}

// A point of the world in a father's space is its offset along each of his turned axes, divided by
// his scale on that axis; an axis scaled to nothing maps every point to 0 there.
TEST_F(TransformMathTest, WorldPointsInTheSpaceOfFlattenedAndMirroredFathers)
{
    // The plain scale, one with a flat and a mirrored axis, one flat on all axes, and one mirrored
    // and uneven.
    const Vector3f scales[] = { Vector3f(1, 1, 1), Vector3f(2, 0, -1), Vector3f(0, 0, 0), Vector3f(-3, 0.5F, 4) };
    const Vector3f origin(4, -2, 7);
    const Quaternionf turn = AxisRotation(Vector3f(1, 2, -1), 0.8F);
    const Vector3f point(-1.5F, 3, 0.25F);
    for (const Vector3f& scale : scales)
    {
        Transform& father = Make("father");
        Transform& child = Make("child", &father);
        father.SetLocalTRS(origin, turn, scale);
        Vector3f expected;
        for (int axis = 0; axis < 3; ++axis)
        {
            Vector3f unit(0, 0, 0);
            unit[axis] = 1;
            // The dot product with a turned unit axis gives one component of the inversely rotated
            // offset, so the reference needs no inverse function. Offsets of 4 along all three
            // axes under scale (2, 0, -1) would give (2, 0, -4).
            const float along = Dot(RotateVectorByQuat(turn, unit), point - origin);
            // The zero test comes before the division, so a flat axis yields 0 and not an infinity
            // or NaN.
            expected[axis] = scale[axis] == 0 ? 0.0F : along / scale[axis];
        }
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << ", " << scale.y << ", " << scale.z);
        ExpectNear(expected, father.InverseTransformPoint(point));
        // The check is on the local position, not on the world position read back: under a
        // flattened father the child cannot reach a point off the flat axis, so it would not land
        // where it was asked.
        child.SetPosition(point);
        ExpectNear(expected, child.GetLocalPosition());
    }
}

// Parents that are only moved take their offsets off the point, exactly and in order from the
// root; a turned or scaled one among them still maps through its axes.
TEST_F(TransformMathTest, WorldPositionsUnderMovedAndPosedParents)
{
    // Used by one parent at a time. Each row after the first departs from plain moves in a single
    // respect, so a failure points at one property of one parent.
    const Quaternionf turn = AxisRotation(Vector3f(0, 1, 1), 0.6F);
    const struct
    {
        const char* what;
        Quaternionf rootTurn, middleTurn;
        Vector3f rootScale, middleScale;
    } cases[] = {
        { "both moved", Quaternionf::identity, Quaternionf::identity, Vector3f::one, Vector3f::one },
        { "root turned", turn, Quaternionf::identity, Vector3f::one, Vector3f::one },
        { "middle turned", Quaternionf::identity, turn, Vector3f::one, Vector3f::one },
        { "root scaled", Quaternionf::identity, Quaternionf::identity, Vector3f(2, 2, 2), Vector3f::one },
        { "middle mirrored", Quaternionf::identity, Quaternionf::identity, Vector3f::one, Vector3f(1, -1, 1) },
    };
    const Vector3f point(7.25F, -3.5F, 0.125F);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Transform& top = Make("top");
        Transform& mid = Make("mid", &top);
        Transform& end = Make("end", &mid);
        top.SetLocalTRS(Vector3f(1.1F, 2.3F, -0.7F), c.rootTurn, c.rootScale);
        mid.SetLocalTRS(Vector3f(-0.3F, 0.9F, 5.1F), c.middleTurn, c.middleScale);
        // The child's own rotation must play no part in its local position.
        end.SetLocalRotation(AxisRotation(Vector3f(1, 0, 0), 0.3F));
        end.SetPosition(point);
        Matrix4x4f toMid;
        // ASSERT stops the test here if the matrix has no inverse, since the comparison after it
        // would mean nothing.
        ASSERT_TRUE(UncachedWorld(mid).Invert_Full(&toMid));
        ExpectNear(toMid.MultiplyPoint3(point), end.GetLocalPosition());
        ExpectNear(point, end.GetPosition(), 1e-5F);
        // True for the first row only. There the conversion is pure subtraction and must match
        // exactly, with the root's offset taken off first; subtracting the sum of both offsets
        // could round differently.
        if (c.rootTurn == Quaternionf::identity && c.middleTurn == Quaternionf::identity &&
            c.rootScale == Vector3f::one && c.middleScale == Vector3f::one)
            EXPECT_EQ((point - top.GetLocalPosition()) - mid.GetLocalPosition(), end.GetLocalPosition());
    }
}

// The same in chains of every length, short ones read from the cache and long ones walked, and
// after a level half way up moves, which rebuilds the mapping below it from the levels above.
TEST_F(TransformMathTest, WorldPositionsUnderChainsOfMovedParents)
{
    const Vector3f point(7.25F, -3.5F, 0.125F);
    const Quaternionf turn = AxisRotation(Vector3f(1, 1, 0), 0.4F);
    const struct
    {
        int levels;
        // Index into the chain counted from the root, so it must stay below levels.
        int turnedLevel; // -1 for none
    } cases[] = { { 1, -1 }, { 2, -1 }, { 3, -1 }, { 4, -1 }, { 6, -1 }, { 4, 0 }, { 5, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, turned " << c.turnedLevel);
        std::vector<Transform*> chain;
        for (int i = 0; i < c.levels; ++i)
        {
            chain.push_back(&Make("level", chain.empty() ? nullptr : chain.back()));
            // Offsets differ from level to level, starting with (0.1, -1.3, 2.7) and (0.2, -0.3,
            // 1.35), so a level skipped or taken twice changes the result.
            chain.back()->SetLocalPosition(Vector3f(0.1F * float(i + 1), -1.3F + float(i), 2.7F / float(i + 1)));
        }
        // The test for -1 has to come before the cast, which would turn it into a huge index.
        if (c.turnedLevel >= 0)
            chain[size_t(c.turnedLevel)]->SetLocalRotation(turn);
        Transform& end = Make("end", chain.back());
        // The second round repeats the check after the move at the end of the first, when any
        // mapping kept from round one is out of date.
        for (int round = 0; round < 2; ++round)
        {
            end.SetPosition(point);
            if (c.turnedLevel < 0)
            {
                // Subtracts level by level from the root down. The order matters because the
                // result is compared exactly and each subtraction rounds.
                Vector3f expected = point;
                for (const Transform* level : chain)
                    expected = expected - level->GetLocalPosition();
                EXPECT_EQ(expected, end.GetLocalPosition());
            }
            else
            {
                Matrix4x4f toFather;
                ASSERT_TRUE(UncachedWorld(*chain.back()).Invert_Full(&toFather));
                ExpectNear(toFather.MultiplyPoint3(point), end.GetLocalPosition());
            }
            // For one level this is the root itself, for four levels index 2 and for six index 3;
            // the index is always within the chain.
            chain[size_t(c.levels / 2)]->SetLocalPosition(Vector3f(1.9F, 0.35F, -4.1F));
        }
    }
}

TEST_F(TransformMathTest, RotateAroundWorldAndParentAxes)
{
    MakeChain();
    ChangeListener& listener = Listen(*leaf);
    const Quaternionf before = leaf->GetRotation();
    const Vector3f up(0, 1, 0);
    leaf->RotateAround(up, kPI / 2);
    // A turn about a world axis multiplies the old world rotation from the left; from the right it
    // would be a turn about the leaf's own axis.
    ExpectSameRotation(AxisRotation(up, kPI / 2) * before, leaf->GetRotation());
    // Exactly one notification, with the rotation bit alone: the turn does not report a moved
    // position.
    EXPECT_EQ(std::vector<int> { kRotationChanged }, listener.masks);

    const Quaternionf local = leaf->GetLocalRotation();
    // The axis is three units long, yet the result must equal that of a unit axis: its length does
    // not scale the angle. Multiplying from the left of the local rotation makes it an axis of the
    // parent's space.
    leaf->RotateAroundLocal(Vector3f(0, 0, 3), 0.3F);
    ExpectSameRotation(AxisRotation(Vector3f(0, 0, 1), 0.3F) * local, leaf->GetLocalRotation());

    listener.masks.clear();
    // An axis this short, like the zero axis below, is too small to give a direction, so both
    // calls must do nothing and notify no one.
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
    // Scales multiply axis by axis: 2 * 1, 3 * 1 and 4 * 2.
    ExpectNear(Vector3f(2, 3, 8), child.GetWorldScaleLossy());

    // A requested world rotation and scale becomes the local scale's diagonal.
    Matrix3x3f wanted = child.GetWorldRotationAndScale();
    child.SetLocalScale(Vector3f::one);
    Matrix3x3f scaled;
    scaled.SetScale(Vector3f(1, 2, 3));
    Matrix3x3f world = parent.GetWorldRotationAndScale();
    // Multiplying the diagonal from the right applies it in the child's space, before the parent's
    // scale. The setter has to take the parent's (2, 3, 4) out again to arrive at (1, 2, 3).
    world *= scaled;
    child.SetWorldRotationAndScale(world);
    ExpectNear(Vector3f(1, 2, 3), child.GetLocalScale());
    EXPECT_EQ(kScaleNonUniform, child.GetLocalTransformType());
    child.SetWorldRotationAndScale(wanted);
    ExpectNear(Vector3f(1, 1, 2), child.GetLocalScale());

    // Non-uniform: the matrix keeps only position and rotation, the scale matrix the rest.
    Matrix4x4f matrix, scaleMatrix, recombined;
    // Starts at 0 so that the 1 expected below must have been written by the call.
    float uniform = 0;
    EXPECT_EQ(kScaleNonUniform, child.GetLocalToWorldAndScaleMatrix(matrix, scaleMatrix, uniform));
    EXPECT_EQ(1.0F, uniform);
    // The scale matrix stands on the right because scaling happens first; the other order would
    // scale the translation as well.
    MultiplyMatrices3x4(matrix, scaleMatrix, recombined);
    ExpectNear(UncachedWorld(child), recombined);

    // Uniform: the whole product, and the scale as one number.
    parent.SetLocalScale(Vector3f(2, 2, 2));
    child.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(kScaleUniform, child.GetLocalToWorldAndScaleMatrix(matrix, scaleMatrix, uniform));
    // 2 from the parent times 3 from the child. The scale is already inside the matrix here, hence
    // the identity in scaleMatrix.
    EXPECT_FLOAT_EQ(6.0F, uniform);
    ExpectNear(Matrix4x4f::identity, scaleMatrix);
    ExpectNear(UncachedWorld(child), matrix);

    // Gives the child a world translation, so the next check shows that the scale matrix leaves it
    // out.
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

namespace
{
    // The pose of a chain recomputed in double precision from the local values alone.
    struct Pose
    {
        // Filled by a plain quaternion product, so scale has no influence on it.
        double rotation[4]; // x, y, z, w
        double position[3];
        // The first index picks the axis and the second the component, so axes[k][i] is row i,
        // column k of the matrix.
        double axes[3][3]; // columns: the world images of the local unit axes, scale included
    };

    // Holds for unit quaternions only. For a half turn about z, q = (0, 0, 1, 0), and v = (1, 0,
    // 0): c is (0, 1, 0), cc is (-1, 0, 0), and the result is 1 - 2 = -1 on x.
    void Rotate(const double q[4], const double v[3], double out[3])
    {
        // v + 2w (q × v) + 2 q × (q × v)
        const double c[3] = { q[1] * v[2] - q[2] * v[1], q[2] * v[0] - q[0] * v[2], q[0] * v[1] - q[1] * v[0] };
        const double cc[3] = { q[1] * c[2] - q[2] * c[1], q[2] * c[0] - q[0] * c[2], q[0] * c[1] - q[1] * c[0] };
        for (int i = 0; i < 3; ++i)
            out[i] = v[i] + 2 * q[3] * c[i] + 2 * cc[i];
    }

    // Recurses to the root and combines on the way back, so each call returns a finished world
    // pose for the transform it was given. At a root the local pose is already the world pose.
    Pose ReferencePose(const Transform& t)
    {
        Pose pose {};
        const Vector3f& p = t.GetLocalPosition();
        const Quaternionf& q = t.GetLocalRotation();
        const Vector3f& s = t.GetLocalScale();
        const double rotation[4] = { q.x, q.y, q.z, q.w };
        for (int axis = 0; axis < 3; ++axis)
        {
            double unit[3] = { 0, 0, 0 };
            // Scaling the unit axis before rotating it gives one column of the local
            // rotation-and-scale matrix.
            unit[axis] = s[axis];
            Rotate(rotation, unit, pose.axes[axis]);
        }
        const double local[3] = { p.x, p.y, p.z };
        std::copy(rotation, rotation + 4, pose.rotation);
        std::copy(local, local + 3, pose.position);
        const Transform* father = t.GetParent();
        if (father == nullptr)
            return pose;
        const Pose above = ReferencePose(*father);
        // Must start at zero, because the axes below are summed up in place.
        Pose world {};
        for (int i = 0; i < 3; ++i)
        {
            world.position[i] = above.position[i];
            for (int k = 0; k < 3; ++k)
            {
                // The father's position plus the local offset spread over the father's axes, which
                // already contain the scale of all levels above.
                world.position[i] += above.axes[k][i] * local[k];
                for (int axis = 0; axis < 3; ++axis)
                    world.axes[axis][i] += above.axes[k][i] * pose.axes[axis][k];
            }
        }
        // Quaternion product a * b with w stored last. The father's rotation is the left factor,
        // so the local rotation is applied first.
        const double* a = above.rotation;
        const double* b = rotation;
        world.rotation[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
        world.rotation[1] = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
        world.rotation[2] = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
        world.rotation[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
        return world;
    }

    // Within single precision of the reference's magnitude.
    void ExpectNearReference(double expected, float actual, const std::string& what)
    {
        // The 1.0 keeps a floor of 2e-5 for values near zero, and larger values get a share of
        // their size: an expected 9 allows 2e-4.
        EXPECT_NEAR(expected, double(actual), 2e-5 * (1.0 + std::fabs(expected))) << what;
    }

    // Reads position, rotation, matrix and point mapping of one transform and holds them all
    // against the same reference, so getters that disagree with each other cannot all pass.
    void ExpectMatchesReference(const Transform& t, const std::string& what)
    {
        const Pose pose = ReferencePose(t);
        const Vector3f position = t.GetPosition();
        const Quaternionf rotation = t.GetRotation();
        const Matrix4x4f matrix = t.GetLocalToWorldMatrix();
        // q and -q are the same rotation.
        const double dot = pose.rotation[0] * rotation.x + pose.rotation[1] * rotation.y +
                           pose.rotation[2] * rotation.z + pose.rotation[3] * rotation.w;
        // Flips the whole reference when it lies on the opposite side, so that the components can
        // be compared one by one.
        const double sign = dot < 0 ? -1 : 1;
        for (int i = 0; i < 3; ++i)
        {
            ExpectNearReference(pose.position[i], position[i], what + ": position");
            ExpectNearReference(pose.position[i], matrix.Get(i, 3), what + ": matrix translation");
            for (int axis = 0; axis < 3; ++axis)
                ExpectNearReference(pose.axes[axis][i], matrix.Get(i, axis), what + ": matrix axes");
        }
        const float components[4] = { rotation.x, rotation.y, rotation.z, rotation.w };
        for (int i = 0; i < 4; ++i)
            ExpectNearReference(sign * pose.rotation[i], components[i], what + ": rotation");
        // A point through the whole chain, and back.
        const Vector3f point(0.75F, -1.5F, 2.25F);
        const Vector3f moved = t.TransformPoint(point);
        for (int i = 0; i < 3; ++i)
        {
            // A point is the translation plus its coordinates times the three axes, the same sum
            // the matrix would make.
            double expected = pose.position[i];
            for (int axis = 0; axis < 3; ++axis)
                expected += pose.axes[axis][i] * point[axis];
            ExpectNearReference(expected, moved[i], what + ": transformed point");
        }
        // Compares with the starting point, not the reference, and allows more because the errors
        // of the way out and back add up.
        ExpectNear(point, t.InverseTransformPoint(moved), 1e-3F);
    }
}

TEST_F(TransformMathTest, ValuesAfterSetsAtEveryDepthMatchADoublePrecisionReference)
{
    const int kDepth = 6;
    std::vector<Transform*> chain;
    for (int depth = 0; depth < kDepth; ++depth)
    {
        Transform& t = Make("depth " + std::to_string(depth), depth == 0 ? nullptr : chain.back());
        const float f = float(depth + 1);
        // Depths 1 and 4 are scaled, and evenly, so rotations below them do not shear the axes.
        t.SetLocalTRS(Vector3f(0.5F * f, -1.25F, 0.75F * f), AxisRotation(Vector3f(f, 1, -2), 0.3F * f),
                      depth % 3 == 1 ? Vector3f(1.25F, 1.25F, 1.25F) : Vector3f(1, 1, 1));
        chain.push_back(&t);
    }
    // Placed in the middle of the chain, so there are sets above it, on it and below it.
    ChangeListener& listener = Listen(*chain[2]);
    // Each set at one depth, then every depth read, cached or not.
    const struct
    {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*set)(Transform& t, float f);
    } sets[] = {
        { "local position", [](Transform& t, float f) { t.SetLocalPosition(Vector3f(f, -2 * f, 0.5F)); } },
        { "local rotation", [](Transform& t, float f) { t.SetLocalRotation(AxisRotation(Vector3f(1, f, 0), f)); } },
        { "world position", [](Transform& t, float f) { t.SetPosition(Vector3f(3 * f, 1, -f)); } },
        { "world rotation", [](Transform& t, float f) { t.SetRotation(AxisRotation(Vector3f(0, 1, f), -f)); } },
        { "both", [](Transform& t, float f) { t.SetPositionAndRotation(Vector3f(-f, f, 2), Quaternionf::identity); } },
        { "euler angles", [](Transform& t, float f) { t.SetLocalEulerAngles(Vector3f(10 * f, -20, 30)); } },
        { "rotation about a world axis", [](Transform& t, float f) { t.RotateAround(Vector3f(1, 0, 1), 0.2F * f); } },
    };
    for (const auto& set : sets)
        for (int depth = 0; depth < kDepth; ++depth)
        {
            const std::string what = std::string(set.what) + " at depth " + std::to_string(depth);
            // Brings the chain into the cache before the set, so a level that misses its
            // invalidation returns an old value.
            chain.back()->GetLocalToWorldMatrix();
            const size_t heard = listener.masks.size();
            set.set(*chain[size_t(depth)], 0.5F + float(depth));
            // Sets at depths 0, 1 and 2 reach the listener exactly once, including the one that
            // stores both position and rotation; sets at 3 to 5 lie below it and must not be
            // heard.
            EXPECT_EQ(heard + (depth <= 2 ? 1 : 0), listener.masks.size()) << what << ": the listener at depth 2";
            // Reads the deepest level first, while the levels above may still be stale; the later
            // reads then meet whatever that one cached. Sets are not undone, so each builds on the
            // ones before.
            for (int read = kDepth - 1; read >= 0; --read)
                ExpectMatchesReference(*chain[size_t(read)], what + ", read at depth " + std::to_string(read));
        }
    // A set world position lands where it was asked, at every depth.
    for (int depth = 0; depth < kDepth; ++depth)
    {
        const Vector3f wanted(2.5F, -7, 4.25F + float(depth));
        chain[size_t(depth)]->SetPosition(wanted);
        ExpectNear(wanted, chain[size_t(depth)]->GetPosition(), 5e-4F);
    }
}

namespace
{
    // The world pose walked up from the local values, in the order the engine walks it.
    void FreshWorldPose(const Transform& t, Vector3f& position, Quaternionf& rotation)
    {
        // Both outputs are overwritten, so their contents on entry don't matter.
        position = t.GetLocalPosition();
        rotation = t.GetLocalRotation();
        for (const Transform* a = t.GetParent(); a != nullptr; a = a->GetParent())
        {
            // Scale, then rotate, then add the father's offset, one father at a time. A local (1,
            // 0, 0) under an unrotated father with scale 2 and offset (0, 3, 0) becomes (2, 3, 0).
            // Another grouping would be equal on paper but could round differently, and the
            // callers compare exactly.
            position =
                RotateVectorByQuat(a->GetLocalRotation(), Scale(a->GetLocalScale(), position)) + a->GetLocalPosition();
            rotation = a->GetLocalRotation() * rotation;
        }
    }

    // Compares with == and no tolerance, so a result that differs only in its last digit fails.
    void ExpectSameBits(const Vector3f& expected, const Vector3f& actual, const std::string& what)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(expected[i], actual[i]) << what << ", component " << i;
    }

    // Here q and -q count as different although they rotate alike: the cached value must come from
    // the same products as the walk, sign included.
    void ExpectSameBits(const Quaternionf& expected, const Quaternionf& actual, const std::string& what)
    {
        EXPECT_EQ(expected.x, actual.x) << what;
        EXPECT_EQ(expected.y, actual.y) << what;
        EXPECT_EQ(expected.z, actual.z) << what;
        EXPECT_EQ(expected.w, actual.w) << what;
    }
}

TEST_F(TransformMathTest, CachedPosesAfterInterleavedChangesEqualAFreshWalk)
{
    // depth 0 → 1 → 2 → 3, and a second root to move the lower part under.
    std::vector<Transform*> chain;
    for (int depth = 0; depth < 4; ++depth)
    {
        Transform& t = Make("depth " + std::to_string(depth), depth == 0 ? nullptr : chain.back());
        const float f = float(depth + 1);
        // All four levels get an uneven scale, either (1, 1.5, 1) or (0.75, 1.125, 0.75), so the
        // order of scaling and rotating matters at each of them.
        t.SetLocalTRS(Vector3f(f, -0.5F * f, 2), AxisRotation(Vector3f(1, f, -1), 0.4F * f),
                      Vector3f(1, 1.5F, 1) * (depth % 2 == 0 ? 1.0F : 0.75F));
        chain.push_back(&t);
    }
    Transform& other = Make("other");
    other.SetLocalTRS(Vector3f(-3, 4, 1), AxisRotation(Vector3f(0, 0, 1), 1.2F), Vector3f(2, 2, 2));
    Listen(*chain[1]);
    const struct
    {
        const char* what;
        // The steps run in this order on one hierarchy and are not undone. Later ones rely on
        // earlier ones, such as the return of depth 2 from the other root.
        void (*change)(std::vector<Transform*>& chain, Transform& other);
    } steps[] = {
        { "parent moved",
          [](std::vector<Transform*>& c, Transform&) { c[2]->SetLocalPosition(Vector3f(0.5F, 3, -1)); } },
        { "grandparent rotated", [](std::vector<Transform*>& c,
                                    Transform&) { c[1]->SetLocalRotation(AxisRotation(Vector3f(2, 1, 0), -0.9F)); } },
        { "grandparent scaled",
          [](std::vector<Transform*>& c, Transform&) { c[1]->SetLocalScale(Vector3f(0.5F, 2, 1)); } },
        { "root turned about a world axis",
          [](std::vector<Transform*>& c, Transform&) { c[0]->RotateAround(Vector3f(0, 1, 1), 0.3F); } },
        { "leaf placed in world space",
          [](std::vector<Transform*>& c, Transform&) { c[3]->SetPosition(Vector3f(7, -2, 0.25F)); } },
        { "reparented keeping the world pose", [](std::vector<Transform*>& c, Transform& o) { c[2]->SetParent(&o); } },
        { "root moved while the lower part is elsewhere",
          [](std::vector<Transform*>& c, Transform&) { c[0]->SetLocalPosition(Vector3f(9, 9, 9)); } },
        { "new parent scaled", [](std::vector<Transform*>&, Transform& o) { o.SetLocalScale(Vector3f(1, 3, 1)); } },
        { "reparented back as it lies", [](std::vector<Transform*>& c, Transform&) { c[2]->SetParent(c[1], 0); } },
        { "physics interpolation reset",
          [](std::vector<Transform*>& c, Transform&) {
              // Stores both values without a notification, yet the pose getters must return the
              // new pose for this level and for those below it.
              c[1]->SetPositionAndRotationSilently(Vector3f(1, 1, -4), AxisRotation(Vector3f(1, 0, 0), 0.6F));
          } },
        { "position stored silently",
          [](std::vector<Transform*>& c, Transform&) { c[1]->SetPositionSilently(Vector3f(4, -3, 2)); } },
        { "character controller move",
          [](std::vector<Transform*>& c, Transform&) {
              c[2]->SetPositionSilently(Vector3f(-2, 5, 3));
              c[2]->InvalidateCacheRecursive();
          } },
        { "animation writes and awakes",
          [](std::vector<Transform*>& c, Transform&) {
              TransformTestAccess::SetLocalValues(*c[1], AxisRotation(Vector3f(0, 1, 0), 2.1F), Vector3f(0, -1, 6),
                                                  Vector3f(1.25F, 1, 1));
              // The scale was just rewritten, so the kind derived from it is computed anew before
              // the transform awakes.
              c[1]->RecalculateTransformType();
              c[1]->AwakeAfterLoad(kAwakeDefault);
          } },
        { "animation writes and sends its mask",
          [](std::vector<Transform*>& c, Transform&) {
              TransformTestAccess::SetLocalValues(*c[0], AxisRotation(Vector3f(1, 1, 0), -0.2F), Vector3f(3, 0, 0),
                                                  Vector3f(1, 1, 1));
              c[0]->SendTransformChanged(kPositionChanged | kRotationChanged);
          } },
        { "clone linked under a father",
          [](std::vector<Transform*>& c, Transform& o) {
              // Links both directions by hand, the father's child list here and the child's father
              // below. The other root has no father at this point and depth 2 is back under depth
              // 1, so no loop arises.
              c[3]->GetChildrenInternal().push_back(LazyObjectPtr<Transform>(&o));
              o.SetParentInternal(c[3]);
          } },
    };
    std::vector<Transform*> all = chain;
    // The second root is checked after each step too, since it is a father for some steps and a
    // child after the last.
    all.push_back(&other);
    for (const auto& step : steps)
    {
        // Every pose and world-to-local mapping cached before the change, so a dropped invalidation
        // shows.
        const Vector3f probe(2.5F, -1, 6);
        for (Transform* t : all)
        {
            // The results are dropped on purpose; these two calls are made only to fill the
            // caches.
            t->GetPosition();
            t->InverseTransformPoint(probe);
        }
        step.change(chain, other);
        for (size_t depth = 0; depth < all.size(); ++depth)
        {
            const std::string what = std::string(step.what) + ", read at " + all[depth]->GetName();
            Vector3f fresh;
            Quaternionf freshRotation;
            // Computed after the change and from local values alone, so it shows what the getters
            // below must return.
            FreshWorldPose(*all[depth], fresh, freshRotation);
            ExpectSameBits(fresh, all[depth]->GetPosition(), what + ": position");
            ExpectSameBits(freshRotation, all[depth]->GetRotation(), what + ": rotation");
            Vector3f position;
            Quaternionf rotation;
            // The pair getter is checked apart from the two single ones, because it could take its
            // values by another route.
            all[depth]->GetPositionAndRotation(position, rotation);
            ExpectSameBits(fresh, position, what + ": position of the pair");
            Matrix4x4f worldToLocal;
            ASSERT_TRUE(UncachedWorld(*all[depth]).Invert_Full(&worldToLocal)) << what;
            SCOPED_TRACE(what + ": a world point in its space");
            // Needs a tolerance, unlike the pose checks, because the reference inverts a whole
            // matrix and so rounds differently.
            ExpectNear(worldToLocal.MultiplyPoint3(probe), all[depth]->InverseTransformPoint(probe), 1e-4F);
        }
    }
}
