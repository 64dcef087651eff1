#include "Platform/PhysicsKit/BulletKit.h"
#include <algorithm>
#include <cmath>

// The wheel as a ray: the suspension is a spring-damper along the shape's -Y between the shape's
// origin (fully compressed) and the travel below it; the tire pushes sideways against lateral slip
// through its lateral function, capped at what stops the slip within the step, and forward with
// the motor's torque over the radius, the brake holding the rolling speed back the same way. The
// tire's forces act at the height of the body's centre of mass.
namespace physicskit
{
    namespace
    {
        // The nearest hit of a ray that is not on the wheel's own actor.
        struct GroundReport : UserRaycastReport
        {
            explicit GroundReport(const Actor& own) : own(own) {}
            bool onHit(const RaycastHit& candidate) override
            {
                if (&candidate.shape->getActor() != &own && (hit.shape == nullptr || candidate.distance < hit.distance))
                    hit = candidate;
                return true;
            }
            const Actor& own;
            RaycastHit hit;
        };
    }

    void BulletShape::setWheel(const WheelDesc& wheel)
    {
        if (m_Type == kWheelShape && wheel.IsValid())
            m_Wheel = wheel;
    }

    Shape* BulletShape::getContact(WheelContactData& contact) const
    {
        if (m_ContactShape != nullptr)
            contact = m_Contact;
        return m_ContactShape;
    }

    void BulletShape::StepWheel(float step)
    {
        m_ContactShape = nullptr;
        Pose pose = getGlobalPose();
        Vector3f up = RotateVectorByQuat(pose.q, Vector3f(0, 1, 0));
        GroundReport ground(m_Actor);
        m_Actor.GetScene().raycastAllShapes(Ray { pose.p, -up }, ground, 0xFFFFFFFFU,
                                            m_Wheel.suspensionTravel + m_Radius);
        btRigidBody& body = m_Actor.GetBody();
        if (ground.hit.shape == nullptr)
        {
            m_AxleSpeed += m_Wheel.motorTorque * m_Wheel.inverseWheelMass * step;
            return;
        }
        // Compression: 0 with the wheel hanging at full travel, the travel when it reaches the origin.
        float hang = std::clamp(ground.hit.distance - m_Radius, 0.0F, m_Wheel.suspensionTravel);
        float compression = m_Wheel.suspensionTravel - hang;
        btVector3 arm = ToBt(pose.p) - body.getCenterOfMassPosition();
        Vector3f pointVelocity = FromBt(body.getVelocityInLocalPoint(arm));
        float rate = -Dot(pointVelocity, up);
        Vector3f normal = ground.hit.worldNormal;
        Quaternionf steer = AxisAngleToQuaternion(Vector3f(0, 1, 0), m_Wheel.steerAngle);
        Vector3f forward = RotateVectorByQuat(pose.q * steer, Vector3f(0, 0, 1));
        forward = forward - normal * Dot(forward, normal);
        forward = SqrMagnitude(forward) > 1e-8F ? Normalize(forward) : OrthoNormalVectorFast(normal);
        Vector3f lateral = Cross(normal, forward);
        btVector3 contactArm = ToBt(ground.hit.worldImpact) - body.getCenterOfMassPosition();
        Vector3f contactVelocity = FromBt(body.getVelocityInLocalPoint(contactArm));
        float rolling = Dot(contactVelocity, forward);
        float sliding = Dot(contactVelocity, lateral);
        // The tire pushes at the height of the centre of mass: below it, the push would roll the body.
        btVector3 tireArm = contactArm - ToBt(up) * contactArm.dot(ToBt(up));
        // What the body offers there along a direction, turning included.
        auto offered = [&](const Vector3f& direction) {
            float denominator =
                body.computeImpulseDenominator(body.getCenterOfMassPosition() + tireArm, ToBt(direction));
            return denominator > 0.0F ? 1.0F / denominator : 0.0F;
        };
        const SpringDesc& spring = m_Wheel.suspension;
        float stretch = compression - spring.targetValue * m_Wheel.suspensionTravel;
        float force = std::max(spring.spring * stretch + spring.damper * rate, 0.0F);
        // The tire stops at most the mass its suspension holds against gravity.
        float gravity = Magnitude(m_Actor.GetScene().getGravity());
        float carried = gravity > 0.0F ? force / gravity : 0.0F;
        auto stopping = [&](const Vector3f& direction) { return std::min(carried, offered(direction)) / step; };
        float side = -std::copysign(std::min(m_Wheel.lateralTireForceFunction.Evaluate(sliding),
                                             std::fabs(sliding) * stopping(lateral)),
                                    sliding);
        float brake = std::min(std::fabs(m_Wheel.brakeTorque) / m_Radius, std::fabs(rolling) * stopping(forward));
        float drive = m_Wheel.motorTorque / m_Radius - std::copysign(brake, rolling);
        body.applyForce(ToBt(up * force), contactArm);
        body.applyForce(ToBt(lateral * side + forward * drive), tireArm);
        body.activate();
        m_AxleSpeed = rolling / m_Radius;
        m_ContactShape = ground.hit.shape;
        m_Contact.contactPoint = ground.hit.worldImpact;
        m_Contact.contactNormal = normal;
        m_Contact.longitudalDirection = forward;
        m_Contact.lateralDirection = lateral;
        m_Contact.contactForce = force;
        // The wheel turns with the ground under it: it never slips along its rolling direction.
        m_Contact.longitudalSlip = 0.0F;
        m_Contact.lateralSlip = sliding;
    }
} // namespace physicskit
