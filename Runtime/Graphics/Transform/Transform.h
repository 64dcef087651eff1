#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Graphics/Transform/WalkStack.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "math/Matrix3x3.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cstdint>
#include <vector>

// Scale classification bits, of a local scale or of a whole chain.
enum TransformScaleKind
{
    kScaleNone = 1,
    kScaleUniform = 2,
    kScaleNonUniform = 4,
    kScaleOddNegative = 8, // a world space with an odd number of mirrored axes
};

// The int carried by "OnTransformChanged".
enum TransformChangeMask
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentChanged = 32,
};

enum SetParentOption
{
    kWorldPositionStays = 1,
    kAllowParentingFromPrefab = 4,
};

enum HierarchyOrder
{
    kParentsFirst,
    kChildrenFirst,
};

// A game object's place in the scene: a pose relative to its father and an ordered list of
// children. World values are computed by walking up; the world position and rotation, the
// local-to-world matrix, the world-to-local mapping and the inverse of the local rotation and scale
// are cached until a change to this transform or an ancestor, which marks the subtree in the walk
// that tells of it.
// Walks over a subtree use an explicit stack, so a deep hierarchy cannot exhaust the thread's.
// Main thread only.
class Transform : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(Transform, Component, kTransformClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::vector<LazyObjectPtr<Transform>, STLAllocator<LazyObjectPtr<Transform>, kMemTransform>> TransformList;

    Transform(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // Installs the hierarchy walk that GameObject::SetActive uses.
    static void InitializeClass();
    static void CleanupClass();

    // World getters.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // The normalized kind bits of the whole chain.
    int GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Vector3f GetLocalEulerAngles() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Vector3f AddTransformedOffset(const Vector3f& base, const Vector3f& offset) const;

    // Returns the cached matrix's kind bits.
    int GetLocalToWorldMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    void GetWorldToLocalMatrix(Matrix4x4f& out) const;
    void GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const;
    void GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const;
    int GetLocalToWorldAndScaleMatrix(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetWorldScaleLossy() const;
    void GetWorldScaleMatrix(Matrix4x4f& out) const;

    // Local values.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    int GetLocalTransformType() const { return m_LocalTransformType; }
    bool HasCachedLocalToWorld() const { return (m_ValidCaches & kCachedLocalToWorld) != 0; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildrenCount() const { return int(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[size_t(index)].Get(); }
    TransformList& GetChildrenInternal() { return m_Children; }
    // Sets the link alone, without the checks and notifications of re-parenting; the subtree's
    // cached values go.
    void SetParentInternal(Transform* father);
    Transform& GetRoot();
    int CountAncestors() const;
    bool IsChildOf(const Transform& other) const;
    Transform* FindChild(const char* path);

    // Setters; each notifies with its change mask unless it says otherwise.
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalRotationUnnormalized(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // No notification; the cached matrix stays as it was, the world position and rotation follow.
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionSilently(const Vector3f& position);
    void SetPositionWithLocalOffset(const Vector3f& position, const Vector3f& offset);
    void RotateAround(const Vector3f& worldAxis, float radians);
    void RotateAroundLocal(const Vector3f& parentAxis, float radians);
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    // False for a cycle, a game object being destroyed, or a prefab.
    bool SetParent(Transform* parent, int options = kWorldPositionStays);
    // Takes this transform out of its father's list; the father reference stays and nothing is sent.
    void RemoveFromParent();

    // Visits this transform and every descendant, depth first in child order. Each child list is
    // read when the walk gets to it, and the transforms still pending are found again by instance ID
    // after anything was destroyed, so a visit may destroy, re-parent or add transforms anywhere: a
    // destroyed one is never touched again, and a child appended to a list the walk has not finished
    // is reached, as a recursive walk over the live lists would reach it.
    template<class Visit>
    void WalkHierarchy(HierarchyOrder order, Visit&& visit);

    void SendTransformChanged(int mask);
    void InvalidateCacheRecursive();
    // To this transform's game object and then, depth first in child order, to every descendant's.
    void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // What loading must mend before anything walks the hierarchy: a transform of no game object
    // leaves it, with its links to its father and children, a father chain that rings back here is
    // cut at this transform, and children that cannot be loaded or name another father leave the
    // list; each with CheckConsistency's message.
    void RepairLinksAfterLoad();
    void Reset() override;
    int GetSupportedMessages() override;

    static int RecalculateTransformType(const Vector3f& scale);
    // After the local scale was written in place (animation writes the field directly).
    void RecalculateTransformType() { m_LocalTransformType = uint8_t(RecalculateTransformType(m_LocalScale)); }

protected:
    ~Transform() override;

private:
    enum CachedValues
    {
        kCachedLocalToWorld = 1,
        kCachedWorldPose = 2,
        kCachedInverseLocal = 4,
        kCachedWorldToLocal = 8,
        kAllCachedValues = kCachedLocalToWorld | kCachedWorldPose | kCachedInverseLocal | kCachedWorldToLocal,
    };
    enum
    {
        kMovedLevelsKept = 3,
        kMovedLevelsNotKept = 0xFF,
    };

    // Tests build the broken hierarchies of damaged files through it.
    friend struct TransformTestAccess;

    int CalculateLocalMatrix(Matrix4x4f& out) const;
    int NormalizeScaleKind(int bits) const;
    // World position and rotation in one walk; returns the chain's local kinds, not normalized.
    int WalkPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    int GetLocalToWorldMatrixRecursive() const;
    // The walk's results, kept until the next change above or here.
    void CacheWorldPose() const;
    void CacheInverseLocal() const;
    void CacheWorldToLocal() const;
    // How many of the cached world-to-local rows hold values for a chain of these moved levels.
    static int KeptRows(int movedLevels);
    bool IsOnlyMoved() const;
    // The point less every level's offset, the root's first.
    void SubtractOffsetsFromTheRoot(const Vector3f& point, Vector3f& result) const;
    // An offset from this transform's origin through the inverse of its local rotation and scale.
    Vector3f InverseLocalRows(const Vector3f& offset) const;
    void ForgetCachesRecursive(int caches);
    // SendTransformChanged's walk, for a transform with children or a listener of its own.
    void SendTransformChangedThroughSubtree(int mask);
    // Both write their result where it is to stay: returned, a position is assembled in memory and
    // read back as a pair, which waits on the writes it spans.
    void LocalPositionForWorld(const Vector3f& position, Vector3f& local) const;
    // Defined, inline, where the transform's own calls use it.
    inline void InverseTransformPointTo(const Vector3f& point, Vector3f& result) const;
    Quaternionf LocalRotationForWorld(const Quaternionf& rotation) const;
    void BreakCycleIfAncestor();
    // Unlinks this transform from its father and its children, which become roots.
    void LeaveHierarchy();
    // Erases m_Children[index], with its message, unless child names this transform its father.
    bool EraseChildOfAnotherParent(size_t index, const Transform& child);
    // Children that cannot be loaded or that name another father leave the list, with their messages.
    void EraseChildrenThatCannotStay();

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable Quaternionf m_CachedRotation;
    mutable Vector3f m_CachedPosition;
    // The rows of the transposed local rotation, each divided by its axis' scale.
    mutable Vector3f m_CachedInverseRows[3];
    // A world point in this transform's space is the sum of the first three columns times its
    // coordinates and of the fourth, the offset. Each column is four floats, the last 0, so that the
    // mapping is a few vector operations. When no level of the chain up from here is turned or
    // scaled, the first columns are the identity's and hold instead the levels' own offsets, root
    // first, for a chain short enough.
    mutable float m_CachedWorldToLocal[4][4];
    // 0 for a chain with a turned or scaled level; else the levels whose offsets the columns hold, or
    // kMovedLevelsNotKept.
    mutable uint8_t m_CachedMovedLevels;
    mutable uint8_t m_CachedTransformType;
    // The chain's local kinds, not normalized, from the walk that found the cached pose.
    mutable uint8_t m_CachedPoseKind;
    mutable uint8_t m_ValidCaches;
    uint8_t m_LocalTransformType;
    mutable TransformList m_Children;
    mutable LazyObjectPtr<Transform> m_Father;
};

// Inline, so a caller gets the value in registers: returned from a call, it was assembled in memory
// and read back as a pair, which waits on the writes it spans.
inline Vector3f Transform::GetPosition() const
{
    if (!(m_ValidCaches & kCachedWorldPose))
        CacheWorldPose();
    return m_CachedPosition;
}

template<class Visit>
void Transform::WalkHierarchy(HierarchyOrder order, Visit&& visit)
{
    struct Pending
    {
        GuardedObjectPtr<Transform> transform;
        size_t nextChild;
    };
    WalkStack<Pending> pending;
    pending.Push(Pending { GuardedObjectPtr<Transform>(this), 0 });
    if (order == kParentsFirst)
        visit(*this);
    while (!pending.Empty())
    {
        Pending& top = pending.Top();
        Transform* transform = top.transform.Get();
        if (transform == nullptr)
        {
            pending.Pop();
            continue;
        }
        if (top.nextChild < transform->m_Children.size())
        {
            Transform* child = transform->m_Children[top.nextChild++].Get();
            if (child == nullptr)
                continue;
            pending.Push(Pending { GuardedObjectPtr<Transform>(child), 0 });
            if (order == kParentsFirst)
                visit(*child);
            continue;
        }
        pending.Pop();
        if (order == kChildrenFirst)
            visit(*transform);
    }
}

// The game object and those under its transform, walked as Transform::WalkHierarchy walks; a game
// object without a transform has no children.
template<class Visit>
void WalkGameObjectHierarchy(GameObject& root, HierarchyOrder order, Visit&& visit)
{
    Transform* transform = root.QueryComponent<Transform>();
    if (transform == nullptr)
    {
        visit(root);
        return;
    }
    transform->WalkHierarchy(order, [&visit](Transform& visited) {
        if (GameObject* gameObject = visited.GetGameObjectPtr())
            visit(*gameObject);
    });
}

// The transform at an absolute path of game object names, tried against every active game object
// (tagged ones first); a path beginning with '/' must start at a root.
Transform* FindTransformByPath(const char* path);
