/*
 * Turns a stretch of the emission cycle into a whole number of particles. The rate part runs
 * through the caller's accumulator, so fractions carry over between calls. Bursts are matched
 * directly against the interval.
 */
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include <algorithm>
#include <cmath>

// The range is half-open, so a burst on the boundary of two adjoining steps fires once, in the
// later step.
int EmissionModule::BurstsIn(float a, float b) const
{
    int total = 0;
    for (int i = 0; i < m_BurstCount; ++i)
        if (a <= burstTimes[i] && burstTimes[i] < b)
            total += burstCounts[i];
    return total;
}

int EmissionModule::CalculateCount(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity, float t0,
                                   float t1, float dt, float d, int& rateCount) const
{
    auto rateAt = [this](float x) { return std::max(rate.Evaluate(x, 1.0F), 0.0F); };
    const float a0 = std::max(t0, 0.0F), a1 = std::max(t1, 0.0F);
    // With d = 5 and a steady rate of 10, a step from 4.9 to 0.1 wraps and gives 10 * 0.1 + 10 *
    // 0.1 = 2.
    const bool wraps = a0 > a1;
    float c;
    if (m_Type == 1)
        c = rateAt(t1 / d) * dt * Magnitude(emitterVelocity);
    else if (wraps)
        c = rateAt(a1 / d) * a1 + rateAt(1.0F) * (d - a0);
    else
        c = rateAt(a1 / d) * (a1 - a0);
    accumulator.spacing = c >= 0.0001F ? 1.0F / c : 1.0F;
    accumulator.fraction += c;
    // A count beyond any storage is cut here, so a huge rate cannot overflow the integer part; a
    // rate that is not a number (an infinite emitter speed times a zero rate) emits nothing.
    const float whole = accumulator.fraction >= 1.0e6F ? 1.0e6F
                        : accumulator.fraction >= 0.0F ? std::floor(accumulator.fraction)
                                                       : 0.0F;
    rateCount = int(whole);
    // A sum of 2.3 emits 2 and keeps 0.3. An infinite or NaN sum restarts at 0, since it would
    // otherwise persist into later calls.
    accumulator.fraction =
        std::isfinite(accumulator.fraction) ? accumulator.fraction - std::floor(accumulator.fraction) : 0.0F;
    if (m_Type == 1)
        return rateCount;
    // The margin past d lets a burst timed exactly at the cycle's end fire.
    if (wraps)
        return rateCount + BurstsIn(0.0F, a1) + BurstsIn(a0, d + 0.0001F);
    return rateCount + BurstsIn(a0, a1);
}

void EmissionModule::CheckConsistency()
{
    rate.SetScalar(std::max(rate.GetScalar(), 0.0F));
    // Clamped before the loop, which would otherwise run past burstTimes.
    m_BurstCount = std::min<uint8_t>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < m_BurstCount; ++i)
        burstTimes[i] = std::max(burstTimes[i], 0.0F);
}
