/*
 * Samples an Animation by blending the curves of its contributing states into the bound targets
 * and then adding the additive states on top. SampleInternal first brings bindings and state order
 * up to date, because the weights need states sorted by layer and the curve arrays need current
 * binding indices. Blending goes through BlendWithMasks, which uses cached state masks, or through
 * BlendPerCurve when more than kMaxActiveStates states contribute. SampleAnimation stands apart:
 * it writes one clip at one time straight to an object, without states or weights.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <alloca.h>
#include <cstring>

namespace
{
    // 499 floats stay on the stack; 500 are exactly 2000 bytes and go to the heap.
    constexpr size_t kStackWeightsBytes = 2000;

    // Room for n floats: on the stack below the limit, else from the animation label.
    class WeightList
    {
    public:
        WeightList(float* stack, size_t n) : m_Data(stack)
        {
            if (m_Data == nullptr)
            {
                m_Heap.resize(n);
                m_Data = m_Heap.data();
            }
        }
        float& operator[](size_t i) { return m_Data[i]; }

    private:
        float* m_Data;
        std::vector<float, STLAllocator<float, kMemAnimation>> m_Heap;
    };
// A macro because alloca memory is released when the calling function returns, so it has to be
// taken in the frame that uses it. The extra float keeps the request above zero bytes when n is 0.
#define ZIRUZ_WEIGHT_STACK(n)                                                                                    \
    ((n) * sizeof(float) < kStackWeightsBytes ? static_cast<float*>(alloca((n) * sizeof(float) + sizeof(float))) \
                                              : nullptr)

    // Blend weights of a list of states (highest layer first): each layer takes what the layers
    // above left, in proportion, and the result is normalised to sum 1.
    template<class TakesPart>
    void ComputeWeights(AnimationState* const* states, size_t count, TakesPart takesPart, WeightList& weights,
                        WeightList& groupSums)
    {
        // With all states taking part, weights 0.25 and 0.25 on the upper layer and 1 on the lower
        // give sums 0.5 and 1. The upper layer is scaled by 1 and leaves 0.5, the lower is scaled
        // by 0.5, and the results are 0.25, 0.25 and 0.5. takesPart must answer alike in both
        // passes.
        int group = -1;
        for (size_t j = 0; j < count; ++j)
        {
            if (!takesPart(j))
            {
                weights[j] = 0.0F;
                continue;
            }
            if (group < 0 || states[j]->GetLayer() != states[j - 1]->GetLayer())
                groupSums[size_t(++group)] = 0.0F;
            groupSums[size_t(group)] += states[j]->GetWeight();
            weights[j] = states[j]->GetWeight();
        }
        float remaining = 1.0F;
        for (int g = 0; g <= group; ++g)
        {
            const float sum = groupSums[size_t(g)];
            // From here the entry holds a scale factor instead of a sum. A sum below 1 is not
            // stretched; a sum of 2 is halved to fill the layer's share and leaves nothing for the
            // layers below.
            groupSums[size_t(g)] = remaining / std::max(sum, 1.0F);
            remaining = std::max(remaining - remaining * sum, 0.0F);
        }
        float total = 0.0F;
        group = -1;
        for (size_t j = 0; j < count; ++j)
        {
            if (!takesPart(j))
                continue;
            if (group < 0 || states[j]->GetLayer() != states[j - 1]->GetLayer())
                ++group;
            weights[j] *= groupSums[size_t(group)];
            total += weights[j];
        }
        // A lone state of weight 0.3 ends up with 1, so it is applied in full. A total of 0.0001
        // or less yields zeros instead of a division by almost nothing.
        for (size_t j = 0; j < count; ++j)
            weights[j] = total > 0.0001F ? weights[j] / total : 0.0F;
    }

    void* FieldAddress(const BoundCurve& curve)
    {
        // A zero handle marks a native field with a fixed address. Script fields are resolved on
        // each call, and a null result makes WriteFloat drop the value.
        if (curve.gcHandle == 0)
            return curve.target;
        const ScriptFieldAccess* access = GetScriptFieldAccess();
        return access != nullptr ? access->resolveField(curve.gcHandle, curve.fieldOffset) : nullptr;
    }

    // Writes a blended value of one binding and reports its owner for the awake that follows.
    class BindingWriter
    {
    public:
        ~BindingWriter() { Flush(); }

        void WriteRotation(const BoundCurve& curve, const Quaternionf& q)
        {
            *static_cast<Quaternionf*>(curve.target) = NormalizeSafe(q);
        }
        void WriteVector(const BoundCurve& curve, const Vector3f& v)
        {
            *static_cast<Vector3f*>(curve.target) = v;
            // BlendAdditive writes scale without going through this method and therefore repeats
            // this step.
            if (curve.type == BoundCurve::kScale)
                static_cast<Transform*>(curve.owner)->RecalculateTransformType();
        }
        void WriteFloat(const BoundCurve& curve, float v)
        {
            if (void* address = FieldAddress(curve))
            {
                // Even a small share sets the flag: a value of 1 at weight 0.25 and 0 at weight
                // 0.75 blend to 0.25, which stores 1.
                if (curve.type == BoundCurve::kBool)
                    *static_cast<uint8_t*>(address) = (v > 0.001F || v < -0.001F) ? 1 : 0;
                else
                    *static_cast<float*>(address) = v;
            }
            // Consecutive writes to one owner share a single AwakeAfterLoad. For owners A, A, B, A
            // is woken when B arrives and B when the writer is destroyed; the order A, B, A wakes
            // A twice.
            if (curve.owner != m_LastOwner)
                Flush();
            m_LastOwner = curve.owner;
        }

    private:
        void Flush()
        {
            if (m_LastOwner != nullptr)
                m_LastOwner->AwakeAfterLoad(kAwakeDefault);
            m_LastOwner = nullptr;
        }
        Object* m_LastOwner = nullptr;
    };

    // One binding's value from the states that take part, each with its weight.
    template<class Weight>
    void BlendBinding(const BoundCurve& curve, size_t binding, AnimationState* const* states, size_t count,
                      Weight weightOf, BindingWriter& writer)
    {
        // The type decides which curve class the untyped pointers are cast to. A positive weight
        // promises that the state has a curve for this binding; no null test follows.
        switch (curve.type)
        {
        case BoundCurve::kRotation: {
            Quaternionf acc(0.0F, 0.0F, 0.0F, 0.0F);
            for (size_t j = 0; j < count; ++j)
                if (const float w = weightOf(j); w > 0.0F)
                {
                    const Quaternionf q = static_cast<const AnimationCurveQuat*>(states[j]->GetCurves()[binding])
                                              ->EvaluateClamp(states[j]->GetWrappedTime());
                    // q and -q are the same rotation, so a q that points away from acc is negated;
                    // otherwise the two could cancel out. The first state meets a zero acc, the
                    // dot product is 0 and the sign stays positive.
                    acc = acc + q * ((Dot(acc, q) < 0.0F ? -1.0F : 1.0F) * w);
                }
            writer.WriteRotation(curve, acc);
            break;
        }
        case BoundCurve::kPosition:
        case BoundCurve::kScale: {
            Vector3f acc(0.0F, 0.0F, 0.0F);
            for (size_t j = 0; j < count; ++j)
                if (const float w = weightOf(j); w > 0.0F)
                    acc += static_cast<const AnimationCurveVec3*>(states[j]->GetCurves()[binding])
                               ->EvaluateClamp(states[j]->GetWrappedTime()) *
                           w;
            writer.WriteVector(curve, acc);
            break;
        }
        default: {
            float acc = 0.0F;
            for (size_t j = 0; j < count; ++j)
                if (const float w = weightOf(j); w > 0.0F)
                    acc += static_cast<const AnimationCurveFloat*>(states[j]->GetCurves()[binding])
                               ->EvaluateClamp(states[j]->GetWrappedTime()) *
                           w;
            writer.WriteFloat(curve, acc);
            break;
        }
        }
    }

    bool IsBlending(const AnimationState& s) { return s.Contributes() && s.GetBlendMode() == 0; }
} // namespace

bool Animation::UpdateActiveStates()
{
    int count = 0;
    bool changed = false;
    for (AnimationState* state : m_States)
    {
        if (!IsBlending(*state))
            continue;
        if (count == kMaxActiveStates)
            return false;
        // Compared slot by slot, so a mere reordering counts as a change: bit l of a mask stands
        // for slot l.
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    if (count == m_ActiveStateCount && !changed)
        return true;
    m_ActiveStateCount = count;
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        uint32_t mask = 0;
        // kMaxActiveStates may not exceed 32, the bits of the mask. A mask of 5 means that active
        // states 0 and 2 animate the binding.
        for (int l = 0; l < count; ++l)
            if (m_ActiveStates[l]->GetCurves()[i] != nullptr)
                mask |= 1U << l;
        m_BoundCurves[i].mask = mask;
    }
    return true;
}

void Animation::BlendWithMasks()
{
    const size_t count = size_t(m_ActiveStateCount);
    float weightStack[kMaxActiveStates], groupStack[kMaxActiveStates];
    WeightList weights(weightStack, count), groups(groupStack, count);
    BindingWriter writer;
    bool haveWeights = false;
    uint32_t weightMask = 0;
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        const BoundCurve& curve = m_BoundCurves[i];
        if (curve.mask == 0)
            continue;
        // A run of bindings with equal masks needs one ComputeWeights. The result is not kept
        // between calls, since state weights may change while the masks stay the same.
        if (!haveWeights || curve.mask != weightMask)
        {
            weightMask = curve.mask;
            haveWeights = true;
            ComputeWeights(
                m_ActiveStates, count, [&](size_t j) { return (weightMask >> j) & 1U; }, weights, groups);
        }
        BlendBinding(
            curve, i, m_ActiveStates, count, [&](size_t j) { return weights[j]; }, writer);
    }
}

void Animation::BlendPerCurve()
{
    const size_t count = m_States.size();
    WeightList weights(ZIRUZ_WEIGHT_STACK(count), count), groups(ZIRUZ_WEIGHT_STACK(count), count);
    BindingWriter writer;
    AnimationState* const* states = m_States.data();
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        // States without a curve for this binding get weight 0, which is what BlendBinding needs.
        // The work is repeated for each binding, so the cost grows with bindings times states.
        ComputeWeights(
            states, count, [&](size_t j) { return IsBlending(*states[j]) && states[j]->GetCurves()[i] != nullptr; },
            weights, groups);
        bool any = false;
        for (size_t j = 0; j < count; ++j)
            any |= weights[j] > 0.0001F;
        // With no state above the threshold the target keeps its value rather than being set to
        // zero.
        if (any)
            BlendBinding(
                m_BoundCurves[i], i, states, count, [&](size_t j) { return weights[j] > 0.0001F ? weights[j] : 0.0F; },
                writer);
    }
}

void Animation::BlendAdditive()
{
    // Starts from what the targets hold now, so the blended values must already be written. Float
    // and bool bindings have no branch here and ignore additive states.
    for (size_t i = 0; i < m_BoundCurves.size(); ++i)
    {
        const BoundCurve& curve = m_BoundCurves[i];
        if (curve.type == BoundCurve::kRotation)
        {
            Quaternionf& target = *static_cast<Quaternionf*>(curve.target);
            Quaternionf acc = target;
            bool any = false;
            for (AnimationState* state : m_States)
            {
                const auto* c = state->GetBlendMode() == 1 && state->Contributes()
                                    ? static_cast<const AnimationCurveQuat*>(state->GetCurves()[i])
                                    : nullptr;
                if (c == nullptr)
                    continue;
                any = true;
                const float a = std::clamp(state->GetWeight(), 0.0F, 1.0F);
                // The rotation from the curve's first key to now. Key 0 exists, because
                // RebindCurves stores only curves with at least two keys.
                const Quaternionf d = Conjugate(c->GetKey(0).value) * c->EvaluateClamp(state->GetWrappedTime());
                // Takes the sign nearer to identity so that the lerp below goes the short way
                // round; weight 0 then gives identity and weight 1 the full change.
                const Quaternionf toward = Dot(Quaternionf::identity, d) >= 0.0F ? d : -d;
                const Quaternionf lerped = NormalizeSafe(Quaternionf::identity * (1.0F - a) + toward * a);
                acc = acc * lerped;
            }
            if (any)
                target = NormalizeSafe(acc);
        }
        else if (curve.type == BoundCurve::kPosition || curve.type == BoundCurve::kScale)
        {
            Vector3f& target = *static_cast<Vector3f*>(curve.target);
            Vector3f acc = target;
            bool any = false;
            for (AnimationState* state : m_States)
            {
                const auto* c = state->GetBlendMode() == 1 && state->Contributes()
                                    ? static_cast<const AnimationCurveVec3*>(state->GetCurves()[i])
                                    : nullptr;
                if (c == nullptr)
                    continue;
                any = true;
                const float a = std::clamp(state->GetWeight(), 0.0F, 1.0F);
                // Additive weights are clamped but not normalised across states. A first key of 2,
                // a current value of 5 and a weight of 0.5 add 1.5.
                acc += (c->EvaluateClamp(state->GetWrappedTime()) - c->GetKey(0).value) * a;
            }
            if (any)
            {
                target = acc;
                if (curve.type == BoundCurve::kScale)
                    static_cast<Transform*>(curve.owner)->RecalculateTransformType();
            }
        }
    }
}

void Animation::SampleInternal()
{
    if (m_DirtyMask & AnimationState::kRebindCurves)
        RebindCurves();
    // Must precede UpdateActiveStates, whose list and mask bits follow this order.
    if (m_DirtyMask & AnimationState::kResortStates)
        SortStates();
    // Without a root Transform, RebindCurves clears only m_BoundCurves; returning here keeps the
    // old m_AffectedTransforms from being used.
    if (m_BoundCurves.empty())
        return;
    if (!UpdateActiveStates())
        BlendPerCurve();
    else if (m_ActiveStateCount != 0)
        BlendWithMasks();
    BlendAdditive();
    const int mask = m_TransformChangeMask | (m_AnimatePhysics ? 16 : 0);
    // Sent after both blended and additive values are written, so receivers see the final pose. It
    // goes out even when no state contributed.
    for (Transform* transform : m_AffectedTransforms)
        transform->SendTransformChanged(mask);
}

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    Transform* root = gameObject.QueryComponent<Transform>();
    if (root == nullptr)
        return;
    float start, stop;
    clip.GetRange(start, stop);
    const float u = AnimationState::WrapTime(time, start, stop, wrapMode);
    BindingWriter writer;
    auto sample = [&](auto& records, const char* attribute, auto write) {
        for (auto& record : records)
        {
            if (record.curve.GetKeyCount() < 2)
                continue;
            // id.hash stays 0, since BindCurve resolves by name and does not read it. The targets
            // are not kept, so each call resolves the paths again.
            CurveID id;
            id.path = record.path.c_str();
            id.classID = kTransformClassID;
            id.attribute = attribute;
            AnimationBinder::Target target;
            if (AnimationBinder::Get().BindCurve(id, *root, target))
            {
                write(target.curve, record.curve.EvaluateClamp(u));
                // Rotation and vector writes do not record an owner in the writer, so it is woken
                // here; the float writes below leave that to the writer.
                target.curve.owner->AwakeAfterLoad(kAwakeDefault);
            }
        }
    };
    sample(clip.GetRotationCurves(), "m_LocalRotation",
           [&](const BoundCurve& c, const Quaternionf& q) { writer.WriteRotation(c, q); });
    sample(clip.GetPositionCurves(), "m_LocalPosition",
           [&](const BoundCurve& c, const Vector3f& v) { writer.WriteVector(c, v); });
    sample(clip.GetScaleCurves(), "m_LocalScale",
           [&](const BoundCurve& c, const Vector3f& v) { writer.WriteVector(c, v); });
    for (FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.curve.GetKeyCount() < 2)
            continue;
        CurveID id;
        id.path = record.path.c_str();
        id.classID = record.classID;
        id.attribute = record.attribute.c_str();
        id.script = record.script.instanceID;
        AnimationBinder::Target target;
        if (AnimationBinder::Get().BindCurve(id, *root, target))
            writer.WriteFloat(target.curve, record.curve.EvaluateClamp(u));
    }
}
