/*
 * Moves and styles particles held in parallel arrays, one module at a time. InitialModule::Update
 * clears the animated and angular velocities, the rotation and velocity modules add to them, and
 * the force and clamp modules change the stored velocity. The clearing therefore has to come
 * first, and the clamp after whatever it should limit. The Apply methods cover the whole storage
 * and write into arrays of the caller, leaving the particles as they are. A random value stored at
 * birth keeps a particle's curve picks steady from step to step.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Files may ask for any count; the storage keeps at most this many.
    constexpr int kMaxParticleCapacity = 1000000;
    constexpr int kMaxSheetFrames = 65535;

    // A module's vector in the system's simulation space.
    Vector3f ToSimulationSpace(const Vector3f& v, bool moduleInWorld, const ParticleSystemSettings& settings,
                               const ParticleSystemState& state)
    {
        // Simulation space is local when the system moves with its transform and world otherwise;
        // a matrix is needed only when the module's space differs.
        const bool systemInWorld = !settings.moveWithTransform;
        if (moduleInWorld == systemInWorld)
            return v;
        return systemInWorld ? state.localToWorld.MultiplyVector3(v) : state.worldToLocal.MultiplyVector3(v);
    }

    // Three values for the three axes, rebuilt from the particle's stored random value, so nothing
    // more than that one float is kept per particle. The first is the stored value itself.
    struct ThreeRandoms
    {
        float r[3];
        explicit ThreeRandoms(float r0)
        {
            RandomGenerator generator = ParticleGenerator(r0);
            r[0] = r0;
            r[1] = Random01(generator);
            r[2] = Random01(generator);
        }
    };

    bool AllScalar(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
    {
        return x.GetMode() == kMMCScalar && y.GetMode() == kMMCScalar && z.GetMode() == kMMCScalar;
    }

    // Limits the size of x and keeps its sign; (1 - dampen) of the excess stays. For x = -10,
    // limit 4 and dampen 0.5, the size becomes 4 + 6 * 0.5 = 7 and the result is -7.
    float Limit(float x, float limit, float dampen)
    {
        const float a = std::fabs(x);
        const float limited = a > limit ? limit + (a - limit) * (1.0F - dampen) : a;
        return x < 0.0F ? -limited : limited;
    }
}

InitialModule::InitialModule() : random(0) {}

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleArrays& ps, const Matrix4x4f& m, size_t first,
                          float t)
{
    // The position in the cycle picks the point on the start curves: t = 2 in a cycle of 5 seconds
    // reads them at 0.4.
    const float x = t / settings.lengthInSec;
    const Vector3f forward = m.MultiplyVector3(Vector3f(0, 0, 1));
    const Vector3f origin = m.GetPosition();
    for (size_t i = first; i < ps.count(); ++i)
    {
        // One draw serves colour, size, lifetime and rotation, so these vary together within a
        // particle. It is stored below for the later modules.
        const float r = Random01(random);
        ps.color[i] = startColor.Evaluate32(x, r);
        ps.size[i] = std::max(startSize.Evaluate(x, r), 0.0F);
        // A direction for now: startSpeed takes no part in this method.
        ps.velocity[i] = forward;
        ps.lifetime[i] = ps.startLifetime[i] = std::max(startLifetime.Evaluate(x, r), 0.0F);
        ps.rotation[i] = startRotation.Evaluate(x, r);
        ps.position[i] = origin;
        ps.animatedVelocity[i] = Vector3f(0, 0, 0);
        ps.angularVelocity[i] = 0.0F;
        ps.randomValue[i] = r;
        if (ps.usesAxisOfRotation)
            ps.axisOfRotation[i] = Vector3f(0, 0, 1);
        if (ps.usesEmitAccumulator)
            ps.emitAccumulator[i] = 0.0F;
    }
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                           size_t first, size_t end, float dt) const
{
    Vector3f g = state.gravity * gravityModifier;
    // Gravity is held in world space, while velocities are local when the system moves with its
    // transform.
    if (settings.moveWithTransform)
        g = state.worldToLocal.MultiplyVector3(g);
    const Vector3f dv = g * dt;
    for (size_t i = first; i < end; ++i)
    {
        // Later modules add to these two with +=, so without the reset the previous step's share
        // would pile up.
        ps.animatedVelocity[i] = Vector3f(0, 0, 0);
        ps.velocity[i] += dv;
        ps.angularVelocity[i] = 0.0F;
    }
}

void InitialModule::CheckConsistency()
{
    const float lifetime = startLifetime.GetScalar();
    // The test is written so that a NaN fails it and becomes 0.05; an infinite lifetime ends at
    // the upper bound.
    startLifetime.SetScalar(lifetime >= 0.05F ? std::min(lifetime, kMaxStoredParticleSeconds) : 0.05F);
    startSize.SetScalar(std::max(startSize.GetScalar(), 0.0F));
    maxNumParticles = std::clamp(maxNumParticles, 0, kMaxParticleCapacity);
}

void RotationModule::Update(ParticleArrays& ps, size_t first, size_t end) const
{
    for (size_t i = first; i < end; ++i)
        ps.angularVelocity[i] += curve.EvaluateCurveOnly(NormalizedAge(ps, i), ps.randomValue[i]);
}

void RotationBySpeedModule::Update(ParticleArrays& ps, size_t first, size_t end) const
{
    // The speed includes the animated velocity, so the result depends on whether VelocityModule
    // has already run in this step.
    for (size_t i = first; i < end; ++i)
        ps.angularVelocity[i] += curve.EvaluateCurveOnly(SpeedFraction(ps, i, range), ps.randomValue[i]);
}

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemState& state,
                            ParticleArrays& ps, size_t first, size_t end) const
{
    // Constants depend on neither age nor random value: one vector serves every particle.
    if (AllScalar(x, y, z))
    {
        const Vector3f v =
            ToSimulationSpace(Vector3f(x.GetScalar(), y.GetScalar(), z.GetScalar()), inWorldSpace, settings, state);
        for (size_t i = first; i < end; ++i)
            ps.animatedVelocity[i] += v;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float a = NormalizedAge(ps, i);
        const ThreeRandoms r(ps.randomValue[i]);
        const Vector3f v(x.Evaluate(a, r.r[0]), y.Evaluate(a, r.r[1]), z.Evaluate(a, r.r[2]));
        ps.animatedVelocity[i] += ToSimulationSpace(v, inWorldSpace, settings, state);
    }
}

// The force goes into the stored velocity and so builds up over the steps, unlike the animated
// velocity, which is rebuilt. A force of 10 over a step of 0.02 s adds 0.2.
void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                         size_t first, size_t end, float dt)
{
    // With randomizePerFrame on, even constants take the long way, and the generator advances by
    // three draws per particle.
    if (!randomizePerFrame && AllScalar(x, y, z))
    {
        const Vector3f dv =
            ToSimulationSpace(Vector3f(x.GetScalar(), y.GetScalar(), z.GetScalar()), inWorldSpace, settings, state) *
            dt;
        for (size_t i = first; i < end; ++i)
            ps.velocity[i] += dv;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float a = NormalizedAge(ps, i);
        float r[3];
        if (randomizePerFrame)
            for (float& value : r)
                value = Random01(random);
        else
        {
            const ThreeRandoms three(ps.randomValue[i]);
            std::copy(three.r, three.r + 3, r);
        }
        const Vector3f f(x.Evaluate(a, r[0]), y.Evaluate(a, r[1]), z.Evaluate(a, r[2]));
        ps.velocity[i] += ToSimulationSpace(f, inWorldSpace, settings, state) * dt;
    }
}

void ClampVelocityModule::Update(ParticleArrays& ps, size_t first, size_t end) const
{
    float flatLimit = 0.0F;
    if (!separateAxis && magnitude.IsFlatCurve(flatLimit))
    {
        // One limit for all, without branches: a speed above it is pulled back by (1 - dampen) of the
        // excess; a speed at or below a limit of 0 or more keeps its velocity untouched.
        Vector3f* velocity = ps.velocity.data();
        const Vector3f* animated = ps.animatedVelocity.data();
        // Comparing squares gives the same answer as comparing speeds while the limit is not
        // negative. For a negative limit, -1 lies below any square, so no particle is passed over.
        const float keepBelow = flatLimit >= 0.0F ? flatLimit * flatLimit : -1.0F;
        const float keep = 1.0F - dampen;
        for (size_t i = first; i < end; ++i)
        {
            // The limit applies to the total motion, but only the stored part may change; the
            // animated part is subtracted again below so that both add up to the limited total.
            const Vector3f v = velocity[i] + animated[i];
            const float squared = SqrMagnitude(v);
            const float speed = std::sqrt(squared);
            // Speed 10, limit 4 and dampen 0.25 give (4 + 6 * 0.75) / 10 = 0.85. A resting
            // particle takes 0, which avoids dividing by zero.
            const float scale = speed > 0.0F ? (flatLimit + (speed - flatLimit) * keep) / speed : 0.0F;
            velocity[i] = squared <= keepBelow ? velocity[i] : v * scale - animated[i];
        }
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float a = NormalizedAge(ps, i);
        const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        if (separateAxis)
        {
            const ThreeRandoms r(ps.randomValue[i]);
            const MinMaxCurve* curves[3] = { &x, &y, &z };
            // Axes are limited independently, so the direction can turn: with limits of 4 and
            // dampen 1, (10, 0, 1) becomes (4, 0, 1).
            for (int k = 0; k < 3; ++k)
                ps.velocity[i][k] = Limit(v[k], curves[k]->Evaluate(a, r.r[k]), dampen) - ps.animatedVelocity[i][k];
        }
        else
        {
            const float limit = magnitude.EvaluateCurveOnly(a, ps.randomValue[i]);
            // Below a limit of 0 or more nothing changes.
            if (limit >= 0.0F && SqrMagnitude(v) <= limit * limit)
                continue;
            const float speed = Magnitude(v);
            // Scaling the whole vector keeps its direction, unlike the per-axis branch.
            const float scale = speed > 0.0F ? Limit(speed, limit, dampen) / speed : 0.0F;
            ps.velocity[i] = v * scale - ps.animatedVelocity[i];
        }
    }
}

void ClampVelocityModule::CheckConsistency()
{
    // Above 1, more than the excess would be taken away and the speed would land under its limit.
    dampen = std::clamp(dampen, 0.0F, 1.0F);
    for (MinMaxCurve* curve : { &x, &y, &z, &magnitude })
        curve->SetScalar(std::max(curve->GetScalar(), 0.0F));
}

void ColorModule::Apply(const ParticleArrays& ps, ColorRGBA32* colors) const
{
    // Multiplies into what the array already holds, so the caller must fill it with count() base
    // colours first. The by-speed variant can then stack on top.
    for (size_t i = 0; i < ps.count(); ++i)
        colors[i] = MultiplyColor32(colors[i], gradient.Evaluate32(NormalizedAge(ps, i), ps.randomValue[i]));
}

void ColorBySpeedModule::Apply(const ParticleArrays& ps, ColorRGBA32* colors) const
{
    for (size_t i = 0; i < ps.count(); ++i)
        colors[i] = MultiplyColor32(colors[i], gradient.Evaluate32(SpeedFraction(ps, i, range), ps.randomValue[i]));
}

void SizeModule::Apply(const ParticleArrays& ps, float* sizes) const
{
    // A curve that dips below zero gives size 0 rather than a negative one.
    for (size_t i = 0; i < ps.count(); ++i)
        sizes[i] *= std::max(curve.EvaluateCurveOnly(NormalizedAge(ps, i), ps.randomValue[i]), 0.0F);
}

void SizeBySpeedModule::Apply(const ParticleArrays& ps, float* sizes) const
{
    for (size_t i = 0; i < ps.count(); ++i)
        sizes[i] *= std::max(curve.EvaluateCurveOnly(SpeedFraction(ps, i, range), ps.randomValue[i]), 0.0F);
}

void UVModule::Apply(const ParticleArrays& ps, float* sheetPositions) const
{
    const float rowHeight = 1.0F / float(tilesY);
    for (size_t i = 0; i < ps.count(); ++i)
    {
        const float r0 = ps.randomValue[i];
        float f = frameOverTime.Evaluate(NormalizedAge(ps, i), r0) * cycles;
        // Keeps the fraction so that the animation repeats: 0.75 over 3 cycles is 2.25, which
        // shows position 0.25. A whole number wraps to 0.
        f -= std::floor(f);
        if (animationType == 0)
            sheetPositions[i] = f;
        else
        {
            // The stored random value does not change, so a particle keeps its row for life: 0.6
            // with 4 rows picks floor(2.4) = 2.
            const float row = randomRow ? std::floor(r0 * float(tilesY)) : float(rowIndex);
            // Rows divide the 0 to 1 range evenly: row 2 of 4 at f = 0.5 gives 0.5 + 0.125 =
            // 0.625.
            sheetPositions[i] = row * rowHeight + f * rowHeight;
        }
    }
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    tilesX = std::clamp(tilesX, 1, kMaxSheetFrames);
    // Needs the clamped tilesX, which is at least 1, and keeps the product of both within
    // kMaxSheetFrames: 300 columns allow at most 218 rows.
    tilesY = std::clamp(tilesY, 1, kMaxSheetFrames / tilesX);
    cycles = std::max(std::floor(cycles), 1.0F);
    // Both infinity and NaN pass through the floor and max above, so they are caught here.
    if (!std::isfinite(cycles))
        cycles = 1.0F;
    // Comes after tilesY is settled, since the last valid row depends on it.
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(std::clamp(frameOverTime.GetScalar(), 0.0F, 1.0F));
}
