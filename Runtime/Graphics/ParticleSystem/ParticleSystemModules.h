#pragma once
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "math/Random.h"
#include "math/Vector2.h"
#include <cstddef>

// What every module has: its enabled flag, written first and aligned. Each module clamps its own
// fields in CheckConsistency after every transfer; its type name is also its field name.
struct ParticleSystemModule
{
    explicit ParticleSystemModule(bool on) : enabled(on) {}
    bool enabled;

    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

// A particle's normalized age, 0 at birth and 1 at death.
inline float NormalizedAge(const ParticleArrays& ps, size_t i)
{
    return (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
}

// Its speed between range.x and range.y as 0 to 1.
inline float SpeedFraction(const ParticleArrays& ps, size_t i, const Vector2f& range)
{
    const float speed = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
    return std::clamp((speed - range.x) / (range.y - range.x), 0.0F, 1.0F);
}

// The birth values, gravity and the storage's capacity.
struct InitialModule : ParticleSystemModule
{
    InitialModule();
    static const char* GetTypeString() { return "InitialModule"; }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0F;
    float inheritVelocity = 0.0F;
    int maxNumParticles = 1000;
    RandomGenerator random;

    // Births [first, count) at M's translation moving along M's forward axis at speed 1; T is the
    // system's cycle time.
    void Start(const ParticleSystemSettings& settings, ParticleArrays& ps, const Matrix4x4f& m, size_t first, float t);
    // Clears the step's animated and angular velocities and applies gravity.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                size_t first, size_t end, float dt) const;
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        enabled = true;
        TransferEnabled(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        CheckConsistency();
    }
};

// Angular velocity over the particle's age (or speed).
struct RotationModule : ParticleSystemModule
{
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    MinMaxCurve curve;
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    void CheckConsistency() {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }
};

struct RotationBySpeedModule : ParticleSystemModule
{
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    MinMaxCurve curve;
    Vector2f range = Vector2f(0, 1);
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    void CheckConsistency() { range.y = std::max(range.y, range.x + 0.001F); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        CheckConsistency();
    }
};

// Three curves over the age as a vector in world or local space.
struct VelocityModule : ParticleSystemModule
{
    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    // Adds to the step's animated velocity.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                size_t first, size_t end) const;
    void CheckConsistency() {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }
};

struct ForceModule : ParticleSystemModule
{
    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    RandomGenerator random;
    // Accelerates by dt times the force.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                size_t first, size_t end, float dt);
    void CheckConsistency() {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
};

// Limits speed per axis or in magnitude; dampen is the share of the excess taken away.
struct ClampVelocityModule : ParticleSystemModule
{
    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    float dampen = 1.0F;
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    void CheckConsistency();
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
        CheckConsistency();
    }
};

// Render-time modules: they change only the values drawn, never the stored particle.
struct ColorModule : ParticleSystemModule
{
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    MinMaxGradient gradient;
    void Apply(const ParticleArrays& ps, ColorRGBA32* colors) const;
    void CheckConsistency() {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }
};

struct ColorBySpeedModule : ParticleSystemModule
{
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    MinMaxGradient gradient;
    Vector2f range = Vector2f(0, 1);
    void Apply(const ParticleArrays& ps, ColorRGBA32* colors) const;
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001F); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
        CheckConsistency();
    }
};

struct SizeModule : ParticleSystemModule
{
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    MinMaxCurve curve;
    void Apply(const ParticleArrays& ps, float* sizes) const;
    void CheckConsistency() {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }
};

struct SizeBySpeedModule : ParticleSystemModule
{
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    MinMaxCurve curve;
    Vector2f range = Vector2f(0, 1);
    void Apply(const ParticleArrays& ps, float* sizes) const;
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001F); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        CheckConsistency();
    }
};

// The texture-sheet animation: a frame over the age, over the whole sheet or one row.
struct UVModule : ParticleSystemModule
{
    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }
    MinMaxCurve frameOverTime;
    int tilesX = 1;
    int tilesY = 1;
    int animationType = 0;
    int rowIndex = 0;
    float cycles = 1.0F;
    bool randomRow = true;
    // The sheet position, 0 to 1, of every particle.
    void Apply(const ParticleArrays& ps, float* sheetPositions) const;
    void CheckConsistency();
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
        CheckConsistency();
    }
};
