#pragma once
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

// How many particles an interval of the cycle makes: a rate per second (type 0) or per unit the
// emitter travels (type 1), plus up to four bursts at cycle times. The caller's accumulator keeps
// the fraction between calls.
struct EmissionModule : ParticleSystemModuleOf<EmissionModule, "EmissionModule", true>
{
    static constexpr int kMaxBursts = 4;

    int m_Type = 0;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = { 0, 0, 0, 0 };
    uint16_t burstCounts[kMaxBursts] = { 30, 30, 30, 30 };
    uint8_t m_BurstCount = 0;

    // The count over cycle times (t0, t1) of a cycle of length d; rateCount gets its rate part.
    int CalculateCount(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity, float t0, float t1, float dt,
                       float d, int& rateCount) const;
    void CheckConsistency();

    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        static const char* const kCounts[] = { "cnt0", "cnt1", "cnt2", "cnt3" };
        static const char* const kTimes[] = { "time0", "time1", "time2", "time3" };
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(rate, "rate");
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstCounts[i], kCounts[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTimes[i], kTimes[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }

private:
    int BurstsIn(float a, float b) const;
};
