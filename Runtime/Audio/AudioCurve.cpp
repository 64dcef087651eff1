/*
 * Keeps curve keys sorted by time, with no two at the same time, and reads values between them.
 * AddKey holds that order, and Evaluate relies on it for its binary search and for dividing by the
 * gap between neighbours.
 */
#include "Runtime/Audio/AudioCurve.h"

int AudioCurve::AddKey(const AudioCurveKey& key)
{
    auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key.time,
                               [](const AudioCurveKey& k, float t) { return k.time < t; });
    // A key already at this time stays as it is, and the caller gets -1.
    if (at != m_Keys.end() && at->time == key.time)
        return -1;
    return int(m_Keys.insert(at, key) - m_Keys.begin());
}

void AudioCurve::GetRange(float& first, float& last) const
{
    first = m_Keys.empty() ? 0.0F : m_Keys.front().time;
    last = m_Keys.empty() ? 0.0F : m_Keys.back().time;
}

float AudioCurve::Evaluate(float time) const
{
    if (m_Keys.empty())
        return 0.0F;
    if (time <= m_Keys.front().time)
        return m_Keys.front().value;
    if (time >= m_Keys.back().time)
        return m_Keys.back().value;
    // The returns above deal with both ends, so a key exists on each side. Halfway from (0, 0) to
    // (1, 1) with flat slopes, t is 0.5 and so is the result.
    auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                  [](float t, const AudioCurveKey& k) { return t < k.time; });
    const AudioCurveKey& a = *(right - 1);
    const AudioCurveKey& b = *right;
    float dt = b.time - a.time;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * dt * a.outSlope + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * dt * b.inSlope;
}

float AudioCurve::EvaluateClamped(float time) const
{
    float first, last;
    GetRange(first, last);
    return Evaluate(std::clamp(time, first, last));
}
