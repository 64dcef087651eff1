/*
 * Turns the curves of an Animation's clips into writable targets. RebindCurves collects one
 * CurveID per distinct curve, BindCurves resolves each against the hierarchy below the root, and
 * the resulting index ties together the entry in the set, the slot in m_BoundCurves and the slot
 * in a state's curve array. Native fields bind to raw addresses inside a component, so its
 * destruction must drop the bindings, and a dirty flag makes the next sample rebuild them. Script
 * fields bind to a handle and offset instead.
 */
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include <cstring>
#include <google/dense_hash_set>
#include <unordered_set>

namespace
{
    const ScriptFieldAccess* s_ScriptFields = nullptr;

    struct CurveIDHasher
    {
        size_t operator()(const CurveID& id) const { return id.hash; }
    };
    typedef google::dense_hash_set<CurveID, CurveIDHasher> CurveIDSet;

    // dense_hash_set needs a reserved key for empty slots and one for erased slots. No hash from
    // CurveIDHash equals either, because it returns 2 or more.
    CurveID EmptyKey()
    {
        CurveID id;
        id.hash = 0;
        return id;
    }
    CurveID DeletedKey()
    {
        CurveID id;
        id.hash = 1;
        return id;
    }

    // The order is shared: entry i binds as BoundCurve::kRotation + i and picks entry i of kMasks
    // in BindCurves, so the three must change together.
    const char* const kTransformAttributes[3] = { "m_LocalRotation", "m_LocalPosition", "m_LocalScale" };

    // Returns the first match in component order, derived classes included; a second match is not
    // reached. Script components must also run the given script class.
    Component* FindComponent(GameObject& gameObject, int classID, int script)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component == nullptr || !Object::IsDerivedFrom(*component, classID))
                continue;
            if (classID == kMonoBehaviourClassID &&
                (s_ScriptFields == nullptr || !s_ScriptFields->runsScript(*component, script)))
                continue;
            return component;
        }
        return nullptr;
    }
} // namespace

bool CurveID::operator==(const CurveID& other) const
{
    // Text is compared by content because equal curves of two clips point to different strings.
    // index is left out, so a lookup that does not know it still finds the entry.
    return hash == other.hash && classID == other.classID && script == other.script &&
           std::strcmp(path, other.path) == 0 && std::strcmp(attribute, other.attribute) == 0;
}

uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != 0; ++c)
    {
        // The cast sign-extends the byte, so 0xFF adds -1 whether char is signed or not. "ab"
        // gives 97 * 16 + 98 = 1650.
        h = (h << 4) + uint32_t(int32_t(int8_t(*c)));
        const uint32_t g = h & 0xF0000000U;
        // Folds the top four bits into bits 4 to 7 and clears them, so the next shift by 4 loses
        // nothing and the result stays below 2^28.
        h ^= g ^ (g >> 24);
    }
    return h;
}

uint32_t CurveIDHash(const char* path, const char* attribute, int classID)
{
    const uint32_t hash = ElfHash(path) ^ ElfHash(attribute) ^ uint32_t(classID);
    return hash < 2 ? 2 : hash;
}

void SetScriptFieldAccess(const ScriptFieldAccess* access) { s_ScriptFields = access; }
const ScriptFieldAccess* GetScriptFieldAccess() { return s_ScriptFields; }

AnimationBinder& AnimationBinder::Get()
{
    static AnimationBinder binder;
    return binder;
}

const TypeTree& AnimationBinder::TypeTreeOf(Component& component)
{
    auto found = m_TypeTrees.find(component.GetClassID());
    if (found == m_TypeTrees.end())
    {
        // Generated from the first component seen of a class; the offsets are reused for later
        // ones. std::map keeps its nodes in place, so returned references survive insertions.
        found = m_TypeTrees.emplace(component.GetClassID(), TypeTree()).first;
        GenerateTypeTree(component, found->second);
    }
    return found->second;
}

bool AnimationBinder::BindAttribute(int classID, Component& component, const char* attribute, BoundCurve& out)
{
    // Sets only the type; the address still comes from the type tree below. out.type must be kNone
    // on entry, as a type already set skips the float and bool test.
    if (classID == kTransformClassID)
        for (int i = 0; i < 3; ++i)
            if (std::strcmp(attribute, kTransformAttributes[i]) == 0)
                out.type = BoundCurve::kRotation + i;
    if (classID == kMonoBehaviourClassID)
    {
        int type = 0;
        if (s_ScriptFields == nullptr ||
            !s_ScriptFields->bindField(component, attribute, out.gcHandle, out.fieldOffset, type))
            return false;
        out.type = type;
        return type == BoundCurve::kFloat || type == BoundCurve::kBool;
    }
    const TypeTree* node = FindTypeTreeChild(TypeTreeOf(component), attribute);
    if (node == nullptr || node->m_ByteOffset < 0)
        return false;
    if (out.type == BoundCurve::kNone)
    {
        if (node->m_Type == "float")
            out.type = BoundCurve::kFloat;
        else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kMetaToggle) != 0))
            out.type = BoundCurve::kBool;
        else
            return false;
    }
    out.target = reinterpret_cast<uint8_t*>(&component) + node->m_ByteOffset;
    return true;
}

bool AnimationBinder::BindCurve(const CurveID& id, Transform& root, Target& out)
{
    Transform* transform = id.path[0] == 0 ? &root : root.FindChild(id.path);
    if (transform == nullptr || transform->GetGameObjectPtr() == nullptr)
        return false;
    Component* component =
        id.classID == kTransformClassID ? transform : FindComponent(transform->GetGameObject(), id.classID, id.script);
    out = Target();
    if (component == nullptr || !BindAttribute(id.classID, *component, id.attribute, out.curve))
        return false;
    out.curve.owner = component;
    out.transform = transform;
    return true;
}

template<class IDSet>
void AnimationBinder::BindCurves(IDSet& ids, Transform& root, Animation& animation)
{
    Animation::BoundCurves& curves = animation.m_BoundCurves;
    // The indices must run from 0 to ids.size() - 1. A slot whose id does not bind keeps type
    // kNone, which the compaction below looks for.
    curves.assign(ids.size(), BoundCurve());
    animation.m_AffectedTransforms.clear();
    animation.m_TransformChangeMask = 0;
    std::unordered_set<Transform*> animated;
    std::vector<CurveID> unbound;
    for (const CurveID& id : ids)
    {
        Target target;
        if (!BindCurve(id, root, target))
        {
            unbound.push_back(id);
            continue;
        }
        if (id.classID == kTransformClassID)
        {
            animated.insert(target.transform);
            static const int kMasks[3] = { 2, 1, 8 };
            animation.m_TransformChangeMask |= kMasks[target.curve.type - BoundCurve::kRotation];
        }
        curves[size_t(id.index)] = target.curve;
    }
    if (!unbound.empty())
    {
        for (const CurveID& id : unbound)
            ids.erase(id);
        // With four curves and index 1 unbound, renumber becomes {0, -1, 1, 2}. The unbound ids
        // are already erased, so no remaining id meets the -1.
        std::vector<int> renumber(curves.size(), -1);
        size_t kept = 0;
        for (size_t i = 0; i < curves.size(); ++i)
            if (curves[i].type != BoundCurve::kNone)
            {
                renumber[i] = int(kept);
                curves[kept++] = curves[i];
            }
        curves.resize(kept);
        for (const CurveID& id : ids)
            id.index = renumber[size_t(id.index)];
    }
    // Climbs from each animated transform up to and including root. If root and a child are
    // animated, only root is listed; two animated siblings below an unanimated root are both
    // listed.
    root.WalkHierarchy(kParentsFirst, [&](Transform& t) {
        if (!animated.count(&t))
            return;
        // Only the top-most: one below an already listed transform is reached by its notification.
        for (Transform* p = t.GetParent(); p != nullptr && p != root.GetParent(); p = p->GetParent())
            if (animated.count(p))
                return;
        animation.m_AffectedTransforms.push_back(&t);
    });
}

namespace
{
    // Visits every curve of a clip with its identity, in binding order.
    template<class Visit>
    void ForEachCurve(AnimationClip& clip, Visit visit)
    {
        auto visitTransform = [&](auto& records, int attribute) {
            for (auto& record : records)
            {
                // The hash is computed once and kept in the record. Changing a record's path
                // without resetting it to 0 would leave lookups using the old hash.
                if (record.bindingHash == 0)
                    record.bindingHash =
                        CurveIDHash(record.path.c_str(), kTransformAttributes[attribute], kTransformClassID);
                CurveID id;
                id.path = record.path.c_str();
                id.classID = kTransformClassID;
                id.attribute = kTransformAttributes[attribute];
                id.hash = record.bindingHash;
                visit(id, &record.curve, record.curve.GetKeyCount());
            }
        };
        visitTransform(clip.GetRotationCurves(), 0);
        visitTransform(clip.GetPositionCurves(), 1);
        visitTransform(clip.GetScaleCurves(), 2);
        for (FloatCurve& record : clip.GetFloatCurves())
        {
            if (record.bindingHash == 0)
                record.bindingHash = CurveIDHash(record.path.c_str(), record.attribute.c_str(), record.classID);
            CurveID id;
            id.path = record.path.c_str();
            id.classID = record.classID;
            id.attribute = record.attribute.c_str();
            id.script = record.script.instanceID;
            id.hash = record.bindingHash;
            visit(id, &record.curve, record.curve.GetKeyCount());
        }
    }
} // namespace

void Animation::OnBoundOwnerDestroyed(Object*, void* userData, NotificationManager::Entry&)
{
    static_cast<Animation*>(userData)->ClearBindings();
}

void Animation::ClearBindings()
{
    if (m_BoundCurves.empty())
        return;
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        notifications->RemoveObserver(kDestroyedComponentNotification, this);
    m_BoundCurves.clear();
    m_DirtyMask |= AnimationState::kRebindCurves;
}

void Animation::RebindCurves()
{
    CurveIDSet ids;
    ids.set_empty_key(EmptyKey());
    ids.set_deleted_key(DeletedKey());
    // Reserves buckets only: size() stays 0, and the numbering below counts on that.
    ids.resize(1024);
    Transform* root = QueryComponent<Transform>();
    NotificationManager* notifications = GetNotificationManagerPtr();
    if (!m_BoundCurves.empty() && notifications != nullptr)
        notifications->RemoveObserver(kDestroyedComponentNotification, this);
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                ForEachCurve(*clip, [&](const CurveID& id, const void*, int) {
                    CurveID entry = id;
                    // insert ignores an entry that is already there, so size() numbers only new
                    // ones. One clip with curves p and q and another with q and r give p 0, q 1
                    // and r 2.
                    entry.index = int(ids.size());
                    ids.insert(entry);
                });
        AnimationBinder::Get().BindCurves(ids, *root, *this);
        if (notifications != nullptr)
            for (const BoundCurve& curve : m_BoundCurves)
                if (curve.owner != nullptr)
                    notifications->AddObserver(kDestroyedComponentNotification, &OnBoundOwnerDestroyed, this,
                                               curve.owner);
        // Must follow BindCurves, which settles the count and the indices. The arrays hold
        // pointers into the clips' records, so adding or removing records makes them stale until
        // the next rebind.
        for (AnimationState* state : m_States)
        {
            state->FreeCurves();
            state->AllocateCurves(int(ids.size()));
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            ForEachCurve(*clip, [&](const CurveID& id, const void* curve, int keyCount) {
                // Such a curve keeps its binding but leaves the state's slot unfilled; blending
                // reads a null slot as not animated by this state.
                if (keyCount < 2)
                    return;
                const auto found = ids.find(id);
                if (found == ids.end())
                    return;
                const BoundCurve& bound = m_BoundCurves[size_t(found->index)];
                if (bound.type >= BoundCurve::kRotation && bound.type <= BoundCurve::kScale &&
                    !state->IsTransformMixed(static_cast<Transform*>(bound.owner)))
                    return;
                state->GetCurves()[found->index] = curve;
            });
        }
    }
    else
        m_BoundCurves.clear();
    // Makes UpdateActiveStates recompute the masks, which the fresh m_BoundCurves lack, even when
    // the same states are active as before.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kRebindCurves;
}
