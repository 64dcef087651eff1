/*
 * Holds a clip's rotation, position, scale and float curves and its events, and loads, saves and
 * edits them. SetCurve and AddEvent report a change through ClipWasModified, which drops the
 * cached time range and calls the installed hook with the clip's users. Loading writes the fields
 * directly, so AwakeAfterLoad makes the same call afterwards. GetRange then recomputes the range
 * on the next request.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/MathConstants.h"

IMPLEMENT_CLASS(AnimationClip)
IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

namespace
{
    AnimationClip::ModifiedHook* s_ModifiedHook = nullptr;
} // namespace

// The cached range starts as 0 to 0, which GetRange takes for a finished result; it is first
// computed after a call of ClipWasModified.
AnimationClip::AnimationClip(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_SampleRate(60.0F), m_Compressed(false), m_WrapMode(0), m_CachedStart(0.0F),
      m_CachedStop(0.0F), m_Bounds(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 0.0F))
{
}

AnimationClip::~AnimationClip()
{
    // A null clip tells the hook that there is no clip any more, so a hook has to accept null. It
    // must run before m_Users is cleared, because it is given that list.
    if (s_ModifiedHook != nullptr)
        s_ModifiedHook(nullptr, m_Users);
    m_Users.clear();
}

void AnimationClip::InitializeClass()
{
    // Data that names the field m_UseCompression still loads into m_Compressed.
    RegisterFieldNameConversion("AnimationClip", "m_UseCompression", "m_Compressed");
}

void AnimationClip::SetAnimationClipModifiedHook(ModifiedHook* hook) { s_ModifiedHook = hook; }

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Comes before the curves, because its value decides which of the two rotation fields carries
    // the data.
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Align();
    // A compressed clip's rotation curves exist in the file only in their packed form.
    std::vector<CompressedAnimationCurve> compressed;
    // Stands in for m_RotationCurves in a compressed clip, so the field is written empty and
    // nothing read into it is kept.
    QuaternionCurves ignoredRotations;
    if constexpr (TransferFunction::IsWriting())
        if (m_Compressed)
            CompressRotationCurves(compressed);
    transfer.Transfer(m_Compressed ? ignoredRotations : m_RotationCurves, "m_RotationCurves", kMetaHidden);
    transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
        if (m_Compressed)
            DecompressRotationCurves(compressed);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHidden);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHidden);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHidden);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_Events, "m_Events", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        // A zero, negative, infinite or NaN rate falls back to 60, the constructor's value;
        // CropToFrames hands the rate to the curves along with frame numbers.
        if (!std::isfinite(m_SampleRate) || m_SampleRate <= 0.0F)
            m_SampleRate = 60.0F;
        // One bad time discards the whole list, since AddEvent's binary search and GetRange need
        // times that can be ordered, which a NaN cannot. The break is required, as clear()
        // invalidates the loop's iterators.
        for (const AnimationEvent& event : m_Events)
            if (!std::isfinite(event.time))
            {
                ReportNonFiniteCurve();
                m_Events.clear();
                break;
            }
    }
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        compressed[i].CompressQuatCurve(m_RotationCurves[i]);
        // Warns once per clip however many curves are affected, and compresses them all the same.
        // Only the first key is tested, and times down to -0.00001 pass without a warning.
        if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001F)
        {
            warned = true;
            WarningStringAt(FormatString("Animation Clip %s contains negative time keys. This may cause your animation "
                                         "to look wrong, as negative time keys are not supported in compressed "
                                         "animation clips!",
                                         GetName().c_str()),
                            __FILE__, __LINE__, GetInstanceID());
        }
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    m_RotationCurves.clear();
    m_RotationCurves.resize(compressed.size());
    // A damaged curve is reported but its record stays, so record i still belongs to compressed
    // curve i.
    for (size_t i = 0; i < compressed.size(); ++i)
        if (!compressed[i].DecompressQuatCurve(m_RotationCurves[i]))
            ErrorStringAt(FormatString("Animation Clip %s has a damaged compressed rotation curve at '%s'; it is left "
                                       "empty.",
                                       GetName().c_str(), compressed[i].path.c_str()),
                          __FILE__, __LINE__, GetInstanceID());
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    ClipWasModified();
}

void AnimationClip::ClipWasModified()
{
    // An inverted infinite range is the marker for not computed, which GetRange tests. It is set
    // before the hook runs, so a hook that calls GetRange gets the new range.
    m_CachedStart = kInfinity;
    m_CachedStop = -kInfinity;
    if (s_ModifiedHook != nullptr)
        s_ModifiedHook(this, m_Users);
}

namespace
{
    template<class Records>
    void GrowRange(const Records& records, float& start, float& stop)
    {
        for (const auto& record : records)
        {
            float s, e;
            record.curve.GetRange(s, e);
            start = std::min(start, s);
            stop = std::max(stop, e);
        }
    }
} // namespace

void AnimationClip::GetRange(float& start, float& stop)
{
    if (m_CachedStart != kInfinity || m_CachedStop != -kInfinity)
    {
        start = m_CachedStart;
        stop = m_CachedStop;
        return;
    }
    start = kInfinity;
    stop = -kInfinity;
    GrowRange(m_RotationCurves, start, stop);
    GrowRange(m_PositionCurves, start, stop);
    GrowRange(m_ScaleCurves, start, stop);
    GrowRange(m_FloatCurves, start, stop);
    // Only the first and last event are looked at, so m_Events must be sorted by time. Curves
    // spanning 0 to 2 and a last event at 2.5 give 0 to 2.5.
    if (!m_Events.empty())
    {
        start = std::min(start, m_Events.front().time);
        stop = std::max(stop, m_Events.back().time);
    }
    // When nothing supplied a time the range becomes 0 to 1. Storing the infinities would leave
    // the cache looking uncomputed and hand callers such as SampleAnimation an endless range.
    if (start == kInfinity && stop == -kInfinity)
    {
        start = 0.0F;
        stop = 1.0F;
    }
    m_CachedStart = start;
    m_CachedStop = stop;
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // A new event goes ahead of those with the same time: adding 2 to the times 1, 2, 2 inserts at
    // index 1.
    const auto at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                     [](const AnimationEvent& e, float time) { return e.time < time; });
    const auto inserted = m_Events.insert(at, event);
    inserted->stateSender = nullptr;
    ClipWasModified();
}

namespace
{
    bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

    // Both spellings are accepted. SetCurve matches them as prefixes, while removal in
    // SetTransformCurve needs an exact match.
    const char* const kRotationNames[2] = { "m_LocalRotation", "localRotation" };
    const char* const kPositionNames[2] = { "m_LocalPosition", "localPosition" };
    const char* const kScaleNames[2] = { "m_LocalScale", "localScale" };

    void LogCurveError(const std::string& message) { ErrorStringAt(message, __FILE__, __LINE__); }
} // namespace

// A record stores all components of a path together, so one float curve is merged into its
// component, while removal takes the whole record. property must not be empty, since its last
// letter is read; SetCurve sees to that.
template<class Record>
void AnimationClip::SetTransformCurve(std::vector<Record, STLAllocator<Record, kMemAnimation>>& records,
                                      const std::string& path, const std::string& property, const char* const names[2],
                                      int components, const char* removeMessage, const AnimationCurve<float>* curve)
{
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.path == path; });
    if (curve == nullptr)
    {
        if (property != names[0] && property != names[1])
        {
            LogCurveError(FormatString(removeMessage, property.c_str()));
            return;
        }
        if (found != records.end())
        {
            records.erase(found);
            ClipWasModified();
        }
        return;
    }
    if (found == records.end())
    {
        records.emplace_back();
        records.back().path = path;
        // emplace_back may move the records, so the iterator is taken anew.
        found = records.end() - 1;
    }
    // The last character picks the component: m_LocalPosition.y gives index 1. The search covers
    // only as many letters as there are components, so w is valid for rotations but refused for
    // positions and scales.
    static const char kComponentLetters[] = "xyzw";
    const char last = property.back();
    const char* letter = std::find(kComponentLetters, kComponentLetters + components, last);
    if (letter == kComponentLetters + components)
        LogCurveError("Can't assign curve because " + property + " is not a valid Transform property.");
    else
        found->curve.CombineCurveComponent(*curve, int(letter - kComponentLetters));
    ClipWasModified();
}

void AnimationClip::SetCurve(const std::string& path, int classID, ScriptReference script, const std::string& property,
                             const AnimationCurve<float>* curve)
{
    if (classID == -1)
    {
        LogCurveError("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    // Transform properties that match none of these prefixes go on to the float curves below.
    if (classID == kTransformClassID && !property.empty())
    {
        if (StartsWith(property, kRotationNames[0]) || StartsWith(property, kRotationNames[1]))
            return SetTransformCurve(m_RotationCurves, path, property, kRotationNames, 4,
                                     "Can't remove individual animation rotation curve %s you must remove the entire "
                                     "animation curve with m_LocalRotation.",
                                     curve);
        if (StartsWith(property, kPositionNames[0]) || StartsWith(property, kPositionNames[1]))
            return SetTransformCurve(m_PositionCurves, path, property, kPositionNames, 3,
                                     "Can't remove individual position animation curve %s you must remove the entire "
                                     "animation curve with m_LocalPosition.",
                                     curve);
        if (StartsWith(property, kScaleNames[0]) || StartsWith(property, kScaleNames[1]))
            return SetTransformCurve(m_ScaleCurves, path, property, kScaleNames, 3,
                                     "Can't remove individual scale animation curve %s you must remove the entire "
                                     "animation curve with m_LocalScale.",
                                     curve);
    }
    const auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& c) {
        return c.classID == classID && c.path == path && c.attribute == property && c.script == script;
    });
    if (curve == nullptr)
    {
        if (found != m_FloatCurves.end())
        {
            m_FloatCurves.erase(found);
            ClipWasModified();
        }
        return;
    }
    FloatCurve* record = found != m_FloatCurves.end() ? &*found : nullptr;
    if (record == nullptr)
    {
        record = &m_FloatCurves.emplace_back();
        record->path = path;
        record->attribute = property;
        record->classID = classID;
        record->script = script;
    }
    // An existing record has its whole curve replaced, unlike transform curves, which are merged
    // by component.
    record->curve = *curve;
    ClipWasModified();
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    ClipWasModified();
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        record.curve.EnsureQuaternionContinuity();
    ClipWasModified();
}

namespace
{
    template<class Records, class AfterLoop>
    void CropRecords(Records& records, int begin, int end, float rate, bool addLoopFrame, AfterLoop afterLoop)
    {
        for (auto it = records.begin(); it != records.end();)
        {
            // A curve for which CropToFrames returns false loses its record. erase returns the
            // next element, so advancing as well would skip a record.
            if (!it->curve.CropToFrames(begin, end, rate))
            {
                it = records.erase(it);
                continue;
            }
            it->curve.SetPostInfinity(kWrapOnce);
            it->curve.SetPreInfinity(kWrapOnce);
            if (addLoopFrame)
            {
                // Both end frames count: cropping to 10 through 20 passes 11. afterLoop has to
                // follow, because for rotations it adjusts the last key of the closed curve.
                it->curve.CloseLoop(end - begin + 1, rate);
                afterLoop(it->curve);
            }
            ++it;
        }
    }
} // namespace

void AnimationClip::CropToFrames(int firstFrame, int lastFrame, bool addLoopFrame)
{
    // The frames may come in either order; 20 and 10 crop the same span as 10 and 20.
    const int begin = std::min(firstFrame, lastFrame);
    const int end = std::max(firstFrame, lastFrame);
    const auto nothing = [](auto&) {};
    // Only rotations need a step after closing: a quaternion and its negative are the same
    // rotation, but interpolating between opposite signs takes the long way round.
    CropRecords(m_RotationCurves, begin, end, m_SampleRate, addLoopFrame,
                [](AnimationCurveQuat& curve) { curve.FixLastKeySign(); });
    CropRecords(m_PositionCurves, begin, end, m_SampleRate, addLoopFrame, nothing);
    CropRecords(m_ScaleCurves, begin, end, m_SampleRate, addLoopFrame, nothing);
    CropRecords(m_FloatCurves, begin, end, m_SampleRate, addLoopFrame, nothing);
}
