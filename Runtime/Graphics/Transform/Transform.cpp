/*
 * Keeps a tree of local positions, rotations and scales and derives world values by walking up the
 * fathers. Results are cached in each transform behind bits of m_ValidCaches, and a cached value
 * holds only while nothing above it has changed, so setters write the local values and then clear
 * bits through the whole subtree. SendTransformChanged does that and also tells listeners; the
 * silent setters skip the telling. World setters first turn their argument into the father's
 * space. The upward walks end only on a chain without rings, so loading repairs the links before
 * the awake descends them.
 */
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"
#include <cmath>
#include <cstring>

namespace
{
    const char* const kTransformFile = "Runtime/Graphics/Transform";
    const float kScaleEpsilon = 1e-4F;
    // GetLocalToWorldMatrix caches a matrix in up to this many uncached levels; whatever lies
    // above them is multiplied into one matrix, cached at the next level up alone.
    const int kCachedChainLength = 31;
    // Bounds path segments and nested lookups together, since each turn of FindChild's loop counts
    // as a level.
    const int kMaximumFindNesting = 2000;

    // Process-wide, as the path lookups nest through each other.
    int s_FindNesting = 0;

    // An axis scaled to nearly nothing has no usable inverse; zero maps it to zero instead of to
    // infinity or a huge number.
    float InverseSafe(float s) { return std::fabs(s) > kEpsilon ? 1.0F / s : 0.0F; }

    Vector3f InverseSafe(const Vector3f& s) { return Vector3f(InverseSafe(s.x), InverseSafe(s.y), InverseSafe(s.z)); }

    Matrix3x3f Product(const Matrix3x3f& lhs, const Matrix3x3f& rhs)
    {
        Matrix3x3f product = lhs;
        product *= rhs;
        return product;
    }

    Matrix4x4f Product(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
    {
        Matrix4x4f product;
        MultiplyMatrices3x4(lhs, rhs, product);
        return product;
    }

    // A mirrored frame has one or three negative axes: (-1, 1, 1) gives true, while (-1, -1, 1)
    // gives false, as two flips make a turn. Zero counts as positive.
    bool HasOddNegativeAxes(const Vector3f& scale)
    {
        return ((scale.x < 0.0F) != (scale.y < 0.0F)) != (scale.z < 0.0F);
    }

    void ZeroTranslation(Matrix4x4f& m)
    {
        m[12] = 0.0F;
        m[13] = 0.0F;
        m[14] = 0.0F;
    }

    bool IsFinite(float value) { return std::isfinite(value); }

    // Four floats as the compiler's vector type, read at any alignment.
    typedef float Lanes __attribute__((vector_size(16)));

    Lanes LoadLanes(const float* p)
    {
        Lanes v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }

    // LoadLanes reads four floats back, so the fourth is set as well.
    void StoreLanes(float* p, const Vector3f& v)
    {
        p[0] = v.x;
        p[1] = v.y;
        p[2] = v.z;
        p[3] = 0.0F;
    }

    // The cached mapping's fourth column.
    const int kOffsetColumn = 3;

    // Compares instance IDs, so no entry has to be resolved. The last child is tried first, which
    // needs no shifting; otherwise the order of the remaining siblings is kept. A child that isn't
    // listed changes nothing.
    void EraseChild(Transform::TransformList& children, const Transform* child)
    {
        if (!children.empty() && children.back().GetInstanceID() == child->GetInstanceID())
        {
            children.pop_back();
            return;
        }
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].GetInstanceID() == child->GetInstanceID())
            {
                children.erase(children.begin() + i);
                return;
            }
    }

    bool ListsChild(const Transform::TransformList& children, const Transform* child)
    {
        for (const LazyObjectPtr<Transform>& entry : children)
            if (entry.GetInstanceID() == child->GetInstanceID())
                return true;
        return false;
    }

    // Counts one level of path lookup for as long as it lives.
    class FindNestingScope
    {
    public:
        FindNestingScope() : m_Levels(0) {}
        ~FindNestingScope() { s_FindNesting -= m_Levels; }
        // False once the lookups nest deeper than allowed.
        bool Enter()
        {
            // Counted before the test, so the destructor also takes back the level that was
            // refused.
            ++m_Levels;
            return ++s_FindNesting <= kMaximumFindNesting;
        }

    private:
        int m_Levels;
    };

    // The segment ends at a slash or at the string's end: in "arm/hand" the first one has length
    // 3. Comparing the sizes first keeps memcmp inside both strings.
    bool EqualsSegment(const std::string& name, const char* segment, size_t length)
    {
        return name.size() == length && std::memcmp(name.data(), segment, length) == 0;
    }

    // A game object being destroyed keeps its place until it is gone. Activation walks re-resolve
    // every transform they reach, so a component may move things while it hears of one.
    bool IsBeingDestroyed(Transform* transform)
    {
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        return gameObject != nullptr && gameObject->IsDestroying();
    }
}

IMPLEMENT_CLASS(Transform)
IMPLEMENT_OBJECT_SERIALIZE(Transform)

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaSimpleEditor);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaSimpleEditor);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaSimpleEditor);
    // The scale's kind is derived from m_LocalScale and not transferred, so it has to follow a
    // scale that was just read.
    RecalculateTransformType();
    // The subtree's caches go in the awake that follows a read.
    if (transfer.IsReading())
        m_ValidCaches = 0;
    if (!transfer.SkipsObjectLinks())
    {
        transfer.Transfer(m_Children, "m_Children", kMetaObjectLinkStrong);
        transfer.Transfer(m_Father, "m_Father", kMetaObjectLinkWeak);
    }
}

Transform::Transform(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_CachedTransformType(kScaleNone), m_CachedPoseKind(kScaleNone), m_ValidCaches(0),
      m_LocalTransformType(kScaleNone), m_Children(STLAllocator<LazyObjectPtr<Transform>, kMemTransform>(kMemTransform))
{
}

Transform::~Transform() {}

// Sorts a scale into kinds: (1, 1, 1) is kScaleNone, (2, 2, 2) uniform, (1, 2, 1) non-uniform.
// (-1, -1, -1) and (0, 0, 0) have equal axes but go with the non-uniform ones, so
// kScaleOddNegative is not returned without kScaleNonUniform.
int Transform::RecalculateTransformType(const Vector3f& scale)
{
    if (std::fabs(scale.x - scale.y) < kScaleEpsilon && std::fabs(scale.y - scale.z) < kScaleEpsilon)
    {
        if (std::fabs(scale.x - 1.0F) < kScaleEpsilon)
            return kScaleNone;
        if (scale.x > 0.0F)
            return kScaleUniform;
        return kScaleNonUniform | kScaleOddNegative;
    }
    int kind = kScaleNonUniform;
    // Marks any axis at or below zero, so (-1, -1, 1) gets the bit although its two flips cancel
    // out. The bit only means that a closer look is due, which NormalizeScaleKind takes.
    if (scale.x <= 0.0F || scale.y <= 0.0F || scale.z <= 0.0F)
        kind |= kScaleOddNegative;
    return kind;
}

// World values.

Quaternionf Transform::GetRotation() const
{
    if (!(m_ValidCaches & kCachedWorldPose))
        CacheWorldPose();
    return m_CachedRotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    if (!(m_ValidCaches & kCachedWorldPose))
        CacheWorldPose();
    position = m_CachedPosition;
    rotation = m_CachedRotation;
}

int Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionAndRotation(position, rotation);
    return NormalizeScaleKind(m_CachedPoseKind);
}

void Transform::CacheWorldPose() const
{
    // The bits are kept raw. Normalizing them here, before the valid bit is set, could come
    // straight back through GetWorldScaleLossy and GetRotation and never end.
    m_CachedPoseKind = uint8_t(WalkPositionAndRotation(m_CachedPosition, m_CachedRotation));
    m_ValidCaches |= kCachedWorldPose;
}

// Carries the position up level by level: a local x of 1 below an unturned ancestor with scale 2
// and position 10 becomes 1 * 2 + 10 = 12. Rotations are multiplied with the ancestor on the left
// and leave scale out, so a skew from unevenly scaled ancestors doesn't show in the rotation.
int Transform::WalkPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int kind = m_LocalTransformType;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        position = RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) +
                   ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        kind |= ancestor->m_LocalTransformType;
    }
    return kind;
}

Vector3f Transform::GetLocalEulerAngles() const { return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRad2Deg; }

// Walks the live local values and touches no cache, applying scale, rotation and offset at each
// level from this transform up to the root.
Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        p = RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p)) + t->m_LocalPosition;
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f p;
    InverseTransformPointTo(point, p);
    return p;
}

// Always inlined: a position set is mostly this mapping, and a call would wait on its result in memory.
[[gnu::always_inline]] inline void Transform::InverseTransformPointTo(const Vector3f& point, Vector3f& result) const
{
    // The point is read in full before the result is written, so the two may share storage.
    // LocalPositionForWorld passes on a transform's own m_LocalPosition as the result.
    if (!(m_ValidCaches & kCachedWorldToLocal))
        CacheWorldToLocal();
    // A chain whose levels are only moved takes their offsets off one at a time from the root, exact
    // as the walk down takes them, where their sum would round.
    if (m_CachedMovedLevels != 0)
    {
        if (m_CachedMovedLevels == kMovedLevelsNotKept)
        {
            SubtractOffsetsFromTheRoot(point, result);
            return;
        }
        // Row 0 belongs to the level nearest the root. With offsets 10 and 3, a world x of 15
        // becomes 5 and then 2.
        Lanes p = Lanes { point.x, point.y, point.z, 0.0F } - LoadLanes(m_CachedWorldToLocal[0]);
        for (int i = 1; i < m_CachedMovedLevels; ++i)
            p -= LoadLanes(m_CachedWorldToLocal[i]);
        result = Vector3f(p[0], p[1], p[2]);
        return;
    }
    // The sums pair up: one product and two sums to wait on.
    const float(*m)[4] = m_CachedWorldToLocal;
    const Lanes p = (LoadLanes(m[0]) * point.x + LoadLanes(m[1]) * point.y) +
                    (LoadLanes(m[2]) * point.z + LoadLanes(m[kOffsetColumn]));
    result = Vector3f(p[0], p[1], p[2]);
}

// Out of line: its stack would otherwise be set up for every mapping through the cached columns.
__attribute__((noinline)) void Transform::SubtractOffsetsFromTheRoot(const Vector3f& point, Vector3f& result) const
{
    // Walking up meets the root last, while the subtraction has to start there; the stack turns
    // the order round.
    WalkStack<const Transform*> chain;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        chain.Push(t);
    Vector3f p = point;
    while (!chain.Empty())
        p = p - chain.Pop()->m_LocalPosition;
    result = p;
}

// Tells how many leading rows of m_CachedWorldToLocal are in use: three columns of the general
// mapping, one row for each moved level, or none when the levels did not fit. The summed offset
// has its own row, kOffsetColumn, which must not be among them.
int Transform::KeptRows(int movedLevels)
{
    return movedLevels == 0 ? 3 : movedLevels == kMovedLevelsNotKept ? 0 : movedLevels;
}

void Transform::CacheWorldToLocal() const
{
    // Down from the nearest ancestor whose mapping is still cached, each level's inverse after it.
    WalkStack<const Transform*> chain;
    const Transform* above = this;
    // The levels between the nearest cached ancestor and this one get their mapping filled too, so
    // a sibling asked next finds its father's ready.
    for (; above != nullptr && !(above->m_ValidCaches & kCachedWorldToLocal); above = above->GetParent())
        chain.Push(above);
    // The mapping built so far is these rows times the point, plus the offset; it starts as the
    // identity, which is right above a root.
    Vector3f rows[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
    Vector3f moved[kMovedLevelsKept];
    Vector3f offset = Vector3f::zero;
    bool onlyMoved = true;
    int movedLevels = 0;
    if (above != nullptr)
    {
        const float(*m)[4] = above->m_CachedWorldToLocal;
        offset = Vector3f(m[kOffsetColumn]);
        movedLevels = above->m_CachedMovedLevels;
        // Zero moved levels in a cached mapping stands for the general form, as a chain of mere
        // moves counts at least its root.
        onlyMoved = movedLevels != 0;
        for (int i = 0; i < KeptRows(movedLevels); ++i)
            if (onlyMoved)
                moved[i] = Vector3f(m[i]);
            else
                rows[i] = Vector3f(m[0][i], m[1][i], m[2][i]);
    }
    while (!chain.Empty())
    {
        const Transform& t = *chain.Pop();
        // Each level takes off its own offset first and then undoes its rotation and scale, the
        // reverse of the way up.
        const Vector3f d = offset - t.m_LocalPosition;
        if (t.IsOnlyMoved())
        {
            offset = d;
            // While all levels so far are only moved, their offsets are listed singly. The first
            // one past kMovedLevelsKept gives up the list, and InverseTransformPointTo then walks
            // the chain instead.
            if (onlyMoved && movedLevels < kMovedLevelsKept)
                moved[movedLevels++] = t.m_LocalPosition;
            else if (onlyMoved)
                movedLevels = kMovedLevelsNotKept;
        }
        else
        {
            onlyMoved = false;
            movedLevels = 0;
            // This call also fills t.m_CachedInverseRows, which the lines below read, so it must
            // come first.
            offset = t.InverseLocalRows(d);
            const Vector3f* r = t.m_CachedInverseRows;
            // Each new row mixes all three old ones, so they are replaced only after the last one
            // is computed.
            Vector3f next[3];
            for (int i = 0; i < 3; ++i)
                next[i] = (rows[0] * r[i].x + rows[1] * r[i].y) + rows[2] * r[i].z;
            for (int i = 0; i < 3; ++i)
                rows[i] = next[i];
        }
        for (int i = 0; i < KeptRows(movedLevels); ++i)
            StoreLanes(t.m_CachedWorldToLocal[i], onlyMoved ? moved[i] : Vector3f(rows[0][i], rows[1][i], rows[2][i]));
        StoreLanes(t.m_CachedWorldToLocal[kOffsetColumn], offset);
        t.m_CachedMovedLevels = uint8_t(movedLevels);
        t.m_ValidCaches |= kCachedWorldToLocal;
    }
}

// An unturned, unscaled level's inverse rows are the identity's: its offset alone is exact.
bool Transform::IsOnlyMoved() const
{
    // w is not looked at: with x, y and z at zero, a unit quaternion has w at 1 or -1, and both
    // leave a vector unturned. The scale may be off one by less than kScaleEpsilon, which
    // CacheInverseLocal ignores in the same way.
    return m_LocalTransformType == kScaleNone && m_LocalRotation.x == 0 && m_LocalRotation.y == 0 &&
           m_LocalRotation.z == 0;
}

Vector3f Transform::InverseLocalRows(const Vector3f& d) const
{
    if (!(m_ValidCaches & kCachedInverseLocal))
        CacheInverseLocal();
    // The sums pair up: one product and two sums to wait on per row.
    const Vector3f& x = m_CachedInverseRows[0];
    const Vector3f& y = m_CachedInverseRows[1];
    const Vector3f& z = m_CachedInverseRows[2];
    return Vector3f((x.x * d.x + x.y * d.y) + x.z * d.z, (y.x * d.x + y.y * d.y) + y.z * d.z,
                    (z.x * d.x + z.y * d.y) + z.z * d.z);
}

void Transform::CacheInverseLocal() const
{
    // The inverse scale goes into the rows of the transposed rotation, which needs no conjugate.
    Matrix3x3f m;
    QuaternionToMatrix(m_LocalRotation, m);
    const Vector3f inverse = m_LocalTransformType != kScaleNone ? InverseSafe(m_LocalScale) : Vector3f::one;
    // Local to parent is rotation times scale, so the inverse is the inverse scale times the
    // transposed rotation: column 0 of m becomes row 0, halved when the x scale is 2.
    m_CachedInverseRows[0] = Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0)) * inverse.x;
    m_CachedInverseRows[1] = Vector3f(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1)) * inverse.y;
    m_CachedInverseRows[2] = Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2)) * inverse.z;
    m_ValidCaches |= kCachedInverseLocal;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Vector3f Transform::AddTransformedOffset(const Vector3f& base, const Vector3f& offset) const
{
    return base + (TransformPoint(offset) - GetPosition());
}

// Multiplies full matrices instead of keeping a rotation and a scale apart, as uneven scales above
// turned children produce a skew that only a matrix can hold.
Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f m;
    QuaternionScaleToMatrix(m_LocalRotation, m_LocalScale, m);
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix3x3f above;
        QuaternionScaleToMatrix(ancestor->m_LocalRotation, ancestor->m_LocalScale, above);
        m = Product(above, m);
    }
    return m;
}

Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(Conjugate(GetRotation()), inverseRotation);
    return Product(inverseRotation, GetWorldRotationAndScale());
}

Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::GetWorldToLocalMatrix(Matrix4x4f& out) const
{
    out.SetIdentity();
    // Goes from this transform to the root while each inverse is appended on the right, so that
    // the root's is applied to a point first.
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        Matrix4x4f m;
        m.SetTRInverse(t->m_LocalPosition, t->m_LocalRotation);
        if (t->m_LocalTransformType != kScaleNone)
        {
            const Vector3f inverse = InverseSafe(t->m_LocalScale);
            // The scale is undone after offset and rotation, so its inverse multiplies whole rows,
            // the translation in column 3 included.
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 3; ++row)
                    m.Get(row, column) *= inverse[row];
        }
        out = Product(out, m);
    }
}

void Transform::GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetTR(position, rotation);
}

void Transform::GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetTRInverse(position, rotation);
}

int Transform::CalculateLocalMatrix(Matrix4x4f& out) const
{
    if (m_LocalTransformType == kScaleNone)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_LocalTransformType;
}

// Settles bits that were merged from several levels. Non-uniform outweighs uniform. Two unturned
// levels scaled (-1, 1, 1) both bring the odd bit but together mirror nothing, so the signs of the
// world scale decide; that walk is made only when the bit is set.
int Transform::NormalizeScaleKind(int bits) const
{
    if (bits & kScaleNonUniform)
        bits &= ~kScaleUniform;
    if ((bits & kScaleOddNegative) && !HasOddNegativeAxes(GetWorldScaleLossy()))
        bits &= ~kScaleOddNegative;
    return bits;
}

int Transform::GetLocalToWorldMatrix(Matrix4x4f& out) const
{
    if (m_ValidCaches & kCachedLocalToWorld)
    {
        out = m_CachedLocalToWorld;
        return m_CachedTransformType;
    }

    const Transform* chain[kCachedChainLength];
    int count = 0;
    // Ends as the nearest cached ancestor, as null above the root or, when the array is full, as
    // an ancestor that is not cached yet.
    const Transform* anchor = this;
    while (anchor != nullptr && !(anchor->m_ValidCaches & kCachedLocalToWorld) && count < kCachedChainLength)
    {
        chain[count++] = anchor;
        anchor = anchor->GetParent();
    }
    int running = 0;
    // The loop below reads the anchor's cached matrix, so it is filled here first.
    if (anchor != nullptr && !(anchor->m_ValidCaches & kCachedLocalToWorld))
        running = anchor->GetLocalToWorldMatrixRecursive();

    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& entry = *chain[i];
        const Transform* above = i == count - 1 ? anchor : chain[i + 1];
        Matrix4x4f local;
        const int localKind = entry.CalculateLocalMatrix(local);
        if (above != nullptr)
        {
            entry.m_CachedLocalToWorld = Product(above->m_CachedLocalToWorld, local);
            running |= above->m_CachedTransformType | localKind;
        }
        else
        {
            entry.m_CachedLocalToWorld = local;
            running |= localKind;
        }
        entry.m_CachedTransformType = uint8_t(entry.NormalizeScaleKind(running));
        entry.m_ValidCaches |= kCachedLocalToWorld;
    }
    out = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f m;
    GetLocalToWorldMatrix(m);
    return m;
}

// Loops despite its name and caches the result in this transform alone, not in the ancestors it
// passes. It stops at the first one with a cached matrix, which already holds everything above.
int Transform::GetLocalToWorldMatrixRecursive() const
{
    if (m_ValidCaches & kCachedLocalToWorld)
        return m_CachedTransformType;
    Matrix4x4f m;
    int kind = CalculateLocalMatrix(m);
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_ValidCaches & kCachedLocalToWorld)
        {
            m = Product(ancestor->m_CachedLocalToWorld, m);
            kind |= ancestor->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        kind |= ancestor->CalculateLocalMatrix(local);
        m = Product(local, m);
    }
    m_CachedLocalToWorld = m;
    m_CachedTransformType = uint8_t(NormalizeScaleKind(kind));
    m_ValidCaches |= kCachedLocalToWorld;
    return kind;
}

// Gives one of two answers. Without a non-uniform level, matrix includes the scale, scaleMatrix is
// the identity and uniformScale is the product of the levels' x scales, such as 2 * 3 = 6.
// Otherwise matrix holds position and rotation only, scaleMatrix the scale with its skew, and
// uniformScale is 1.
int Transform::GetLocalToWorldAndScaleMatrix(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const
{
    int kind = CalculateLocalMatrix(matrix);
    uniformScale = m_LocalScale.x;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Matrix4x4f local;
        kind |= ancestor->CalculateLocalMatrix(local);
        matrix = Product(local, matrix);
        uniformScale *= ancestor->m_LocalScale.x;
    }
    if (!(kind & kScaleNonUniform))
    {
        scaleMatrix.SetIdentity();
        return kind;
    }
    kind = NormalizeScaleKind(kind);
    Matrix4x4f worldToLocal;
    GetWorldToLocalMatrixNoScale(worldToLocal);
    // matrix must still hold the full product here; it is overwritten with the unscaled pose two
    // steps later.
    scaleMatrix = Product(worldToLocal, matrix);
    ZeroTranslation(scaleMatrix);
    GetLocalToWorldMatrixNoScale(matrix);
    uniformScale = 1.0F;
    return kind;
}

void Transform::GetWorldScaleMatrix(Matrix4x4f& out) const
{
    Matrix4x4f localToWorld;
    const int kind = GetLocalToWorldMatrix(localToWorld);
    if (!(kind & (kScaleUniform | kScaleNonUniform)))
    {
        out.SetIdentity();
        return;
    }
    Matrix4x4f worldToLocal;
    GetWorldToLocalMatrixNoScale(worldToLocal);
    out = Product(worldToLocal, localToWorld);
    ZeroTranslation(out);
}

// Hierarchy queries.

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* father = root->GetParent())
        root = father;
    return *root;
}

int Transform::CountAncestors() const
{
    int count = 0;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        ++count;
    return count;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == &other)
            return true;
    return false;
}

// Follows the path one segment at a time: a name leads to a child, ".." to the father, and a
// remainder that starts with a slash, as in "arm//leg", to the global lookup. Of several children
// with the same name the first is taken for good, so "arm/hand" fails if that one has no hand,
// even if a later arm has.
Transform* Transform::FindChild(const char* path)
{
    if (path == nullptr)
        return nullptr;
    FindNestingScope nesting;
    Transform* current = this;
    for (;;)
    {
        if (!nesting.Enter())
            return nullptr;
        if (path[0] == '/')
            return FindTransformByPath(path);
        if (path[0] == '.' && path[1] == '.')
        {
            if (path[2] == '/')
            {
                current = current->GetParent();
                if (current == nullptr)
                    return nullptr;
                path += 3;
                continue;
            }
            if (path[2] == '\0')
                return current->GetParent();
        }
        const char* slash = std::strchr(path, '/');
        const size_t length = slash != nullptr ? size_t(slash - path) : std::strlen(path);
        Transform* match = nullptr;
        for (LazyObjectPtr<Transform>& child : current->m_Children)
        {
            Transform* candidate = child.Get();
            if (candidate != nullptr && EqualsSegment(candidate->GetName(), path, length))
            {
                match = candidate;
                break;
            }
        }
        if (match == nullptr || slash == nullptr)
            return match;
        current = match;
        path = slash + 1;
    }
}

Transform* FindTransformByPath(const char* path)
{
    if (path == nullptr || path[0] == '\0' || (path[0] == '/' && path[1] == '\0'))
        return nullptr;
    const bool rooted = path[0] == '/';
    if (rooted)
        ++path;

    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    List<GameObject>* const order[] = { &lists.tagged, &lists.untagged };
    for (List<GameObject>* list : order)
        for (List<GameObject>::iterator i = list->begin(); i != list->end(); ++i)
        {
            GameObject& gameObject = *i->GetData();
            const std::string& name = gameObject.GetName();
            if (std::strncmp(path, name.c_str(), name.size()) != 0)
                continue;
            Transform* transform = static_cast<Transform*>(gameObject.QueryComponentExact(Transform::kClassID));
            // A leading slash admits root transforms only; without it the path may start at any
            // game object in the lists.
            if (transform == nullptr || (rooted && transform->GetParent() != nullptr))
                continue;
            const char* rest = path + name.size();
            if (*rest == '/')
                ++rest;
            if (*rest == '\0')
                return transform;
            Transform* found = transform->FindChild(rest);
            // A child found from an active game object may itself be inactive; the search then
            // goes on with the next game object.
            if (found != nullptr && found->IsActive())
                return found;
        }
    return nullptr;
}

// Setters.

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationUnnormalized(const Quaternionf& rotation)
{
    // Stored as it is, so the caller has to pass unit length: Conjugate serves as the inverse when
    // world values are mapped back.
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDeg2Rad));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // The kind has to match the new scale before listeners run, as matrices and inverses are built
    // by it.
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::LocalPositionForWorld(const Vector3f& position, Vector3f& local) const
{
    if (const Transform* father = GetParent())
        father->InverseTransformPointTo(position, local);
    else
        local = position;
}

Quaternionf Transform::LocalRotationForWorld(const Quaternionf& rotation) const
{
    const Transform* father = GetParent();
    return father != nullptr ? Conjugate(father->GetRotation()) * rotation : rotation;
}

void Transform::SetPosition(const Vector3f& position)
{
    // Only the caches of the father and those above it are read here, so this transform's own may
    // stay stale until the next line clears them.
    LocalPositionForWorld(position, m_LocalPosition);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation) { SetLocalRotation(LocalRotationForWorld(rotation)); }

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    SetLocalRotationUnnormalized(LocalRotationForWorld(rotation));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSilently(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    LocalPositionForWorld(position, m_LocalPosition);
    m_LocalRotation = NormalizeSafe(LocalRotationForWorld(rotation));
    ForgetCachesRecursive(kCachedWorldPose | kCachedInverseLocal | kCachedWorldToLocal);
}

void Transform::SetPositionSilently(const Vector3f& position)
{
    LocalPositionForWorld(position, m_LocalPosition);
    // The inverse local rows come from rotation and scale alone and stay valid when only the
    // position changes.
    ForgetCachesRecursive(kCachedWorldPose | kCachedWorldToLocal);
}

void Transform::SetPositionWithLocalOffset(const Vector3f& position, const Vector3f& offset)
{
    // The difference is the offset turned and scaled into world space, taken before the move: with
    // scale 2, no rotation, an offset of 1 and a target of 10, a transform without a father ends
    // at 12.
    SetPosition(position + TransformPoint(offset) - GetPosition());
}

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    // Brought into local space, the axis can be applied on the right of m_LocalRotation; the
    // position is not touched.
    const Vector3f axis = InverseTransformDirection(worldAxis);
    const float squared = SqrMagnitude(axis);
    // Written as a negation so that a NaN axis is refused along with a zero one.
    if (!(squared > kEpsilon))
        return;
    m_LocalRotation = Normalize(m_LocalRotation * AxisAngleToQuaternion(axis / std::sqrt(squared), radians));
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& parentAxis, float radians)
{
    const float squared = SqrMagnitude(parentAxis);
    if (!(squared > kEpsilon))
        return;
    const Quaternionf turn = AxisAngleToQuaternion(parentAxis / std::sqrt(squared), radians);
    m_LocalRotation = Normalize(turn * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at one, the product below is everything but the scale sought, so the
    // rotation must already be final. Its inverse times the wanted matrix leaves that scale: below
    // a father scaled 2, a wanted 6 gives 0.5 * 6 = 3. Only the diagonal is kept, so skew is
    // dropped.
    m_LocalScale = Vector3f::one;
    Matrix3x3f inverse = GetWorldRotationAndScale();
    // A singular frame has no inverse; as the general inverse does, it then counts as all zeros.
    if (!inverse.Invert())
        inverse.SetZero();
    const Matrix3x3f local = Product(inverse, worldRotationAndScale);
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentChanged);
}

bool Transform::SetParent(Transform* parent, int options)
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(parent))
        return false;
    // The new parent may be neither this transform nor one of its descendants, or the father chain
    // would become a ring.
    for (const Transform* t = parent; t != nullptr; t = t->GetParent())
        if (t == this)
            return false;
    if (!(options & kAllowParentingFromPrefab) && (IsPrefab() || (parent != nullptr && parent->IsPrefab())))
    {
        ErrorStringAt("Setting the parent of a transform which resides in a prefab is disabled to prevent data "
                      "corruption.",
                      kTransformFile, 251, GetInstanceID());
        return false;
    }

    // The old world pose is only needed to restore it.
    const bool keepWorldPose = (options & kWorldPositionStays) != 0;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }

    // The old entry goes first and the new one is appended, so setting the same parent again moves
    // the transform to the end of the list.
    if (Transform* father = GetParent())
        EraseChild(father->m_Children, this);
    if (parent != nullptr)
        parent->m_Children.push_back(LazyObjectPtr<Transform>(this));
    m_Father.SetPointer(parent);

    if (keepWorldPose)
    {
        // Each notification may destroy this transform's game object, which ends the restoring.
        GuardedObjectPtr<Transform> self(this);
        // The rotation comes before the scale, because SetWorldRotationAndScale works out the
        // scale from the rotation already set. Each call sends its own change message, so the last
        // one only has the parent left to report.
        SetRotation(worldRotation);
        if (self.Get() != nullptr)
            SetPosition(worldPosition);
        if (self.Get() != nullptr)
            SetWorldRotationAndScale(worldRotationAndScale);
        if (self.Get() != nullptr)
            SendTransformChanged(kParentChanged);
    }
    else
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentChanged);
    return true;
}

// Sets the father link only. No list of children is changed and nobody is told, so the caller has
// to see to both.
void Transform::SetParentInternal(Transform* father)
{
    m_Father.SetPointer(father);
    InvalidateCacheRecursive();
}

void Transform::RemoveFromParent()
{
    if (Transform* father = GetParent())
        EraseChild(father->m_Children, this);
}

// Notifications and walks over the subtree, all with an explicit stack.

void Transform::SendTransformChanged(int mask)
{
    // A leaf that nobody listens to, the commonest set, needs no walk.
    if (m_Children.empty())
    {
        m_ValidCaches = 0;
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject == nullptr)
            return;
        // The mask as it stands, without a call, unless it is stale.
        const int messages = gameObject->GetSupportedMessagesRaw();
        if (!((messages != -1 ? messages : gameObject->GetSupportedMessages()) & kSupportsTransformChanged))
            return;
    }
    SendTransformChangedThroughSubtree(mask);
}

// Out of line: its stack and saved registers would otherwise be set up for every leaf's set.
__attribute__((noinline)) void Transform::SendTransformChangedThroughSubtree(int mask)
{
    // The caches go first, in a walk that sends nothing; the guarded walk, which survives whatever a
    // listener does, runs only when the subtree has a listener at all.
    bool heard = false;
    WalkStack<Transform*> pending;
    for (Transform* transform = this;;)
    {
        transform->m_ValidCaches = 0;
        GameObject* gameObject = transform->GetGameObjectPtr();
        heard |= gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsTransformChanged) != 0;
        for (LazyObjectPtr<Transform>& child : transform->m_Children)
            if (Transform* resolved = child.Get())
                pending.Push(resolved);
        if (pending.Empty())
            break;
        transform = pending.Pop();
    }
    if (!heard)
        return;
    // An ID can still be compared after a listener has destroyed this transform.
    const int rootID = GetInstanceID();
    WalkHierarchy(kParentsFirst, [rootID, mask](Transform& transform) {
        transform.m_ValidCaches = 0;
        GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsTransformChanged))
        {
            // Transforms below the root may move in world space whatever changed at the root: a
            // rotation reaches a child as rotation and position.
            MessageData data = MessageData::Int(transform.GetInstanceID() == rootID ? mask : mask | kPositionChanged);
            gameObject->SendMessageAny(kTransformChanged, data);
        }
    });
}

void Transform::InvalidateCacheRecursive() { ForgetCachesRecursive(kAllCachedValues); }

// Sends nothing, so it may hold on to the children it has seen.
void Transform::ForgetCachesRecursive(int caches)
{
    WalkStack<Transform*> pending;
    for (Transform* transform = this;;)
    {
        // The walk can't stop where the bits are already clear: CacheWorldPose fills one transform
        // without its ancestors, so a valid pose may lie below an invalid one.
        transform->m_ValidCaches &= uint8_t(~caches);
        for (const LazyObjectPtr<Transform>& child : transform->m_Children)
            child.Prefetch();
        for (LazyObjectPtr<Transform>& child : transform->m_Children)
            if (Transform* resolved = child.Get())
                pending.Push(resolved);
        if (pending.Empty())
            return;
        transform = pending.Pop();
    }
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
    WalkHierarchy(kParentsFirst, [&message, &data](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->SendMessageAny(message, data);
    });
}

int Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged) ? kSupportsTransformChanged : 0;
}

// Loading.

void Transform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // A transform loaded on its own, outside a queue's batch, has not been repaired yet.
    if (mode & kAwakeDidLoadFromDisk)
        RepairLinksAfterLoad();
    // Descends the children lists, so a ring has to be broken before this.
    InvalidateCacheRecursive();
    // A load from disk ends here without a change message; the other modes compute the scale kind
    // anew and send one.
    if (mode & kAwakeDidLoadFromDisk)
        return;
    RecalculateTransformType();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::BreakCycleIfAncestor()
{
    // Loaded data may close the father chain into a ring, which every upward walk would follow
    // forever. Two cursors at different speeds find a ring in one pass; the transform that is
    // itself on the ring leaves it, and a transform merely hanging below one leaves the repair to
    // the ring's own members.
    const Transform* slow = this;
    const Transform* fast = this;
    for (;;)
    {
        // fast is tested after each single step, so it can neither jump over this transform nor
        // run past the root. On a ring of three it is back here after three steps, in the second
        // round, before slow can meet it.
        for (int step = 0; step < 2; ++step)
        {
            fast = fast->GetParent();
            if (fast == nullptr)
                return;
            if (fast == this)
            {
                ErrorStringAt("CheckConsistency: Transform is its own ancestor. Detaching it from its parent.",
                              kTransformFile, 1250, GetInstanceID());
                // The father's list is cleaned while m_Father still names it. GetParent can't be
                // null, as the chain has just led back here.
                EraseChild(GetParent()->m_Children, this);
                m_Father.SetPointer(nullptr);
                // Below a ring the children lists may ring too; the awake after the repair walks them.
                m_ValidCaches = 0;
                return;
            }
        }
        slow = slow->GetParent();
        if (slow == fast)
            return;
    }
}

void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    float* values[] = { &m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                        &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                        &m_LocalScale.y,    &m_LocalScale.z };
    for (float* value : values)
        if (!IsFinite(*value))
            *value = 0.0F;
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    RecalculateTransformType();
    m_ValidCaches = 0;

    // The ring is broken first, since that may clear the father tested next.
    BreakCycleIfAncestor();
    if (Transform* father = GetParent())
        if (!ListsChild(father->m_Children, this))
            father->m_Children.push_back(LazyObjectPtr<Transform>(this));

    EraseChildrenThatCannotStay();
}

void Transform::EraseChildrenThatCannotStay()
{
    // An erased entry pulls the next one into its place, so the index moves on only when the child
    // stays.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            ErrorStringAt("CheckConsistency: Transform child can't be loaded", kTransformFile, 1257, GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
        }
        else if (!EraseChildOfAnotherParent(i, *child))
            ++i;
    }
}

bool Transform::EraseChildOfAnotherParent(size_t index, const Transform& child)
{
    // The child's own father link decides when two lists name it; a child with no father is
    // dropped as well.
    if (child.GetParent() == this)
        return false;
    ErrorStringAt("CheckConsistency: Transform child has another parent", kTransformFile, 1279, child.GetInstanceID());
    m_Children.erase(m_Children.begin() + index);
    return true;
}

void Transform::LeaveHierarchy()
{
    if (Transform* father = GetParent())
    {
        ErrorStringAt("CheckConsistency: Transform child can't be loaded", kTransformFile, 1257,
                      father->GetInstanceID());
        EraseChild(father->m_Children, this);
        m_Father.SetPointer(nullptr);
    }
    // Taken out first: a child read from its file now repairs its own links, and those reach this list.
    TransformList children(std::move(m_Children));
    m_Children.clear();
    if (!children.empty())
        ErrorStringAt("CheckConsistency: Transform child can't be loaded", kTransformFile, 1257, GetInstanceID());
    // A child whose father link names another transform keeps it.
    for (LazyObjectPtr<Transform>& child : children)
        if (Transform* resolved = child.Get(); resolved != nullptr && resolved->GetParent() == this)
            resolved->SetParentInternal(nullptr);
    m_ValidCaches = 0;
}

void Transform::RepairLinksAfterLoad()
{
    // The unused-asset collection keeps a hierarchy's transforms through their game objects: one
    // without a game object is swept, and a link between it and a hierarchy would point at freed
    // memory.
    if (GetGameObjectPtr() == nullptr)
    {
        LeaveHierarchy();
        return;
    }
    if (Transform* father = GetParent(); father != nullptr && father->GetGameObjectPtr() == nullptr)
        father->LeaveHierarchy();
    BreakCycleIfAncestor();
    // A father that does not list this transform would leave it pointing at it once destroyed.
    if (Transform* father = GetParent())
        if (!ListsChild(father->m_Children, this))
            father->m_Children.push_back(LazyObjectPtr<Transform>(this));
    // A child entry naming nothing, or an object of another class, would be walked as a null child.
    EraseChildrenThatCannotStay();
}

namespace
{
    // Registered for Transform's class ID, which is what the cast relies on.
    void RepairLoadedTransform(Object& transform) { static_cast<Transform&>(transform).RepairLinksAfterLoad(); }

    // Lets GameObject walk a hierarchy through a plain function pointer and a context, which are
    // wrapped here for the visitor.
    void WalkGameObjectsChildrenFirst(GameObject& root, GameObject::HierarchyVisit* visit, void* context)
    {
        WalkGameObjectHierarchy(root, kChildrenFirst,
                                [visit, context](GameObject& gameObject) { visit(gameObject, context); });
    }
}

void Transform::InitializeClass()
{
    GameObject::SetHierarchyWalk(&WalkGameObjectsChildrenFirst);
    AwakeFromLoadQueue::SetLinkRepair(kClassID, &RepairLoadedTransform);
}

void Transform::CleanupClass()
{
    GameObject::SetHierarchyWalk(nullptr);
    AwakeFromLoadQueue::SetLinkRepair(kClassID, nullptr);
}
