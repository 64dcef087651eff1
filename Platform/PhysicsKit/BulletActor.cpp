/*
 * Puts the kit's actor on top of one Bullet rigid body whose world transform is the mass frame,
 * not the actor's: poses go in multiplied by m_MassLocal and come out through its inverse. The
 * solid shapes hang in a compound placed relative to that frame, so a change of the shapes or of
 * the mass frame has to pass through RebuildCompound. Mass, inertia and body flags are kept in
 * members and handed to Bullet by ApplyMassToBody. Around a simulation step, PrepareStep records
 * the start and applies a kinematic target, and FinishStep then corrects fast motion and limits
 * the spin.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include <algorithm>
#include <cmath>

namespace physicskit
{
    namespace
    {
        // A negative threshold asks for the SDK's default, which is kept squared: a stored 0.25
        // gives 0.5. Zero is a value of its own and is kept.
        float ThresholdOr(float value, float squaredDefault)
        {
            return value >= 0.0F ? value : std::sqrt(squaredDefault);
        }
        // The quaternion's w is not looked at: with x, y and z near 0 a unit quaternion has w near
        // 1 or -1, and both mean no rotation. The tolerance absorbs the rounding left by
        // multiplying a pose with an inverse.
        bool IsIdentity(const Pose& pose)
        {
            const float kTolerance = 1e-6F;
            return std::fabs(pose.p.x) <= kTolerance && std::fabs(pose.p.y) <= kTolerance &&
                   std::fabs(pose.p.z) <= kTolerance && std::fabs(pose.q.x) <= kTolerance &&
                   std::fabs(pose.q.y) <= kTolerance && std::fabs(pose.q.z) <= kTolerance;
        }
    }

    // The body starts with mass 0 over an empty compound, which is what a static actor keeps. A
    // dynamic one gets its mass before it enters the world; the shapes are hung on it afterwards.
    BulletActor::BulletActor(BulletScene& scene, const ActorDesc& desc)
        : m_Scene(scene), m_Dynamic(desc.body != nullptr), m_BodyFlags(0), m_ActorFlags(0), m_Group(desc.group),
          m_Mass(1.0F), m_Inertia(1.0F, 1.0F, 1.0F), m_MaxAngularVelocity(0.0F), m_LinearDamping(0.0F),
          m_AngularDamping(0.0F), m_SolverIterations(4), m_HasTarget(false), m_DirectShape(nullptr), m_HasWheels(false),
          m_HasSkeletons(false), m_HasTriggers(false)
    {
        userData = desc.userData;
        // No tree of its own: actors carry few shapes, and the tree's child bounds turn grazing rays away.
        m_Compound = std::make_unique<btCompoundShape>(false, int(desc.shapes.size()));
        // No motion state is given, so the body's world transform is the one place its pose is
        // kept.
        btRigidBody::btRigidBodyConstructionInfo info(0.0F, nullptr, m_Compound.get(), btVector3(0, 0, 0));
        m_Body = std::make_unique<btRigidBody>(info);
        // The pointer is stored untyped as a BulletActor, so it has to be cast back to that type
        // and not to Actor.
        m_Body->setUserPointer(this);
        m_Body->setUserIndex(kActorObject);
        // Bullet calls its contact-added callback just for pairs in which at least one object
        // carries this flag.
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        const BulletSDK& sdk = scene.GetSDK();
        if (const BodyDesc* body = desc.body)
        {
            m_Mass = body->mass;
            m_Inertia = body->massSpaceInertia;
            m_MassLocal = body->massLocalPose;
            m_SolverIterations = body->solverIterationCount;
            // A negative maximum takes the SDK's parameter, while 0 is kept and makes FinishStep
            // stop all turning.
            m_MaxAngularVelocity =
                body->maxAngularVelocity >= 0.0F ? body->maxAngularVelocity : sdk.getParameter(kMaxAngularVelocity);
            m_LinearDamping = body->linearDamping;
            m_AngularDamping = body->angularDamping;
            m_Body->setSleepingThresholds(ThresholdOr(body->sleepLinearVelocity,
                                                      sdk.getParameter(kDefaultSleepLinVelSquared)),
                                          ThresholdOr(body->sleepAngularVelocity,
                                                      sdk.getParameter(kDefaultSleepAngVelSquared)));
            m_BodyFlags = body->flags;
        }
        // The description places the actor's frame, and the body stands at the centre of mass:
        // without rotation, an actor at x = 5 whose centre lies at x = 1 puts the body at x = 6.
        m_Body->setWorldTransform(ToBt(desc.globalPose * m_MassLocal));
        m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
        // Must come before addRigidBody, which picks the body's collision group by whether it is
        // static, kinematic or dynamic at that moment.
        ApplyMassToBody();
        scene.GetWorld().addRigidBody(m_Body.get());
        for (const ShapeDesc& shape : desc.shapes)
        {
            m_Shapes.push_back(std::make_unique<BulletShape>(*this, shape));
            m_ShapeList.push_back(m_Shapes.back().get());
        }
        RebuildCompound();
        if (desc.body != nullptr)
        {
            m_Body->setLinearVelocity(ToBt(desc.body->linearVelocity));
            m_Body->setAngularVelocity(ToBt(desc.body->angularVelocity));
            // A density above 0 replaces the mass, centre and inertia copied from the description.
            // It needs the shapes, so it waits until they exist.
            if (desc.density > 0.0F)
                updateMassFromShapes(desc.density, 0.0F);
        }
    }

    // The body leaves the world before the geometry it may collide through goes.
    BulletActor::~BulletActor()
    {
        m_Scene.GetWorld().removeRigidBody(m_Body.get());
        // The plain pointers go before the shapes they point at.
        m_ShapeList.clear();
        m_Shapes.clear();
    }

    Shape* BulletActor::createShape(const ShapeDesc& desc)
    {
        if (!desc.IsValid())
            return nullptr;
        // m_Shapes owns and m_ShapeList mirrors it as plain pointers. Both must keep the same
        // order, as releaseShape erases the same index from each. The mass is not touched here: a
        // new shape counts once updateMassFromShapes is called.
        m_Shapes.push_back(std::make_unique<BulletShape>(*this, desc));
        m_ShapeList.push_back(m_Shapes.back().get());
        RebuildCompound();
        return m_ShapeList.back();
    }

    void BulletActor::releaseShape(Shape& shape)
    {
        for (size_t i = 0; i < m_Shapes.size(); ++i)
            if (m_Shapes[i].get() == &shape)
            {
                m_Scene.ForgetShape(*m_Shapes[i]);
                // Keeps the shape alive until the function returns. The compound, or the body
                // itself, still points at its geometry until RebuildCompound has run, so erasing
                // the owner directly would leave them a dangling pointer.
                std::unique_ptr<BulletShape> gone = std::move(m_Shapes[i]);
                m_Shapes.erase(m_Shapes.begin() + ptrdiff_t(i));
                m_ShapeList.erase(m_ShapeList.begin() + ptrdiff_t(i));
                RebuildCompound();
                return;
            }
    }

    BulletShape* BulletActor::ShapeOfChild(int childIndex) const
    {
        // The body then collides through a plain shape and not through the compound, so whatever
        // index Bullet reports, there is one possible answer.
        if (m_DirectShape != nullptr)
            return m_DirectShape;
        if (childIndex < 0 || childIndex >= m_Compound->getNumChildShapes())
            return nullptr;
        // A child's index is not an index into m_Shapes, because shapes that are not solid get no
        // child: if the first shape is not solid, child 0 is the second. The geometry's user
        // pointer leads back to the right one.
        return static_cast<BulletShape*>(m_Compound->getChildShape(childIndex)->getUserPointer());
    }

    // Bullet does not tell which of an actor's meshes and height fields a triangle belongs to: the first
    // stands for them all.
    BulletShape* BulletActor::ShapeOfPart(int partId, int index) const
    {
        // A negative part means that no triangle was involved, and the index is then that of a
        // compound's child.
        if (partId < 0)
            return ShapeOfChild(index);
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            if (shape->IsTriangleShape() && shape->IsSolid())
                return shape.get();
        return nullptr;
    }

    void BulletActor::RebuildCompound()
    {
        // From the back, since Bullet fills a removed slot with the last child; in this direction
        // no child moves to an index already passed.
        for (int i = m_Compound->getNumChildShapes() - 1; i >= 0; --i)
            m_Compound->removeChildShapeByIndex(i);
        // Children are placed relative to the mass frame: without rotation, a shape at x = 3 in an
        // actor whose centre of mass is at x = 1 becomes a child at x = 2.
        Pose toMass = Inverse(m_MassLocal);
        BulletShape* solid = nullptr;
        // Cached so that the work done each step can be skipped for actors without such shapes.
        // They are refreshed here and nowhere else in this class's code, so a shape that becomes
        // or stops being a trigger needs a rebuild.
        m_HasWheels = m_HasSkeletons = m_HasTriggers = false;
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        {
            m_HasWheels |= shape->getType() == kWheelShape;
            m_HasTriggers |= shape->IsTrigger();
            if (shape->IsSolid())
            {
                m_Compound->addChildShape(ToBt(toMass * shape->GetGeometryLocalPose()), &shape->GetGeometry());
                // Ends as the last solid shape. It is read below just when the compound has
                // exactly one child, so it is then that child and not null.
                solid = shape.get();
                m_HasSkeletons |= shape->GetCCDSkeleton() != nullptr;
            }
        }
        // A compound costs every pair a walk over its children and an algorithm per child: a body of one
        // shape standing at its centre of mass collides through that shape's geometry itself.
        m_DirectShape = m_Compound->getNumChildShapes() == 1 && IsIdentity(toMass * solid->GetGeometryLocalPose())
                            ? solid
                            : nullptr;
        // Set again on every rebuild, because the old direct geometry may belong to a shape that
        // releaseShape is about to destroy.
        btCollisionShape* geometry =
            m_DirectShape != nullptr ? &m_DirectShape->GetGeometry() : static_cast<btCollisionShape*>(m_Compound.get());
        m_Body->setCollisionShape(geometry);
        // The pairs' algorithms were chosen for the old geometry, and the filter may read another
        // shape's group now.
        m_Scene.RefilterPairs(*m_Body);
        // Triggers are collision objects of their own and not children of the compound, so they
        // have to be moved to the actor separately.
        SyncTriggers();
    }

    void BulletActor::RefilterPairs()
    {
        m_Scene.RefilterPairs(*m_Body);
        // Trigger objects have pairs of their own, which refiltering the body does not reach.
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            if (btCollisionObject* trigger = shape->GetTriggerObject())
                m_Scene.RefilterPairs(*trigger);
    }

    void BulletActor::SetActorFlags(uint32_t flags)
    {
        // The exclusive or leaves the bits that differ, so it has to be taken before the new flags
        // are stored. Changes of other flags skip the cost of refiltering.
        bool filterChanged = ((flags ^ m_ActorFlags) & kDisableCollision) != 0;
        m_ActorFlags = flags;
        if (filterChanged)
            RefilterPairs();
    }

    void BulletActor::SyncTriggers()
    {
        if (!m_HasTriggers)
            return;
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            shape->SyncTriggerPose();
    }

    // Hands the mass, inertia and body flags to Bullet as one set. Call it after changing any of
    // those members; until then the body goes on with the old values.
    void BulletActor::ApplyMassToBody()
    {
        if (!m_Dynamic)
            return;
        int flags = m_Body->getCollisionFlags();
        if (IsKinematic())
        {
            // A mass of 0 makes Bullet mark the body static. The flags are therefore written after
            // it, with the static bit taken out; in the other order the body would be both static
            // and kinematic.
            m_Body->setMassProps(0.0F, btVector3(0, 0, 0));
            m_Body->setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            m_Body->setActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            // Here the flags come first: they may still hold the static bit from the time the mass
            // was 0, and setMassProps clears it for a mass above 0. Written afterwards, they would
            // bring the bit back.
            m_Body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
            // Bullet's setActivationState leaves a body in this state as it is, so a body that
            // stops being kinematic has to be forced out of it or it would never sleep.
            if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
                m_Body->forceActivationState(ACTIVE_TAG);
        }
        // Bullet multiplies motion by these factors per world axis: with the y position frozen the
        // linear factor is (1, 0, 1).
        auto free = [this](uint32_t flag) { return (m_BodyFlags & flag) != 0 ? 0.0F : 1.0F; };
        m_Body->setLinearFactor(btVector3(free(kFrozenPosX), free(kFrozenPosY), free(kFrozenPosZ)));
        m_Body->setAngularFactor(btVector3(free(kFrozenRotX), free(kFrozenRotY), free(kFrozenRotZ)));
        if ((m_BodyFlags & kDisableGravity) != 0)
        {
            // Both steps are needed: the flag keeps the world from handing its gravity to the body
            // again, and the zero removes what the body already holds.
            m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            m_Body->setGravity(btVector3(0, 0, 0));
        }
        else
        {
            m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            m_Body->setGravity(m_Scene.GetWorld().getGravity());
        }
        // setMassProps changes the inertia in the body's own frame; this brings the world tensor,
        // which torques and impulses use, into line with it.
        m_Body->updateInertiaTensor();
    }

    void BulletActor::SetBodyFlags(uint32_t flags)
    {
        bool wasKinematic = IsKinematic();
        m_BodyFlags = flags;
        if (!m_Dynamic)
            return;
        if (wasKinematic != IsKinematic())
        {
            // PrepareStep applies a pending target without asking whether the body is kinematic,
            // so a leftover one would teleport a body that has just become dynamic.
            m_HasTarget = false;
            // Out and in again, because Bullet chooses the collision group when the body is added;
            // the new mass and flags are set in between.
            m_Scene.GetWorld().removeRigidBody(m_Body.get());
            ApplyMassToBody();
            m_Scene.GetWorld().addRigidBody(m_Body.get());
            // Whether a trigger meets still bodies depends on it.
            RefilterPairs();
        }
        else
            ApplyMassToBody();
    }

    void BulletActor::setGlobalPose(const Pose& pose)
    {
        btTransform transform = ToBt(pose * m_MassLocal);
        m_Body->setWorldTransform(transform);
        // Bullet takes a kinematic body's velocity from the difference between this transform and
        // the world transform. Moving both makes this a teleport without velocity.
        m_Body->setInterpolationWorldTransform(transform);
        m_HasTarget = false;
        // Without a broadphase handle the body is not in the world and has no bounds there to
        // update.
        if (m_Body->getBroadphaseHandle() != nullptr)
            m_Scene.GetWorld().updateSingleAabb(m_Body.get());
        SyncTriggers();
    }

    void BulletActor::setGlobalPosition(const Vector3f& position)
    {
        Pose pose = getGlobalPose();
        pose.p = position;
        setGlobalPose(pose);
    }

    void BulletActor::setGlobalOrientationQuat(const Quaternionf& rotation)
    {
        Pose pose = getGlobalPose();
        pose.q = rotation;
        setGlobalPose(pose);
    }

    // The inverse stands on the right because the mass frame was multiplied on the right: (pose *
    // m_MassLocal) * Inverse(m_MassLocal) is the pose again.
    Pose BulletActor::getGlobalPose() const { return FromBt(m_Body->getWorldTransform()) * Inverse(m_MassLocal); }

    void BulletActor::moveGlobalPose(const Pose& pose)
    {
        if (!IsKinematic())
            return;
        m_Target = pose;
        m_HasTarget = true;
    }

    void BulletActor::moveGlobalPosition(const Vector3f& position)
    {
        // Starts from a target already pending, so that a position and a rotation given one after
        // the other before a step combine. Starting from the current pose would lose the first of
        // them.
        Pose target = m_HasTarget ? m_Target : getGlobalPose();
        target.p = position;
        moveGlobalPose(target);
    }

    void BulletActor::moveGlobalOrientationQuat(const Quaternionf& rotation)
    {
        Pose target = m_HasTarget ? m_Target : getGlobalPose();
        target.q = rotation;
        moveGlobalPose(target);
    }

    // Bullet derives a kinematic body's velocity from where it stood at the last step.
    void BulletActor::PrepareStep()
    {
        // SweepSkeletons measures the step's motion from here, so this has to be recorded before
        // the simulation moves the body.
        m_StepStart = m_Body->getWorldTransform();
        if (m_HasTarget)
        {
            // Unlike setGlobalPose, this leaves the interpolation transform where it was, and the
            // gap between the two becomes the velocity with which the body pushes others. The
            // target is then used up: without a new one the body stands still in the next step.
            m_Body->setWorldTransform(ToBt(m_Target * m_MassLocal));
            m_HasTarget = false;
            m_Scene.GetWorld().updateSingleAabb(m_Body.get());
        }
        SyncTriggers();
    }

    // Bullet's own damping is a fraction lost per second, clamped to 1; a coefficient here is the SDK's,
    // lost per step in proportion to the step, so a drag of 1 or more still only slows a body.
    void BulletActor::ApplyDamping(float step)
    {
        if (!m_Dynamic || IsKinematic() || step <= 0.0F)
            return;
        // With a damping of 0.5 and a step of 0.02 the velocity keeps 0.99 of itself. With 60 the
        // factor would be -0.2; the maximum turns it into 0, where the velocity would otherwise
        // reverse.
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() * std::max(0.0F, 1.0F - m_LinearDamping * step));
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() * std::max(0.0F, 1.0F - m_AngularDamping * step));
    }

    void BulletActor::StepWheels(float step)
    {
        if (!m_HasWheels || !m_Dynamic || IsKinematic() || step <= 0.0F)
            return;
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            if (shape->getType() == kWheelShape)
                shape->StepWheel(step);
    }

    void BulletActor::FinishStep()
    {
        if (!m_Dynamic || IsKinematic())
            return;
        // The sweep may pull the body back, so the triggers are synced at the end, to its final
        // pose.
        if (m_HasSkeletons)
            SweepSkeletons();
        btVector3 angular = m_Body->getAngularVelocity();
        btScalar speed = angular.length();
        // Scales the whole vector, so the axis is kept: a speed of 20 with a maximum of 7 is
        // multiplied by 0.35.
        if (speed > m_MaxAngularVelocity && speed > 0.0F)
            m_Body->setAngularVelocity(angular * (m_MaxAngularVelocity / speed));
        SyncTriggers();
    }

    // Bullet's own continuous collision leaves compound bodies out, so the skeletons are swept here.
    // The body keeps its velocity: the next step's contact stops it at what it met.
    void BulletActor::SweepSkeletons()
    {
        const btTransform end = m_Body->getWorldTransform();
        const btVector3 motion = end.getOrigin() - m_StepStart.getOrigin();
        const float distance = motion.length();
        float fraction = 1.0F;
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        {
            const BulletCCDSkeleton* skeleton = shape->GetCCDSkeleton();
            // A motion no longer than the sphere's radius is left to ordinary contacts: with a
            // radius of 0.5, a step of 0.3 is not swept. The negated comparison also skips a
            // distance that is not a number.
            if (skeleton == nullptr || !shape->IsSolid() || !(distance > skeleton->GetRadius()))
                continue;
            // The skeleton's centre goes from the shape's frame through the actor's into the mass
            // frame, so that multiplying it by the body's start and end transforms gives the
            // sphere's two world positions.
            const btVector3 centre = ToBt(Inverse(m_MassLocal) * shape->getLocalPose()) * ToBt(skeleton->GetCentre());
            // Keeps the smallest fraction over all skeletons, so the body stops at the earliest
            // thing any of them met.
            fraction =
                std::min(fraction, m_Scene.SweepSkeletonSphere(*this, skeleton->GetRadius(), m_StepStart * centre,
                                                               end * centre, shape->getFlag(kDynamicDynamicCCD)));
        }
        if (fraction >= 1.0F)
            return;
        btTransform stopped = end;
        // The position alone goes back and the rotation of the step's end stays. A motion of 4
        // with a fraction of 0.25 leaves the body 1 from its start.
        stopped.setOrigin(m_StepStart.getOrigin() + motion * fraction);
        m_Body->setWorldTransform(stopped);
        m_Body->setInterpolationWorldTransform(stopped);
        m_Scene.GetWorld().updateSingleAabb(m_Body.get());
    }

    void BulletActor::setMass(float mass)
    {
        if (!m_Dynamic || !Finite(mass) || mass <= 0.0F)
            return;
        // The inertia is not scaled along with the mass: it stays until it is set itself or taken
        // from the shapes.
        m_Mass = mass;
        ApplyMassToBody();
    }

    void BulletActor::setCMassOffsetLocalPosition(const Vector3f& position)
    {
        if (!Finite(position))
            return;
        // Read before m_MassLocal changes, as getGlobalPose depends on it. The shapes are then
        // hung anew around the new centre and the body is moved to it: for an actor at x = 5, a
        // centre going from 0 to 1 moves the body from 5 to 6, while the actor and its shapes
        // stay.
        Pose actor = getGlobalPose();
        m_MassLocal.p = position;
        RebuildCompound();
        setGlobalPose(actor);
    }

    void BulletActor::setCMassOffsetLocalOrientation(const Quaternionf& rotation)
    {
        Pose actor = getGlobalPose();
        m_MassLocal.q = NormalizeSafe(rotation);
        RebuildCompound();
        setGlobalPose(actor);
    }

    Vector3f BulletActor::getCMassGlobalPosition() const { return FromBt(m_Body->getWorldTransform().getOrigin()); }

    void BulletActor::setMassSpaceInertiaTensor(const Vector3f& inertia)
    {
        if (!Finite(inertia) || inertia.x < 0.0F || inertia.y < 0.0F || inertia.z < 0.0F)
            return;
        m_Inertia = inertia;
        ApplyMassToBody();
    }

    bool BulletActor::updateMassFromShapes(float density, float totalMass)
    {
        if (!m_Dynamic || !Finite(density) || !Finite(totalMass) || density < 0.0F || totalMass < 0.0F ||
            (density == 0.0F && totalMass == 0.0F))
            return false;
        // A temporary compound in the actor's frame, since m_Compound is laid out around the old
        // centre of mass. It borrows the shapes' geometry and does not own it.
        btCompoundShape actorFrame(false);
        std::vector<btScalar> masses;
        float volume = 0.0F;
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
            if (shape->IsSolid())
            {
                actorFrame.addChildShape(ToBt(shape->GetGeometryLocalPose()), &shape->GetGeometry());
                masses.push_back(shape->GetVolume());
                volume += masses.back();
            }
        // No member has been written yet, so a failure here leaves the actor as it was. The
        // negated test also refuses a volume that is not a number.
        if (masses.empty() || !(volume > 0.0F))
            return false;
        // The list holds volumes until this scale makes them masses. Volumes of 1 and 3 with a
        // total mass of 8 give a scale of 2 and masses of 2 and 6; with a density of 5 they give 5
        // and 15, whatever the total mass.
        float scale = density > 0.0F ? density : totalMass / volume;
        for (btScalar& mass : masses)
            mass *= scale;
        btTransform principal;
        btVector3 inertia;
        // Gives the common centre of mass with the principal axes as a transform, and the inertia
        // about those axes. That transform becomes the new mass frame, which is why a diagonal is
        // enough to store the inertia.
        actorFrame.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        Pose actor = getGlobalPose();
        m_MassLocal = FromBt(principal);
        m_Mass = density > 0.0F ? volume * density : totalMass;
        m_Inertia = FromBt(inertia);
        RebuildCompound();
        setGlobalPose(actor);
        // Last, because it derives the world inertia from the body's orientation, which
        // setGlobalPose has just changed to the new axes.
        ApplyMassToBody();
        return true;
    }

    void BulletActor::setLinearDamping(float damping)
    {
        if (Finite(damping) && damping >= 0.0F)
            m_LinearDamping = damping;
    }

    void BulletActor::setAngularDamping(float damping)
    {
        if (Finite(damping) && damping >= 0.0F)
            m_AngularDamping = damping;
    }

    void BulletActor::setLinearVelocity(const Vector3f& velocity)
    {
        if (m_Dynamic && Finite(velocity))
            m_Body->setLinearVelocity(ToBt(velocity));
    }

    Vector3f BulletActor::getLinearVelocity() const { return FromBt(m_Body->getLinearVelocity()); }

    void BulletActor::setAngularVelocity(const Vector3f& velocity)
    {
        if (m_Dynamic && Finite(velocity))
            m_Body->setAngularVelocity(ToBt(velocity));
    }

    Vector3f BulletActor::getAngularVelocity() const { return FromBt(m_Body->getAngularVelocity()); }

    void BulletActor::setMaxAngularVelocity(float maximum)
    {
        if (Finite(maximum) && maximum >= 0.0F)
            m_MaxAngularVelocity = maximum;
    }

    Vector3f BulletActor::getPointVelocity(const Vector3f& worldPoint) const
    {
        // Bullet wants the offset from the centre of mass in world axes and adds the spin's share:
        // turning at 2 about z, a point 1 along x gains 2 along y.
        return FromBt(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getWorldTransform().getOrigin()));
    }

    Vector3f BulletActor::getLocalPointVelocity(const Vector3f& localPoint) const
    {
        return getPointVelocity(TransformPoint(getGlobalPose(), localPoint));
    }

    void BulletActor::setSleepLinearVelocity(float threshold)
    {
        // Bullet sets both thresholds in one call, so the other one is read and passed back
        // unchanged.
        if (Finite(threshold))
            m_Body->setSleepingThresholds(std::max(threshold, 0.0F), m_Body->getAngularSleepingThreshold());
    }

    void BulletActor::setSleepAngularVelocity(float threshold)
    {
        if (Finite(threshold))
            m_Body->setSleepingThresholds(m_Body->getLinearSleepingThreshold(), std::max(threshold, 0.0F));
    }

    void BulletActor::wakeUp(float)
    {
        if (m_Dynamic)
            m_Body->activate(true);
    }

    void BulletActor::putToSleep()
    {
        if (!m_Dynamic || IsKinematic())
            return;
        // Stopped before it sleeps, since a body that kept its velocity would move off with it
        // when woken.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        m_Body->setActivationState(ISLAND_SLEEPING);
    }

    bool BulletActor::isSleeping() const { return m_Body->getActivationState() == ISLAND_SLEEPING; }

    // Writes the values in force, not those first asked for: a maximum angular velocity given as
    // negative comes back as the SDK's value it was replaced by.
    void BulletActor::saveBodyDesc(BodyDesc& desc) const
    {
        desc.massLocalPose = m_MassLocal;
        desc.massSpaceInertia = m_Inertia;
        desc.mass = m_Mass;
        desc.linearVelocity = getLinearVelocity();
        desc.angularVelocity = getAngularVelocity();
        desc.linearDamping = getLinearDamping();
        desc.angularDamping = getAngularDamping();
        desc.maxAngularVelocity = m_MaxAngularVelocity;
        desc.sleepLinearVelocity = getSleepLinearVelocity();
        desc.sleepAngularVelocity = getSleepAngularVelocity();
        desc.flags = m_BodyFlags;
        desc.solverIterationCount = m_SolverIterations;
    }

    // The world inertia tensor times v: the mass frame's axes are the principal ones.
    btVector3 BulletActor::WorldInertiaTimes(const btVector3& v) const
    {
        const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so v goes into the mass frame, is multiplied
        // per axis and is turned back. With inertia (1, 2, 3) and the body turned 90 degrees about
        // z, a world x of 1 falls on the body's y axis and gives 2.
        btVector3 local = basis.transpose() * v;
        return basis * (local * ToBt(m_Inertia));
    }

    void BulletActor::ApplyImpulse(const btVector3& impulse, const btVector3* relativePosition)
    {
        if (relativePosition != nullptr)
            m_Body->applyImpulse(impulse, *relativePosition);
        else
            m_Body->applyCentralImpulse(impulse);
    }

    void BulletActor::addForce(const Vector3f& force, ForceMode mode, bool wake)
    {
        // Acting at the centre of mass, the force has no lever arm and causes no turn.
        addForceAtPos(force, getCMassGlobalPosition(), mode, wake);
    }

    void BulletActor::addLocalForce(const Vector3f& force, ForceMode mode, bool wake)
    {
        addForce(RotateVectorByQuat(getGlobalOrientationQuat(), force), mode, wake);
    }

    void BulletActor::addForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wake)
    {
        if (!m_Dynamic || IsKinematic() || !Finite(force) || !Finite(position))
            return;
        btVector3 relative = ToBt(position) - m_Body->getWorldTransform().getOrigin();
        btVector3 f = ToBt(force);
        // Forces and accelerations are gathered and act over the coming step, while impulses and
        // velocity changes alter the velocity at once. The two modes that ignore mass are
        // multiplied by it to cancel Bullet's division: an acceleration of 3 on a mass of 2 is
        // applied as a force of 6.
        switch (mode)
        {
        case kForce: m_Body->applyForce(f, relative); break;
        case kAcceleration: m_Body->applyForce(f * m_Mass, relative); break;
        case kImpulse: ApplyImpulse(f, &relative); break;
        case kVelocityChange: ApplyImpulse(f * m_Mass, &relative); break;
        }
        if (wake)
            m_Body->activate(true);
    }

    void BulletActor::addTorque(const Vector3f& torque, ForceMode mode, bool wake)
    {
        if (!m_Dynamic || IsKinematic() || !Finite(torque))
            return;
        btVector3 t = ToBt(torque);
        // The inertia plays the part that mass plays for forces: an angular acceleration of 0.5
        // about an axis of inertia 4 needs a torque of 2.
        switch (mode)
        {
        case kForce: m_Body->applyTorque(t); break;
        case kAcceleration: m_Body->applyTorque(WorldInertiaTimes(t)); break;
        case kImpulse: m_Body->applyTorqueImpulse(t); break;
        case kVelocityChange: m_Body->applyTorqueImpulse(WorldInertiaTimes(t)); break;
        }
        if (wake)
            m_Body->activate(true);
    }

    void BulletActor::addLocalTorque(const Vector3f& torque, ForceMode mode, bool wake)
    {
        addTorque(RotateVectorByQuat(getGlobalOrientationQuat(), torque), mode, wake);
    }

    uint32_t BulletActor::linearSweep(const Vector3f& motion, uint32_t flags, uint32_t maxHits, SweepQueryHit* hits)
    {
        std::vector<SweepQueryHit> all;
        // At least one entry, so that the sweep has room to write even when maxHits is 0; the last
        // limit below then brings the count back to 0 and hits is not written.
        std::vector<SweepQueryHit> found(std::max<uint32_t>(maxHits, 1));
        for (const std::unique_ptr<BulletShape>& shape : m_Shapes)
        {
            // Bullet sweeps convex geometry alone, so meshes and height fields are passed over.
            // The cast below relies on this check.
            if (!shape->IsSolid() || !shape->GetGeometry().isConvex())
                continue;
            uint32_t count = m_Scene.SweepConvex(static_cast<const btConvexShape&>(shape->GetGeometry()),
                                                 ToBt(shape->GetGeometryGlobalPose()), motion, flags,
                                                 uint32_t(found.size()), found.data(), 0xFFFFFFFFU, this);
            all.insert(all.end(), found.begin(), found.begin() + count);
        }
        // Each shape was swept by itself, so the nearest hit of the actor is known only after
        // merging. The stable sort keeps hits at equal t in the order of the shapes.
        std::stable_sort(all.begin(), all.end(),
                         [](const SweepQueryHit& a, const SweepQueryHit& b) { return a.t < b.t; });
        uint32_t count = std::min<uint32_t>(uint32_t(all.size()), (flags & kSweepAllHits) != 0 ? maxHits : 1);
        count = std::min(count, maxHits);
        std::copy(all.begin(), all.begin() + count, hits);
        return count;
    }
} // namespace physicskit
