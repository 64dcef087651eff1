/*
 * Samples and edits keyframe curves of floats, vectors and quaternions with one template that
 * works component by component. Keys stay sorted by time, which the binary searches rely on.
 * Evaluate and EvaluateClamp turn the segment around a time into cubic coefficients and keep them
 * in a cache, so that later calls within the same span skip the search. Any change to the keys
 * therefore has to invalidate the caches, or samples would still come from the old keys.
 */
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/MathConstants.h"

namespace
{
    // Lower limit for a segment's length in FillSegmentCache, which divides by its third power.
    constexpr float kMinSegmentLength = 0.0001F;
    // Times closer than this count as the same key when CombineCurveComponent merges curves.
    constexpr float kSameTime = 0.000002F;

    // Gives a flat slope when the two times nearly coincide, instead of a huge or infinite one.
    float SafeSlope(float dv, float dt) { return std::fabs(dt) > 0.00001F ? dv / dt : 0.0F; }
    // Rounds halves upward, so 2.5 gives 3 and -2.5 gives -2. A product such as 14.9999 from time
    // times rate still lands on frame 15.
    int RoundFrame(float v) { return int(std::floor(v + 0.5F)); }

    // The slope through component i of a key from its two neighbours, leaning toward the segment
    // before it as weight goes from 0 to 1.
    template<class V, class Key>
    float SmoothSlope(const Key& prev, const Key& key, const Key& next, int i, float weight)
    {
        // With slopes of 2 before the key and 4 after it, weight 0 gives their mean, 3, and weight
        // 1 gives 2.
        return SafeSlope(V::At(key.value, i) - V::At(prev.value, i), key.time - prev.time) * (1.0F + weight) / 2.0F +
               SafeSlope(V::At(next.value, i) - V::At(key.value, i), next.time - key.time) * (1.0F - weight) / 2.0F;
    }
} // namespace

// Rounding down keeps the result in range for negative times too: t = -0.5 with length 2 gives
// 1.5. The length must not be zero.
float Repeat(float t, float length) { return t - length * std::floor(t / length); }
double Repeat(double t, double length) { return t - length * std::floor(t / length); }
// Folds a period of twice the length into a rise and a fall: with length 2, t = 3 gives 2 - |3 -
// 2| = 1.
float PingPong(float t, float length) { return length - std::fabs(Repeat(t, 2.0F * length) - length); }
double PingPong(double t, double length) { return length - std::fabs(Repeat(t, 2.0 * length) - length); }

// s runs from 0 at p0 to 1 at p1. The tangents m0 and m1 are per unit of s, so callers multiply a
// key's slope by the segment length first.
float HermiteInterpolate(float s, float p0, float m0, float m1, float p1)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    return p0 * (2.0F * s3 - 3.0F * s2 + 1.0F) + m0 * (s3 - 2.0F * s2 + s) + m1 * (s3 - s2) +
           p1 * (3.0F * s2 - 2.0F * s3);
}

// The derivative is taken by s; dividing it by the segment length gives a slope per unit of time.
float HermiteDerivative(float s, float p0, float m0, float m1, float p1)
{
    const float s2 = s * s;
    return p0 * (6.0F * s2 - 6.0F * s) + m0 * (3.0F * s2 - 4.0F * s + 1.0F) + m1 * (3.0F * s2 - 2.0F * s) +
           p1 * (6.0F * s - 6.0F * s2);
}

int CurveWrapFromManaged(int managed)
{
    if (managed == kWrapRepeat)
        return kCurveRepeat;
    if (managed == kWrapPingPong)
        return kCurvePingPong;
    // Any other mode clamps. On the way back CurveWrapToManaged reports clamping as
    // kWrapClampForever, so a round trip need not return the mode that went in.
    return kCurveClamp;
}

int CurveWrapToManaged(int stored)
{
    if (stored == kCurveRepeat)
        return kWrapRepeat;
    if (stored == kCurvePingPong)
        return kWrapPingPong;
    return kWrapClampForever;
}

void ReportNonFiniteCurve()
{
    ErrorStringAt("AnimationCurve has a key whose time or value is not a finite number; the curve is left empty.",
                  __FILE__, __LINE__);
}

// An infinite slope on either side of a segment marks a step: the left value holds until the right
// key.
template<class T>
bool AnimationCurve<T>::IsStepped(const Key& left, const Key& right, int component)
{
    if constexpr (V::kCount == 4)
    {
        // A quaternion steps as a whole. Holding one component while the others interpolate would
        // blend parts of different rotations.
        for (int i = 0; i < 4; ++i)
            if (V::At(left.outSlope, i) == kInfinity || V::At(right.inSlope, i) == kInfinity)
                return true;
        return false;
    }
    else
        return V::At(left.outSlope, component) == kInfinity || V::At(right.inSlope, component) == kInfinity;
}

// Infinite slopes pass because they mark steps; a slope that is not a number fails, as does any
// non-finite time or value.
template<class T>
bool AnimationCurve<T>::HasOnlyFiniteKeys() const
{
    for (const Key& key : m_Keys)
    {
        if (!std::isfinite(key.time))
            return false;
        for (int i = 0; i < V::kCount; ++i)
            if (!std::isfinite(V::At(key.value, i)) || std::isnan(V::At(key.inSlope, i)) ||
                std::isnan(V::At(key.outSlope, i)))
                return false;
    }
    return true;
}

// An empty curve returns an inverted range, so a caller that merges ranges by minimum and maximum
// is not affected by it.
template<class T>
void AnimationCurve<T>::GetRange(float& start, float& stop) const
{
    if (m_Keys.empty())
    {
        start = kInfinity;
        stop = -kInfinity;
        return;
    }
    start = m_Keys.front().time;
    stop = m_Keys.back().time;
}

// Playback usually moves a little at a time, so the segments around the cached one are tried
// before a binary search. The curve must have at least one key.
template<class T>
void AnimationCurve<T>::FindSampleSegment(const CurveCache<T>& cache, float t, int& left, int& right) const
{
    const int n = int(m_Keys.size());
    const int i = cache.index;
    if (i >= 0 && i < n)
    {
        if (m_Keys[i].time < t)
        {
            // Looks at the cached segment and the two after it.
            for (int j = i; j < i + 3; ++j)
                if (j + 1 < n && t < m_Keys[j + 1].time)
                {
                    left = j;
                    right = j + 1;
                    return;
                }
        }
        else
        {
            // Looks at the cached key and the two before it. At the last key, left and right are
            // both that key.
            for (int j = i; j > i - 3; --j)
                if (j >= 0 && t >= m_Keys[j].time)
                {
                    left = j;
                    right = std::min(j + 1, n - 1);
                    return;
                }
        }
    }
    // Finds the first key later than t. With keys at 0, 1 and 2, t = 1 gives segment 1 to 2, while
    // t = 2 gives the last key on both sides.
    const auto upper =
        std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float time, const Key& key) { return time < key.time; });
    const int k = int(upper - m_Keys.begin());
    left = std::max(k - 1, 0);
    right = std::min(k, n - 1);
}

// Stores the segment as a cubic in the time since its left key, highest power first. The offset
// moves the cached span from key time to the time the caller asked for.
template<class T>
void AnimationCurve<T>::FillSegmentCache(CurveCache<T>& cache, int left, int right, float offset) const
{
    const Key& l = m_Keys[left];
    const Key& r = m_Keys[right];
    cache.index = left;
    cache.time = l.time + offset;
    cache.timeEnd = r.time + offset;
    float dx = r.time - l.time;
    if (dx < kMinSegmentLength)
        dx = kMinSegmentLength;
    const float inverseSquare = 1.0F / (dx * dx);
    for (int i = 0; i < V::kCount; ++i)
    {
        const float m1 = V::At(l.outSlope, i);
        const float m2 = V::At(r.inSlope, i);
        const float delta = V::At(r.value, i) - V::At(l.value, i);
        // With length 2, values 0 to 4 and flat slopes, a is -1 and b is 3, so the cubic reaches
        // -8 + 12 = 4 at the right key.
        float a = (m1 * dx + m2 * dx - delta - delta) * inverseSquare / dx;
        float b = (3.0F * delta - 2.0F * m1 * dx - m2 * dx) * inverseSquare;
        float c = m1;
        // Leaves only the constant term, the left value; an infinite slope would otherwise spoil
        // the coefficients.
        if (IsStepped(l, r, i))
            a = b = c = 0.0F;
        V::At(cache.coeff[0], i) = a;
        V::At(cache.coeff[1], i) = b;
        V::At(cache.coeff[2], i) = c;
        V::At(cache.coeff[3], i) = V::At(l.value, i);
    }
}

namespace
{
    // Caches a constant over a span, which lets times beyond the ends use the same quick path as a
    // segment.
    template<class T>
    void HoldValue(CurveCache<T>& cache, float time, float timeEnd, const T& value)
    {
        cache.time = time;
        cache.timeEnd = timeEnd;
        cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveValue<T>::Zero();
        cache.coeff[3] = value;
    }
} // namespace

// Writes m_Cache although the method is const, so one curve must not be sampled from two threads
// at once.
template<class T>
T AnimationCurve<T>::Evaluate(float t) const
{
    // The span includes its start but not its end, so a time exactly on a key belongs to the
    // segment that begins there.
    if (m_Cache.time <= t && t < m_Cache.timeEnd)
        return m_Cache.Cubic(t);
    const int n = int(m_Keys.size());
    if (n < 2)
        return n == 0 ? V::Zero() : m_Keys[0].value;
    const float first = m_Keys.front().time;
    const float last = m_Keys.back().time;
    float lookup = t;
    float offset = 0.0F;
    // The last key's own time already counts as past the end: clamping returns the last value
    // there, while repeating starts over at the first key.
    if (t >= last || t < first)
    {
        const int mode = t >= last ? m_PostInfinity : m_PreInfinity;
        if (mode == kCurveClamp)
        {
            // After the end the hold is unlimited. Before the start it covers t - 1000 up to the
            // first key, and a still earlier time just fills the cache again.
            if (t >= last)
                HoldValue(m_Cache, last, kInfinity, m_Keys.back().value);
            else
                HoldValue(m_Cache, t - 1000.0F, first, m_Keys.front().value);
            return m_Cache.coeff[3];
        }
        // Ping-pong plays every other pass backwards, which a span cached in forward time cannot
        // represent.
        if (mode != kCurveRepeat)
            return EvaluateWithoutCache(t);
        // With keys at 0 and 2, t = 5 looks up 1 and has an offset of 4, so the segment is cached
        // as 4 to 6 and serves the rest of that pass.
        lookup = first + Repeat(t - first, last - first);
        offset = t - lookup;
    }
    int left, right;
    FindSampleSegment(m_Cache, lookup, left, right);
    FillSegmentCache(m_Cache, left, right, offset);
    return m_Cache.Cubic(t);
}

// Ignores the wrap modes and holds the end values. It has a cache of its own, so calls to Evaluate
// on the same curve neither disturb it nor hand it a wrapped span.
template<class T>
T AnimationCurve<T>::EvaluateClamp(float t) const
{
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd)
        return m_ClampCache.Cubic(t);
    if (m_Keys.empty())
        return V::Zero();
    const float first = m_Keys.front().time;
    const float last = m_Keys.back().time;
    if (t > last)
        HoldValue(m_ClampCache, last, kInfinity, m_Keys.back().value);
    else if (t < first)
        HoldValue(m_ClampCache, t - 1000.0F, first, m_Keys.front().value);
    else
    {
        // At exactly the last key both ends are that key, so the cached span is empty and is not
        // reused.
        int left, right;
        FindSampleSegment(m_ClampCache, t, left, right);
        FillSegmentCache(m_ClampCache, left, right, 0.0F);
    }
    return m_ClampCache.Cubic(t);
}

// Needs two keys, since it divides by the curve's length. A time on either end is returned
// unchanged. For keys from 1 to 3 in ping-pong mode, t = 4 becomes 1 + PingPong(3, 2) = 2.
template<class T>
float AnimationCurve<T>::WrapTime(float t) const
{
    const float first = m_Keys.front().time;
    const float last = m_Keys.back().time;
    if (t >= first && t <= last)
        return t;
    const int mode = t < first ? m_PreInfinity : m_PostInfinity;
    if (mode == kCurveClamp)
        return t < first ? first : last;
    if (mode == kCurvePingPong)
        return first + PingPong(t - first, last - first);
    return first + Repeat(t - first, last - first);
}

template<class T>
T AnimationCurve<T>::EvaluateWithoutCache(float t) const
{
    const int n = int(m_Keys.size());
    if (n < 2)
        return n == 0 ? V::Zero() : m_Keys[0].value;
    const float u = WrapTime(t);
    int left, right;
    // The cache serves only as a starting point for the search and is not changed.
    FindSampleSegment(m_Cache, u, left, right);
    const Key& l = m_Keys[left];
    const Key& r = m_Keys[right];
    const float dx = r.time - l.time;
    T result;
    for (int i = 0; i < V::kCount; ++i)
    {
        float s = 0.0F, m0 = 0.0F, m1 = 0.0F;
        // The length is zero when the search returns the last key for both sides; s then stays 0
        // and the result is that key's value.
        if (dx != 0.0F)
        {
            s = (u - l.time) / dx;
            m0 = dx * V::At(l.outSlope, i);
            m1 = dx * V::At(r.inSlope, i);
        }
        V::At(result, i) = IsStepped(l, r, i) ? V::At(l.value, i)
                                              : HermiteInterpolate(s, V::At(l.value, i), m0, m1, V::At(r.value, i));
    }
    return result;
}

// Inserts in time order and returns the index, or -1 with the keys unchanged if one already has
// exactly this time.
template<class T>
int AnimationCurve<T>::AddKey(const Key& key)
{
    InvalidateCache();
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key.time,
                                     [](const Key& k, float time) { return k.time < time; });
    if (at != m_Keys.end() && at->time == key.time)
        return -1;
    const int index = int(at - m_Keys.begin());
    m_Keys.insert(at, key);
    return index;
}

// The index is not checked, so it must name an existing key.
template<class T>
void AnimationCurve<T>::RemoveKey(int index)
{
    m_Keys.erase(m_Keys.begin() + index);
    InvalidateCache();
}

// Removes the key and inserts it again in time order, so the returned index may differ from the
// one passed in.
template<class T>
int AnimationCurve<T>::MoveKey(int index, const Key& key)
{
    const float oldTime = m_Keys[index].time;
    m_Keys.erase(m_Keys.begin() + index);
    Key moved = key;
    const int s = FindSegmentForTime(key.time);
    if (s >= 0)
    {
        const int n = int(m_Keys.size());
        auto near = [&](int i) { return i >= 0 && i < n && std::fabs(m_Keys[i].time - key.time) < 0.00001F; };
        // A new time that almost touches another key is refused and the old time kept, but the new
        // value and slopes still apply.
        if (near(s - 1) || near(s) || near(s + 1) || near(n - 1))
            moved.time = oldTime;
    }
    return AddKey(moved);
}

template<class T>
int AnimationCurve<T>::AddKeySmoothed(float time, const T& value)
{
    const int index = AddKey(Key(time, value));
    if (index < 0)
        return -1;
    // The neighbours' slopes depend on the new key, so they are recomputed too, which replaces any
    // slopes set on them before.
    if (index > 0)
        SmoothTangents(index - 1, 0.0F);
    SmoothTangents(index, 0.0F);
    if (index + 1 < int(m_Keys.size()))
        SmoothTangents(index + 1, 0.0F);
    return index;
}

// Gives a key the same slope on both sides. The first and last key have one neighbour each, so
// they take that segment's slope and the weight has no effect.
template<class T>
void AnimationCurve<T>::SmoothTangents(int index, float weight)
{
    const int n = int(m_Keys.size());
    if (n < 2)
        return;
    Key& key = m_Keys[index];
    for (int i = 0; i < V::kCount; ++i)
    {
        float slope;
        if (index == 0)
            slope = (V::At(m_Keys[1].value, i) - V::At(m_Keys[0].value, i)) / (m_Keys[1].time - m_Keys[0].time);
        else if (index == n - 1)
            slope = (V::At(key.value, i) - V::At(m_Keys[index - 1].value, i)) / (key.time - m_Keys[index - 1].time);
        else
            slope = SmoothSlope<V>(m_Keys[index - 1], key, m_Keys[index + 1], i, weight);
        V::At(key.inSlope, i) = slope;
        V::At(key.outSlope, i) = slope;
    }
    InvalidateCache();
}

template<class T>
void AnimationCurve<T>::SmoothLoopTangent(int index, float weight)
{
    const int n = int(m_Keys.size());
    if (n < 2)
        return;
    const Key& prev = m_Keys[index == 0 ? n - 2 : index - 1];
    const Key& next = m_Keys[index == n - 1 ? 1 : index + 1];
    Key& key = m_Keys[index];
    for (int i = 0; i < V::kCount; ++i)
    {
        const float slope = SmoothSlope<V>(prev, key, next, i, weight);
        V::At(key.inSlope, i) = slope;
        V::At(key.outSlope, i) = slope;
    }
    InvalidateCache();
}

template<class T>
void AnimationCurve<T>::CloseLoop(int frameCount, float sampleRate)
{
    if (m_Keys.size() < 2)
        return;
    // Adds a key with the first key's value at the loop's end: 30 frames at a rate of 30 put it at
    // time 1. AddKey leaves a key already at that time in place.
    Key loop(float(frameCount) / sampleRate, m_Keys[0].value);
    loop.inSlope = loop.outSlope = m_Keys[0].outSlope;
    AddKey(loop);
    SmoothLoopTangent(0, 0.0F);
    SmoothLoopTangent(int(m_Keys.size()) - 1, 0.0F);
}

// Returns -1 at or outside either end. A time exactly on an inner key gives the segment that ends
// there: with keys at 0, 1 and 2, t = 1 returns 0, where FindSampleSegment would choose 1.
template<class T>
int AnimationCurve<T>::FindSegmentForTime(float t) const
{
    const int n = int(m_Keys.size());
    if (n == 0 || t <= m_Keys.front().time || t >= m_Keys.back().time)
        return -1;
    const auto at =
        std::lower_bound(m_Keys.begin(), m_Keys.end(), t, [](const Key& k, float time) { return k.time < time; });
    return std::clamp(int(at - m_Keys.begin()) - 1, 0, n - 2);
}

template<class T>
int AnimationCurve<T>::FindKeyAtOrAroundFrame(int frame, float sampleRate, bool after) const
{
    const int n = int(m_Keys.size());
    // Compares rounded frames instead of times, so a key a hair off its frame still counts as on
    // it.
    auto fits = [&](int i) {
        const int f = RoundFrame(m_Keys[i].time * sampleRate);
        return after ? f >= frame : f <= frame;
    };
    const float t = float(frame) / sampleRate;
    const int k = int(
        std::lower_bound(m_Keys.begin(), m_Keys.end(), t, [](const Key& key, float time) { return key.time < time; }) -
        m_Keys.begin());
    if (k == n)
        return n > 0 && fits(n - 1) ? n - 1 : -1;
    if (fits(k))
        return k;
    // The key at or after t lies past the frame, so the one before gets its turn. At rate 30 with
    // keys at 0, 0.4 and 1, the last key at or before frame 15 is key 1, on frame 12.
    const int before = std::max(k - 1, 0);
    return fits(before) ? before : -1;
}

template<class T>
int AnimationCurve<T>::FindFirstKeyAtOrAfterFrame(int frame, float sampleRate) const
{
    return FindKeyAtOrAroundFrame(frame, sampleRate, true);
}

template<class T>
int AnimationCurve<T>::FindLastKeyAtOrBeforeFrame(int frame, float sampleRate) const
{
    return FindKeyAtOrAroundFrame(frame, sampleRate, false);
}

// Builds a key that lies on the existing cubic, with the curve's own slope there, so that
// splitting a segment keeps its shape. A time clearly outside the segment takes the value of the
// nearer end instead.
template<class T>
typename AnimationCurve<T>::Key AnimationCurve<T>::KeyOnSegment(const Key& l, const Key& r, float t) const
{
    const float dx = r.time - l.time;
    const float s = (t - l.time) / dx;
    if (s < -0.00001F || s > 1.00001F)
    {
        Key copy(t, s < 0.0F ? l.value : r.value);
        return copy;
    }
    Key key;
    key.time = t;
    bool anyStepped = false;
    for (int i = 0; i < V::kCount; ++i)
    {
        const float m0 = dx * V::At(l.outSlope, i);
        const float m1 = dx * V::At(r.inSlope, i);
        // Dividing by dx turns the derivative by s into a slope per unit of time; for a segment
        // too short to divide by, a fixed steep slope is used.
        float slope =
            dx > 1.7453293e-7F ? HermiteDerivative(s, V::At(l.value, i), m0, m1, V::At(r.value, i)) / dx : 5729578.0F;
        float value = HermiteInterpolate(s, V::At(l.value, i), m0, m1, V::At(r.value, i));
        // Keeps the infinite slope on the new key, so both halves of a split step remain steps.
        if (V::At(l.outSlope, i) == kInfinity || V::At(r.inSlope, i) == kInfinity)
        {
            slope = kInfinity;
            value = V::At(l.value, i);
            anyStepped = true;
        }
        V::At(key.value, i) = value;
        V::At(key.inSlope, i) = slope;
        V::At(key.outSlope, i) = slope;
    }
    // One stepped component holds the whole quaternion, so all four values come from the left key.
    if (V::kCount == 4 && anyStepped)
        key.value = l.value;
    return key;
}

template<class T>
typename AnimationCurve<T>::Key AnimationCurve<T>::InterpolateKeyAt(float t) const
{
    const int s = FindSegmentForTime(t);
    if (s < 0)
    {
        // At or beyond an end the curve holds that end's value.
        const bool before = m_Keys.empty() || t <= m_Keys.front().time;
        Key key(t, m_Keys.empty() ? V::Zero() : (before ? m_Keys.front().value : m_Keys.back().value));
        return key;
    }
    return KeyOnSegment(m_Keys[s], m_Keys[s + 1], t);
}

// Cuts the curve to a frame range and moves it so that beginFrame becomes time 0. It returns false
// with all keys removed when there were fewer than two, or when nothing of the range overlaps the
// curve.
template<class T>
bool AnimationCurve<T>::CropToFrames(int beginFrame, int endFrame, float sampleRate)
{
    InvalidateCache();
    if (m_Keys.size() < 2)
    {
        m_Keys.clear();
        return false;
    }
    const int f0 = RoundFrame(m_Keys.front().time * sampleRate);
    const int f1 = RoundFrame(m_Keys.back().time * sampleRate);
    // Limits the range to the frames the curve covers. For a curve on frames 0 to 60, a crop of 30
    // to 90 becomes 30 to 60, and one of 70 to 90 becomes 60 to 60, which counts as empty.
    const int b = beginFrame < f0 ? f0 : std::min(beginFrame, f1);
    const int e = endFrame < f0 ? f0 : std::min(endFrame, f1);
    if (b == e)
    {
        m_Keys.clear();
        return false;
    }
    const int m = FindFirstKeyAtOrAfterFrame(b, sampleRate);
    const int o = FindLastKeyAtOrBeforeFrame(e, sampleRate);
    Keys cropped;
    cropped.reserve(size_t(std::max(o - m, 0) + 3));
    if (m >= 0)
        cropped.push_back(RoundFrame(m_Keys[m].time * sampleRate) != b && m > 0
                              ? InterpolateKeyAt(float(b) / sampleRate)
                              : m_Keys[m]);
    if (m >= 0 && o >= 0)
        for (int i = m + 1; i < o; ++i)
            cropped.push_back(m_Keys[i]);
    if (o >= 0)
        cropped.push_back(RoundFrame(m_Keys[o].time * sampleRate) != e ? InterpolateKeyAt(float(e) / sampleRate)
                                                                       : m_Keys[o]);
    // Uses the requested first frame, not the limited one, so a curve that starts late keeps its
    // delay: starting on frame 10 and cropped from 5, it then starts on frame 5.
    const float shift = float(beginFrame) / sampleRate;
    for (Key& key : cropped)
        key.time -= shift;
    m_Keys.swap(cropped);
    return true;
}

// Slopes are value per time, so they shrink as time stretches: factor 2 turns a slope of 3 into
// 1.5, and infinite slopes stay infinite. The factor must be positive, or keys would coincide or
// end up in reverse order.
template<class T>
void AnimationCurve<T>::ScaleTime(float factor)
{
    for (Key& key : m_Keys)
    {
        key.time *= factor;
        for (int i = 0; i < V::kCount; ++i)
        {
            V::At(key.inSlope, i) /= factor;
            V::At(key.outSlope, i) /= factor;
        }
    }
    InvalidateCache();
}

// Made for lookups with rising times: it tries three segments onward from the hint, or backward
// near the end, before a binary search, and then moves the hint. It needs at least two keys.
template<class T>
int AnimationCurve<T>::HintedSegment(int& hint, float t) const
{
    const int n = int(m_Keys.size());
    int found = -1;
    if (hint + 3 < n)
    {
        for (int j = hint; j < hint + 3 && found < 0; ++j)
            if (m_Keys[j].time <= t && t < m_Keys[j + 1].time)
                found = j;
    }
    else if (hint >= 3)
    {
        for (int j = hint; j > hint - 3 && found < 0; --j)
            if (j + 1 < n && m_Keys[j].time <= t && t < m_Keys[j + 1].time)
                found = j;
    }
    if (found < 0)
        found = int(std::lower_bound(m_Keys.begin(), m_Keys.end(), t,
                                     [](const Key& key, float time) { return key.time < time; }) -
                    m_Keys.begin()) -
                1;
    // Times outside the curve end up on the first or last segment.
    hint = std::clamp(found, 0, n - 2);
    return hint;
}

// Merges a float curve into one component in two passes. The first adds a key at each source time
// that has none, and the second writes the component into every key. Both curves thus share one
// set of times.
template<class T>
void AnimationCurve<T>::CombineCurveComponent(const AnimationCurve<float>& source, int component)
{
    if constexpr (V::kCount > 1)
    {
        // The wrap modes come from the curve of component 0; those of the other components are not
        // used.
        if (component == 0)
        {
            m_PreInfinity = source.m_PreInfinity;
            m_PostInfinity = source.m_PostInfinity;
        }
        const auto& sourceKeys = source.m_Keys;
        // The first curve merged supplies the keys directly; the other components remain zero
        // until their own curves arrive.
        if (m_Keys.empty())
        {
            for (const Keyframe<float>& s : sourceKeys)
            {
                Key key(s.time, V::Zero());
                V::At(key.value, component) = s.value;
                V::At(key.inSlope, component) = s.inSlope;
                V::At(key.outSlope, component) = s.outSlope;
                m_Keys.push_back(key);
            }
            InvalidateCache();
            return;
        }
        int hint = 0;
        for (const Keyframe<float>& s : sourceKeys)
        {
            // A single key has no segment to interpolate on, so it is copied to the source time,
            // and AddKey ignores the copy if the time is the same.
            if (m_Keys.size() == 1)
            {
                Key moved = m_Keys[0];
                moved.time = s.time;
                AddKey(moved);
                continue;
            }
            // Looked up even when the key turns out to be present, so that the hint keeps pace
            // with the source times.
            const int seg = HintedSegment(hint, s.time);
            const bool present = std::any_of(m_Keys.begin(), m_Keys.end(),
                                             [&](const Key& key) { return std::fabs(key.time - s.time) < kSameTime; });
            // The new key is taken from the current shape, so components merged earlier keep their
            // course.
            if (!present)
                AddKey(KeyOnSegment(m_Keys[seg], m_Keys[seg + 1], s.time));
        }
        for (Key& key : m_Keys)
        {
            Keyframe<float> from(key.time, 0.0F);
            if (sourceKeys.size() >= 2)
            {
                // A source key at this time is copied whole, which preserves different slopes on
                // its two sides.
                const auto exact = std::find_if(sourceKeys.begin(), sourceKeys.end(), [&](const Keyframe<float>& s) {
                    return std::fabs(s.time - key.time) < kSameTime;
                });
                if (exact != sourceKeys.end())
                    from = *exact;
                else
                {
                    int seg = source.FindSegmentForTime(key.time);
                    // Beyond the source's ends the nearest segment is passed on, and KeyOnSegment
                    // answers with that end's value.
                    if (seg < 0)
                        seg = key.time <= sourceKeys.front().time ? 0 : int(sourceKeys.size()) - 2;
                    from = source.KeyOnSegment(sourceKeys[seg], sourceKeys[seg + 1], key.time);
                }
            }
            else if (sourceKeys.size() == 1)
                from.value = sourceKeys[0].value;
            V::At(key.value, component) = from.value;
            V::At(key.inSlope, component) = from.inSlope;
            V::At(key.outSlope, component) = from.outSlope;
        }
    }
    InvalidateCache();
}

// A quaternion and its negative are the same rotation, but interpolating between opposite signs
// takes the long way round. Each key whose dot product with its predecessor is negative is
// therefore negated.
template<class T>
void AnimationCurve<T>::EnsureQuaternionContinuity()
{
    if constexpr (V::kCount == 4)
    {
        const int n = int(m_Keys.size());
        if (n < 2)
            return;
        // The first key is compared with the last one as it stood before the pass.
        T previous = m_Keys[n - 1].value;
        for (Key& key : m_Keys)
        {
            if (Dot(key.value, previous) < 0.0F)
                key.value = -key.value;
            previous = key.value;
        }
        // Slopes computed from the old signs no longer fit, so all are rebuilt; this also
        // invalidates the caches.
        for (int i = 0; i < n; ++i)
            SmoothTangents(i, 0.0F);
    }
}

template<class T>
void AnimationCurve<T>::FixLastKeySign()
{
    if constexpr (V::kCount == 4)
    {
        const int n = int(m_Keys.size());
        if (n < 2)
            return;
        // Brings only the last key to the sign of the one before it; the rotation it stands for
        // does not change.
        if (Dot(m_Keys[n - 1].value, m_Keys[n - 2].value) < 0.0F)
            m_Keys[n - 1].value = -m_Keys[n - 1].value;
        SmoothLoopTangent(n - 1, 0.0F);
    }
}

// The template bodies live in this source file, so each value type in use needs an instantiation
// here; another type would compile elsewhere but fail to link.
template class AnimationCurve<float>;
template class AnimationCurve<Vector3f>;
template class AnimationCurve<Quaternionf>;
