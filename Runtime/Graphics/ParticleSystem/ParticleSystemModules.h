#pragma once
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Graphics/ParticleSystem/ParticleCurves.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "math/Random.h"
#include "math/Vector2.h"
#include <algorithm>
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

// A module's type name as a template argument, so that it is written once, where the module names
// its base.
template<size_t N>
struct ParticleModuleName
{
    constexpr ParticleModuleName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// The base of a module: its type name, its enabled flag by default, and a transfer that writes the
// flag, then the module's own TransferFields, then clamps what was read.
template<class Module, ParticleModuleName Name, bool OnByDefault = false>
struct ParticleSystemModuleOf : ParticleSystemModule
{
    ParticleSystemModuleOf() : ParticleSystemModule(OnByDefault) {}
    static const char* GetTypeString() { return Name.text; }
    // Most modules take any value their fields hold.
    void CheckConsistency() {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Module& module = static_cast<Module&>(*this);
        TransferEnabled(transfer);
        module.TransferFields(transfer);
        module.CheckConsistency();
    }
};

// The base of a module driven by the particle's speed, which it reads between range.x and range.y
// as 0 to 1. The range keeps its width by lowering x.
template<class Module, ParticleModuleName Name>
struct BySpeedModuleOf : ParticleSystemModuleOf<Module, Name>
{
    Vector2f range = Vector2f(0, 1);
    void CheckConsistency() { range.x = std::min(range.x, range.y - 0.001F); }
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
struct InitialModule : ParticleSystemModuleOf<InitialModule, "InitialModule", true>
{
    InitialModule();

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

    // Always written as on.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        enabled = true;
        ParticleSystemModuleOf::Transfer(transfer);
    }
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }
};

// Angular velocity over the particle's age (or speed).
struct RotationModule : ParticleSystemModuleOf<RotationModule, "RotationModule">
{
    MinMaxCurve curve;
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
    }
};

struct RotationBySpeedModule : BySpeedModuleOf<RotationBySpeedModule, "RotationBySpeedModule">
{
    MinMaxCurve curve;
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    // Its range keeps its width by raising y instead.
    void CheckConsistency() { range.y = std::max(range.y, range.x + 0.001F); }
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }
};

// Three curves over the age as a vector in world or local space.
struct VelocityModule : ParticleSystemModuleOf<VelocityModule, "VelocityModule">
{
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    // Adds to the step's animated velocity.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                size_t first, size_t end) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }
};

struct ForceModule : ParticleSystemModuleOf<ForceModule, "ForceModule">
{
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    RandomGenerator random;
    // Accelerates by dt times the force.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemState& state, ParticleArrays& ps,
                size_t first, size_t end, float dt);
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
};

// Limits speed per axis or in magnitude; dampen is the share of the excess taken away.
struct ClampVelocityModule : ParticleSystemModuleOf<ClampVelocityModule, "ClampVelocityModule">
{
    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    float dampen = 1.0F;
    void Update(ParticleArrays& ps, size_t first, size_t end) const;
    void CheckConsistency();
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }
};

// Render-time modules: they change only the values drawn, never the stored particle.
struct ColorModule : ParticleSystemModuleOf<ColorModule, "ColorModule">
{
    MinMaxGradient gradient;
    void Apply(const ParticleArrays& ps, ColorRGBA32* colors) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(gradient, "gradient");
    }
};

struct ColorBySpeedModule : BySpeedModuleOf<ColorBySpeedModule, "ColorBySpeedModule">
{
    MinMaxGradient gradient;
    void Apply(const ParticleArrays& ps, ColorRGBA32* colors) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
    }
};

struct SizeModule : ParticleSystemModuleOf<SizeModule, "SizeModule">
{
    MinMaxCurve curve;
    void Apply(const ParticleArrays& ps, float* sizes) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
    }
};

struct SizeBySpeedModule : BySpeedModuleOf<SizeBySpeedModule, "SizeBySpeedModule">
{
    MinMaxCurve curve;
    void Apply(const ParticleArrays& ps, float* sizes) const;
    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }
};

// The texture-sheet animation: a frame over the age, over the whole sheet or one row.
struct UVModule : ParticleSystemModuleOf<UVModule, "UVModule">
{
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
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }
};
