#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Float view of a curve value, so one template serves floats, vectors and quaternions.
template<class T>
struct CurveValue;
template<>
struct CurveValue<float>
{
    static constexpr int kCount = 1;
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
    static float Zero() { return 0.0F; }
};
template<>
struct CurveValue<Vector3f>
{
    static constexpr int kCount = 3;
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
    static Vector3f Zero() { return Vector3f(0.0F, 0.0F, 0.0F); }
};
template<>
struct CurveValue<Quaternionf>
{
    static constexpr int kCount = 4;
    static float& At(Quaternionf& v, int i) { return v.GetPtr()[i]; }
    static float At(const Quaternionf& v, int i) { return v.GetPtr()[i]; }
    static Quaternionf Zero() { return Quaternionf(0.0F, 0.0F, 0.0F, 0.0F); }
};

template<class T>
struct Keyframe
{
    float time = 0.0F;
    T value = CurveValue<T>::Zero();
    T inSlope = CurveValue<T>::Zero();
    T outSlope = CurveValue<T>::Zero();

    Keyframe() = default;
    Keyframe(float t, const T& v) : time(t), value(v) {}

    static const char* GetTypeString() { return "Keyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

// One cubic segment ready for evaluation: valid for time <= t < timeEnd, value at
// s = t - time is ((a s + b) s + c) s + d. The empty cache never hits.
template<class T>
struct CurveCache
{
    int index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = 0.0F;
    T coeff[4] = { CurveValue<T>::Zero(), CurveValue<T>::Zero(), CurveValue<T>::Zero(), CurveValue<T>::Zero() };

    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
    }
    T Cubic(float t) const
    {
        const float s = t - time;
        T v;
        for (int i = 0; i < CurveValue<T>::kCount; ++i)
            CurveValue<T>::At(v, i) = ((CurveValue<T>::At(coeff[0], i) * s + CurveValue<T>::At(coeff[1], i)) * s +
                                       CurveValue<T>::At(coeff[2], i)) *
                                          s +
                                      CurveValue<T>::At(coeff[3], i);
        return v;
    }
};

// Stored wrap modes of a curve's ends.
enum CurveWrapMode
{
    kCurvePingPong = 0,
    kCurveRepeat = 1,
    kCurveClamp = 2,
};

// Script-facing wrap codes (VarurIzorov.WrapMode); the state's codes are these too.
enum AnimationWrapMode
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapRepeat = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

float Repeat(float t, float length);
double Repeat(double t, double length);
float PingPong(float t, float length);
double PingPong(double t, double length);
float HermiteInterpolate(float s, float p0, float m0, float m1, float p1);
float HermiteDerivative(float s, float p0, float m0, float m1, float p1);
int CurveWrapFromManaged(int managed);
int CurveWrapToManaged(int stored);
// Logs the refusal of a curve whose keys hold a non-finite time or value.
void ReportNonFiniteCurve();

// Time-sorted keyframes joined by cubic Hermite segments, with two evaluation caches (one for the
// wrapped Evaluate of float curves, one for EvaluateClamp) and pre- and post-infinity wrap modes.
// Keys are expected sorted; evaluation writes the caches, so one thread at a time.
template<class T>
class AnimationCurve
{
public:
    typedef Keyframe<T> Key;
    typedef std::vector<Key, STLAllocator<Key, kMemAnimation>> Keys;
    typedef CurveValue<T> V;

    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void InvalidateCache()
    {
        m_Cache.Invalidate();
        m_ClampCache.Invalidate();
    }
    T Evaluate(float t) const;
    T EvaluateClamp(float t) const;
    T EvaluateWithoutCache(float t) const;
    float WrapTime(float t) const;
    void FindSampleSegment(const CurveCache<T>& cache, float t, int& left, int& right) const;
    void FillSegmentCache(CurveCache<T>& cache, int left, int right, float offset) const;
    // (+infinity, -infinity) for an empty curve.
    void GetRange(float& start, float& stop) const;

    int GetKeyCount() const { return int(m_Keys.size()); }
    const Key& GetKey(int index) const { return m_Keys[size_t(index)]; }
    Keys& GetKeysInternal() { return m_Keys; }
    const Keys& GetKeys() const { return m_Keys; }
    // Replaces the keys as given; the caller sorts them.
    void Assign(const Key* begin, const Key* end)
    {
        m_Keys.assign(begin, end);
        InvalidateCache();
    }

    int AddKey(const Key& key);
    void RemoveKey(int index);
    int MoveKey(int index, const Key& key);
    int AddKeySmoothed(float time, const T& value);
    void SmoothTangents(int index, float weight);
    void SmoothLoopTangent(int index, float weight);
    void CloseLoop(int frameCount, float sampleRate);
    bool CropToFrames(int beginFrame, int endFrame, float sampleRate);
    void ScaleTime(float factor);
    int FindSegmentForTime(float t) const;
    int FindFirstKeyAtOrAfterFrame(int frame, float sampleRate) const;
    int FindLastKeyAtOrBeforeFrame(int frame, float sampleRate) const;
    Key KeyOnSegment(const Key& left, const Key& right, float t) const;
    Key InterpolateKeyAt(float t) const;
    // For vector and quaternion curves: writes a float curve into one component.
    void CombineCurveComponent(const AnimationCurve<float>& source, int component);
    void EnsureQuaternionContinuity();
    void FixLastKeySign();

    void SetPreInfinity(int managed)
    {
        m_PreInfinity = CurveWrapFromManaged(managed);
        InvalidateCache();
    }
    void SetPostInfinity(int managed)
    {
        m_PostInfinity = CurveWrapFromManaged(managed);
        InvalidateCache();
    }
    int GetPreInfinity() const { return CurveWrapToManaged(m_PreInfinity); }
    int GetPostInfinity() const { return CurveWrapToManaged(m_PostInfinity); }
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }

private:
    template<class U>
    friend class AnimationCurve;

    static bool IsStepped(const Key& left, const Key& right, int component);
    bool HasOnlyFiniteKeys() const;
    int FindKeyAtOrAroundFrame(int frame, float sampleRate, bool after) const;
    int HintedSegment(int& hint, float t) const;

    mutable CurveCache<T> m_Cache;
    mutable CurveCache<T> m_ClampCache;
    Keys m_Keys;
    int m_PreInfinity = kCurveClamp;
    int m_PostInfinity = kCurveClamp;
};

typedef AnimationCurve<float> AnimationCurveFloat;
typedef AnimationCurve<Vector3f> AnimationCurveVec3;
typedef AnimationCurve<Quaternionf> AnimationCurveQuat;

extern template class AnimationCurve<float>;
extern template class AnimationCurve<Vector3f>;
extern template class AnimationCurve<Quaternionf>;

template<class T>
template<class TransferFunction>
void AnimationCurve<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Keys, "m_Curve", kMetaHidden);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kMetaHidden);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        if (!HasOnlyFiniteKeys())
        {
            ReportNonFiniteCurve();
            m_Keys.clear();
        }
        InvalidateCache();
    }
}
