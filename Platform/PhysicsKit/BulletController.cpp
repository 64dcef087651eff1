/*
 * Moves an upright capsule through a Bullet scene by sweeping it rather than by forces, and
 * carries a kinematic actor along at the capsule's position. A move goes from move to Slide, which
 * splits it into Sweep calls up, across and down; Sweep advances m_Position itself, so the order
 * of those calls is the path taken. Walkable then judges the landing, and a refusal makes move
 * start again from the old position without the step. The manager owns the controllers, and
 * updateControllers copies their positions into the filtered ones.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include "Platform/PhysicsKit/Controller.h"
#include "Platform/PhysicsKit/KitChecks.h"
#include <algorithm>
#include <cmath>

namespace physicskit
{
    namespace
    {
        const Vector3f kUp(0.0F, 1.0F, 0.0F);
        // Passes of the side sweep: each slides what is left along the wall it met.
        const int kSideIterations = 4;
        // Triggers and grazing surfaces take entries too, so the sweep needs room for more than
        // the one hit that stops it.
        const int kMaxSweepHits = 16;
        const float kTiny = 1e-5F;
        // Below this cosine between a surface's normal and a move, the move runs along the surface.
        const float kGrazing = 1e-3F;

        // The scene is held by reference and has to outlive the controller, whose destructor
        // releases the actor through it. m_Position is the capsule's true centre; the actor's pose
        // is a copy, written at the end of move and in setPosition.
        class BulletController final : public Controller
        {
        public:
            BulletController(BulletScene& scene, const CapsuleControllerDesc& desc)
                : m_Scene(scene), m_Desc(desc), m_Position(desc.position), m_Filtered(desc.position), m_Collision(true),
                  m_Actor(nullptr)
            {
                userData = desc.userData;
                BodyDesc body;
                body.mass = 1.0F;
                body.massSpaceInertia = Vector3f(1, 1, 1);
                body.flags = kKinematic;
                ShapeDesc shape(kCapsuleShape);
                shape.radius = desc.radius;
                shape.height = desc.height;
                shape.group = desc.group;
                ActorDesc actor;
                // The description points at the local body, which therefore has to live until
                // createActor returns.
                actor.body = &body;
                actor.globalPose.p = desc.position;
                actor.shapes.push_back(shape);
                m_Actor = static_cast<BulletActor*>(scene.createActor(actor));
            }
            ~BulletController() override
            {
                if (m_Actor != nullptr)
                    m_Scene.releaseActor(*m_Actor);
            }
            // Other methods use m_Actor without a test, so a controller for which this is false
            // must not be handed out.
            bool IsMadeWell() const { return m_Actor != nullptr; }

            void move(const Vector3f& displacement, uint32_t activeGroups, float minDistance,
                      uint32_t& collisionFlags) override;
            void setPosition(const Vector3f& position) override
            {
                if (!Finite(position))
                    return;
                // A teleport: nothing is swept, and the filtered position jumps along instead of
                // waiting for Update.
                m_Position = m_Filtered = position;
                m_Actor->setGlobalPosition(position);
            }
            Vector3f getDebugPosition() const override { return m_Position; }
            Vector3f getFilteredPosition() const override { return m_Filtered; }
            Actor* getActor() const override { return m_Actor; }
            void setStepOffset(float offset) override
            {
                if (NonNegative(offset))
                    m_Desc.stepOffset = offset;
            }
            void setCollision(bool enabled) override { m_Collision = enabled; }
            void setRadius(float radius) override
            {
                if (!Positive(radius))
                    return;
                // Both copies have to change together: Sweep builds its capsule from m_Desc, while
                // the actor keeps a shape of its own.
                m_Desc.radius = radius;
                m_Actor->getShapes()[0]->setRadius(radius);
            }
            void setHeight(float height) override
            {
                if (!Positive(height))
                    return;
                m_Desc.height = height;
                m_Actor->getShapes()[0]->setHeight(height);
            }
            // Until this runs, getFilteredPosition still gives the centre of the last update or
            // teleport.
            void Update() { m_Filtered = m_Position; }

        private:
            // Moves the centre along motion until the capsule comes within the skin of something;
            // reports the first shape met.
            bool Sweep(const Vector3f& motion, uint32_t groups, ControllerShapeHit& hit);
            // The three passes: up by the step offset, across, down again; false when the move
            // climbed onto a slope too steep to stand on.
            bool Slide(const Vector3f& displacement, uint32_t groups, float stepOffset, uint32_t& flags);
            bool Walkable(const ControllerShapeHit& hit, uint32_t groups) const;
            void Report(const ControllerShapeHit& hit) const
            {
                if (m_Desc.callback != nullptr)
                    m_Desc.callback->onShapeHit(hit);
            }

            BulletScene& m_Scene;
            CapsuleControllerDesc m_Desc;
            Vector3f m_Position;
            Vector3f m_Filtered;
            bool m_Collision;
            BulletActor* m_Actor;
        };

        bool BulletController::Sweep(const Vector3f& motion, uint32_t groups, ControllerShapeHit& hit)
        {
            float length = Magnitude(motion);
            if (length < kTiny)
                return false;
            Vector3f direction = motion / length;
            // The sweep looks one skin width beyond the move, and the skin comes off the hit
            // distance again, so the capsule halts short of the surface. With a move of 0.5 and a
            // skin of 0.1 the reach is 0.6; a hit at t = 0.5 lies at 0.3, so the capsule travels
            // 0.2.
            float reach = length + m_Desc.skinWidth;
            btCapsuleShape capsule(m_Desc.radius, m_Desc.height);
            SweepQueryHit hits[kMaxSweepHits];
            uint32_t count = m_Scene.SweepConvex(capsule, btTransform(btQuaternion::getIdentity(), ToBt(m_Position)),
                                                 direction * reach, kSweepStatics | kSweepDynamics | kSweepAllHits,
                                                 kMaxSweepHits, hits, groups, m_Actor, true);
            for (uint32_t i = 0; i < count; ++i)
            {

                // A surface the capsule already touches stops only a move into it: one along or away
                // from it (walking on the floor it stands on) goes on.
                if (static_cast<BulletShape*>(hits[i].hitShape)->IsTrigger() ||
                    Dot(hits[i].normal, direction) > -kGrazing)
                    continue;
                // The clamp keeps a surface already inside the skin from pushing the capsule
                // backwards: a hit at 0.04 with a skin of 0.1 gives -0.06, which becomes 0.
                float travelled = std::clamp(hits[i].t * reach - m_Desc.skinWidth, 0.0F, length);
                m_Position = m_Position + direction * travelled;
                hit.controller = this;
                hit.shape = hits[i].hitShape;
                hit.worldPos = hits[i].point;
                hit.worldNormal = hits[i].normal;
                hit.dir = direction;
                hit.length = length;
                Report(hit);
                return true;
            }
            m_Position = m_Position + motion;
            return false;
        }

        // What the capsule landed on is judged under the contact, so a step's edge counts as the
        // flat top or floor beside it and only a real slope as steep.
        bool BulletController::Walkable(const ControllerShapeHit& hit, uint32_t groups) const
        {
            // The limit is compared with the y of a normal, so it is a cosine: 0.707 allows slopes
            // up to about 45 degrees. Zero or less turns the test off.
            if (m_Desc.slopeLimit <= 0.0F)
                return true;
            Vector3f inward = m_Position - hit.worldPos;
            inward.y = 0.0F;
            float reach = Magnitude(inward);
            // The probe shifts the contact by 0.01 toward the capsule's axis. The ray starts 0.01
            // above that and is 0.05 long, so it finds ground down to 0.04 below the contact. A
            // contact right under the axis is probed in place.
            Vector3f probe = hit.worldPos + (reach > kTiny ? inward / reach * 0.01F : Vector3f());
            Ray ray { probe + kUp * 0.01F, -kUp };
            RaycastHit ground;
            if (m_Scene.raycastClosestShape(ray, groups, ground, 0.05F) == nullptr)
                return hit.worldNormal.y >= m_Desc.slopeLimit;
            return ground.worldNormal.y >= m_Desc.slopeLimit;
        }

        bool BulletController::Slide(const Vector3f& displacement, uint32_t groups, float stepOffset, uint32_t& flags)
        {
            Vector3f across(displacement.x, 0.0F, displacement.z);
            float start = m_Position.y;
            ControllerShapeHit hit;
            // Up: the rising part of the move, and the step offset when the move goes anywhere.
            float rise = std::max(displacement.y, 0.0F);
            float lift = SqrMagnitude(across) > 0.0F ? stepOffset : 0.0F;
            // Sweep stands left of the && because it has to run even when the move does not rise.
            // A ceiling met by the step lift alone sets no flag.
            if (Sweep(kUp * (rise + lift), groups, hit) && rise > 0.0F)
                flags |= kCollisionUp;
            // The part of the lift that was really climbed, to be given back on the way down. With
            // a rise of 0.1 and an offset of 0.3 under a ceiling that stops the capsule at 0.25,
            // this is 0.15.
            float stepped = std::max(m_Position.y - start - rise, 0.0F);
            // Across: every obstacle is a wall; what is left of the move slides along it.
            for (int i = 0; i < kSideIterations && SqrMagnitude(across) > kTiny * kTiny; ++i)
            {
                Vector3f before = m_Position;
                if (!Sweep(across, groups, hit))
                    break;
                flags |= kCollisionSides;
                across = across - (m_Position - before);
                Vector3f wall(hit.worldNormal.x, 0.0F, hit.worldNormal.z);
                // A normal whose horizontal part is shorter than about 0.003 gives no wall
                // direction to slide along.
                if (SqrMagnitude(wall) < kTiny)
                    break;
                wall = Normalize(wall);
                // Takes out the part that runs into the wall. With (1, 0, 0) left and a wall
                // normal of (-0.707, 0, 0.707) the dot is -0.707, which leaves (0.5, 0, 0.5). The
                // min keeps a move that already points away unchanged.
                across = across - wall * std::min(Dot(across, wall), 0.0F);
            }
            // Down: the lift back, and the falling part of the move.
            float fall = stepped + std::max(-displacement.y, 0.0F);
            if (!Sweep(-kUp * fall, groups, hit))
                return true;
            flags |= kCollisionDown;
            // Landing no higher than the start passes whatever the slope, so the capsule can go
            // down or along steep ground; a climb is what gets tested.
            return m_Position.y <= start + kTiny || Walkable(hit, groups);
        }

        void BulletController::move(const Vector3f& displacement, uint32_t activeGroups, float minDistance,
                                    uint32_t& collisionFlags)
        {
            collisionFlags = 0;
            // A non-finite or too short move is dropped with the flags at zero and the actor left
            // where it is.
            if (!Finite(displacement) || Magnitude(displacement) < minDistance)
                return;
            if (!m_Collision)
                m_Position = m_Position + displacement;
            else
            {
                Vector3f start = m_Position;
                if (!Slide(displacement, activeGroups, m_Desc.stepOffset, collisionFlags))
                {
                    // Up a slope too steep: again without stepping, so the slope stops it like a wall.
                    m_Position = start;
                    collisionFlags = 0;
                    // The result is ignored because this second try stands. The callback may hear
                    // again of shapes reported in the first try.
                    Slide(displacement, activeGroups, 0.0F, collisionFlags);
                }
            }
            m_Actor->setGlobalPosition(m_Position);
        }

        class BulletControllerManager final : public ControllerManager
        {
        public:
            Controller* createController(Scene& scene, const CapsuleControllerDesc& desc) override
            {
                if (!desc.IsValid())
                    return nullptr;
                auto controller = std::make_unique<BulletController>(static_cast<BulletScene&>(scene), desc);
                if (!controller->IsMadeWell())
                    return nullptr;
                // The vector holds pointers, so the address handed out stays valid while the
                // vector grows.
                m_Controllers.push_back(std::move(controller));
                return m_Controllers.back().get();
            }
            void releaseController(Controller& controller) override
            {
                std::erase_if(m_Controllers,
                              [&](const std::unique_ptr<BulletController>& kept) { return kept.get() == &controller; });
            }
            uint32_t getNbControllers() const override { return uint32_t(m_Controllers.size()); }
            void updateControllers() override
            {
                for (const std::unique_ptr<BulletController>& controller : m_Controllers)
                    controller->Update();
            }

        private:
            std::vector<std::unique_ptr<BulletController>> m_Controllers;
        };
    }

    bool CapsuleControllerDesc::IsValid() const
    {
        // A slopeLimit of zero or below is accepted, and Walkable then lets every slope pass.
        return Finite(position) && Positive(radius) && Positive(height) && NonNegative(skinWidth) &&
               NonNegative(stepOffset) && std::isfinite(slopeLimit) && group <= 31;
    }

    ControllerManager* CreateControllerManager() { return new BulletControllerManager(); }

    void ReleaseControllerManager(ControllerManager& manager)
    {
        // Controllers still held are destroyed too and release their actors through their scenes,
        // so the manager has to go before those scenes.
        delete static_cast<BulletControllerManager*>(&manager);
    }
} // namespace physicskit
