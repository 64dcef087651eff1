/*
 * Composes, inverts and applies rigid poses, evaluates tire force curves and decides which
 * descriptions are acceptable. The checks nest: an actor asks its body and its shapes, a wheel
 * shape asks its wheel, and a wheel asks both tire curves, so one refused curve refuses the whole
 * actor. They change nothing and give no reason for a refusal.
 */
#include "Platform/PhysicsKit/KitTypes.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include <cmath>

namespace physicskit
{
    // Applies b first, then a: transforming a point by a * b equals transforming it by b and the
    // result by a. Swapping the operands gives another pose.
    Pose operator*(const Pose& a, const Pose& b)
    {
        Pose out;
        out.q = a.q * b.q;
        out.p = a.p + RotateVectorByQuat(a.q, b.p);
        return out;
    }

    Pose Inverse(const Pose& pose)
    {
        Pose out;
        // The conjugate undoes a rotation only for a unit quaternion. The offset is turned by it
        // too: with no rotation, (1, 2, 3) becomes (-1, -2, -3).
        out.q = Conjugate(pose.q);
        out.p = RotateVectorByQuat(out.q, -pose.p);
        return out;
    }

    Vector3f TransformPoint(const Pose& pose, const Vector3f& point)
    {
        return pose.p + RotateVectorByQuat(pose.q, point);
    }

    bool MaterialDesc::IsValid() const
    {
        // Each range is stated as what must hold, so a NaN friction or restitution fails its
        // comparison and is refused.
        return dynamicFriction >= 0.0F && staticFriction >= 0.0F && restitution >= 0.0F && restitution <= 1.0F &&
               dynamicFrictionV >= 0.0F && staticFrictionV >= 0.0F && Finite(dirOfAnisotropy) &&
               frictionCombineMode >= kCombineAverage && frictionCombineMode <= kCombineMax &&
               restitutionCombineMode >= kCombineAverage && restitutionCombineMode <= kCombineMax;
    }

    bool ShapeDesc::IsValid() const
    {
        if (!Finite(localPose) || group > 31)
            return false;
        // Only the fields the type uses are tested; a sphere with unset dimensions passes.
        switch (type)
        {
        case kBoxShape:
            return NonNegative(dimensions) && dimensions.x > 0.0F && dimensions.y > 0.0F && dimensions.z > 0.0F;
        case kSphereShape: return Positive(radius);
        case kCapsuleShape: return Positive(radius) && Positive(height);
        case kWheelShape: return Positive(radius) && wheel.IsValid();
        case kConvexShape: return convexMesh != nullptr;
        case kMeshShape: return triangleMesh != nullptr;
        case kHeightFieldShape:
            return heightField != nullptr && Positive(heightScale) && Positive(rowScale) && Positive(columnScale);
        }
        return false;
    }

    bool TireFunctionDesc::IsValid() const
    {
        // The strict order of the slips keeps both divisors in Evaluate above 0.
        return 0.0F < extremumSlip && extremumSlip < asymptoteSlip && Positive(extremumValue) &&
               Positive(asymptoteValue) && stiffnessFactor >= 0.0F && std::isfinite(stiffnessFactor) &&
               std::isfinite(asymptoteSlip);
    }

    // Rises linearly from 0 to the extremum, goes linearly to the asymptote, then stays flat. With
    // extremum (1, 2), asymptote (2, 1) and stiffness 1, slip 1.5 gives 2 + (1 - 2) * 0.5 / 1 =
    // 1.5. The sign of the slip is dropped, so the caller must supply the force's direction.
    float TireFunctionDesc::Evaluate(float slip) const
    {
        float x = std::fabs(slip);
        float value = asymptoteValue;
        if (x < extremumSlip)
            value = extremumValue * x / extremumSlip;
        else if (x < asymptoteSlip)
            value =
                extremumValue + (asymptoteValue - extremumValue) * (x - extremumSlip) / (asymptoteSlip - extremumSlip);
        return value * stiffnessFactor;
    }

    bool WheelDesc::IsValid() const
    {
        return std::isfinite(suspensionTravel) && suspensionTravel >= 0.0F && Positive(inverseWheelMass) &&
               suspension.spring >= 0.0F && suspension.damper >= 0.0F && std::isfinite(suspension.spring) &&
               std::isfinite(suspension.damper) && std::isfinite(suspension.targetValue) &&
               longitudalTireForceFunction.IsValid() && lateralTireForceFunction.IsValid() &&
               std::isfinite(motorTorque) && std::isfinite(brakeTorque) && std::isfinite(steerAngle);
    }

    bool BodyDesc::IsValid() const
    {
        // A zero inertia component is accepted, while a zero mass is not.
        return Positive(mass) && NonNegative(massSpaceInertia) && Finite(massLocalPose) && Finite(linearVelocity) &&
               Finite(angularVelocity) && linearDamping >= 0.0F && angularDamping >= 0.0F && solverIterationCount > 0;
    }

    bool ActorDesc::IsValid() const
    {
        // A null body is accepted, and so is an empty shape list.
        if (!Finite(globalPose) || density < 0.0F || group > 31 || (body != nullptr && !body->IsValid()))
            return false;
        for (const ShapeDesc& shape : shapes)
            if (!shape.IsValid())
                return false;
        return true;
    }

    bool ClothDesc::IsValid() const
    {
        auto unit = [](float x) { return std::isfinite(x) && x >= 0.0F && x <= 1.0F; };
        auto nonNegative = [](float x) { return std::isfinite(x) && x >= 0.0F; };
        if (points.empty() || points.size() > kMaxClothVertices || triangles.empty() || triangles.size() % 3 != 0)
            return false;
        for (const Vector3f& point : points)
            if (!Finite(point))
                return false;
        // Indices count from 0, so with 4 points the highest accepted is 3.
        for (uint16_t index : triangles)
            if (index >= points.size())
                return false;
        // A stretching stiffness of 0 is refused, though bending, damping and friction may be 0.
        return Positive(thickness) && nonNegative(selfCollisionThickness) && Positive(density) &&
               unit(bendingStiffness) && Positive(stretchingStiffness) && stretchingStiffness <= 1.0F &&
               unit(dampingCoefficient) && unit(friction) && nonNegative(pressure) && tearFactor >= 1.0F &&
               std::isfinite(tearFactor) && nonNegative(collisionResponseCoefficient) &&
               unit(attachmentResponseCoefficient) && attachmentTearFactor >= 1.0F &&
               std::isfinite(attachmentTearFactor) && Finite(externalAcceleration) && solverIterations > 0 &&
               collisionGroup <= 31;
    }
} // namespace physicskit
