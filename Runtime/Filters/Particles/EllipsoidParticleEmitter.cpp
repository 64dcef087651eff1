/*
 * Starts new particles in a shell shaped by three radii and gives them energy, spin, colour, size
 * and a velocity partly derived from the start point. The base emitter supplies the offsets and
 * helpers; SetupParticles fills the array from index first on and grows the emitter's bounds. The
 * random values come from one generator, so the order of the calls decides which property gets
 * which number.
 */
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <cmath>

IMPLEMENT_CLASS(EllipsoidParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : ParticleEmitter(memoryLabel, mode)
{
}

EllipsoidParticleEmitter::~EllipsoidParticleEmitter() = default;

RandomGenerator& EllipsoidParticleEmitter::GetRandom()
{
    static RandomGenerator generator(3);
    return generator;
}

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(ellipsoid, "m_Ellipsoid", kMetaSimpleEditor);
    transfer.Transfer(minEmitterRange, "m_MinEmitterRange");
}

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Offsets& offsets, size_t first)
{
    RandomGenerator& r = GetRandom();
    const float d = FrameDeltaTime();
    const Matrix3x3f& rotation = offsets.rotation;
    for (size_t i = first; i < particles.size(); ++i)
    {
        Particle& p = particles[i];
        SetupParticleEnergy(r, p, d);
        p.position = SpreadAlongPath(r, offsets, d);
        // A minEmitterRange of 0.5 draws from 0.5 to 1, and the cube root puts the shell's inner
        // edge at about 0.79 of the radii.
        const Vector3f onSphere = RandomOnUnitSphere(r);
        // The range bounds the cube of the radius, so the shell fills evenly.
        const Vector3f s = Scale(ellipsoid, onSphere) * std::pow(r.GetRange(minEmitterRange, 1.0F), 0.33333334F);
        p.position += rotation.MultiplyPoint3(s);
        p.velocity = offsets.velocityOffset + RandomVelocity(r, offsets);
        SetupSpin(r, p);
        // B is not perpendicular to s in general: the tangents keep the shape they always had.
        const Vector3f a = NormalizeSafe(Vector3f(s.z, 0.0F, -s.x));
        // The vector a is at right angles to s, as s.x * s.z - s.z * s.x = 0; for b the same
        // product leaves s.x * s.x - s.y * s.z.
        const Vector3f b = NormalizeSafe(Vector3f(s.x, 0.0F, -s.y));
        const Vector3f c = NormalizeSafe(s);
        p.velocity += rotation.MultiplyPoint3(a * tangentVelocity.x) + rotation.MultiplyPoint3(b * tangentVelocity.y) +
                      rotation.MultiplyPoint3(c * tangentVelocity.z);
        SetupColorAndSize(r, p);
        GetInfo().aabb.Encapsulate(p.position);
    }
}
