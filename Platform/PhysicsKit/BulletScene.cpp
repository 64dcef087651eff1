/*
 * Runs one physics scene on a Bullet world that is built at first use, and turns Bullet's contacts
 * into touch, trigger and joint-break events. simulate prepares actors, joints and cloths, steps
 * the world and marks results as pending; fetchResults then writes cloth results and sends the
 * events, so it answers only after a simulate. m_Touching and m_Overlapping hold the pairs of the
 * last fetch, against which the next one tells start, stay and end apart. They store raw pointers,
 * so releasing an actor has to purge them first. Bullet asks ShouldCollide when a pair first meets
 * and keeps the answer, which is why changed rules go through RefilterPairs.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include <set>
#include <algorithm>
#include <cmath>
#include <limits>

namespace physicskit
{
    namespace
    {
        // A manifold point closer than this counts as touching.
        const float kTouchDistance = 0.001F;
        const float kClothDistanceCell = 0.05F;

        // The user index tells what the user pointer holds: a trigger object carries its shape, a
        // solid body its actor. A cloth object carries a BulletCloth, so callers must rule that
        // out before they call this.
        BulletActor* ActorOf(const btCollisionObject& object)
        {
            if (object.getUserIndex() == kTriggerObject)
                return &static_cast<BulletShape*>(object.getUserPointer())->GetBulletActor();
            return static_cast<BulletActor*>(object.getUserPointer());
        }

        // Null means a solid body or a cloth, so a non-null result serves as the test for a
        // trigger as well.
        BulletShape* TriggerOf(const btCollisionObject& object)
        {
            return object.getUserIndex() == kTriggerObject ? static_cast<BulletShape*>(object.getUserPointer())
                                                           : nullptr;
        }

        // The group an object filters by: its trigger shape's, or the first solid shape's of the actor.
        uint16_t GroupOf(const btCollisionObject& object)
        {
            if (const BulletShape* trigger = TriggerOf(object))
                return trigger->getGroup();
            const BulletActor& actor = *ActorOf(object);
            // An actor is one Bullet object whatever its number of shapes, so one group has to
            // stand for all. With shapes of groups 4 (trigger), 7 and 9, the solid body filters by
            // 7.
            for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
                if (!actor.getShapes()[i]->getFlag(kTriggerEnable))
                    return actor.getShapes()[i]->getGroup();
            // An actor with nothing but triggers, or with no shapes, filters as group 0.
            return 0;
        }

        // Kinematic actors count as dynamic in isDynamic, but forces and contacts do not move
        // them, so the pair rules treat them apart.
        bool Simulated(const BulletActor& actor) { return actor.isDynamic() && !actor.IsKinematic(); }
    }

    // Bullet calls this when two bounding boxes begin to overlap, not on each step. A pair refused
    // here stays out of the pair cache until a proxy is rebuilt or the boxes part and meet again.
    bool BulletScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
    {
        return scene->ShouldCollide(*static_cast<btCollisionObject*>(a->m_clientObject),
                                    *static_cast<btCollisionObject*>(b->m_clientObject));
    }

    btDefaultCollisionConstructionInfo BulletScene::ConstructionInfo(uint32_t pooledContacts)
    {
        btDefaultCollisionConstructionInfo info;
        // A pool needs at least one element and Bullet takes the size as an int, so 0 becomes 1
        // and 4000000000 becomes 2147483647.
        const int pooled = int(std::clamp<uint32_t>(pooledContacts, 1, uint32_t(std::numeric_limits<int>::max())));
        info.m_defaultMaxPersistentManifoldPoolSize = pooled;
        info.m_defaultMaxCollisionAlgorithmPoolSize = pooled;
        return info;
    }

    // The world keeps pointers to the dispatcher, broadphase, solver and configuration beside it,
    // so these must be built before it and outlive it.
    BulletWorld::BulletWorld(const btDefaultCollisionConstructionInfo& info)
        : configuration(info), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
    }

    // Sets the rules and the default material only. The Bullet world waits for GetWorld, so the
    // other methods have to cope with a null m_World.
    BulletScene::BulletScene(BulletSDK& sdk, const SceneDesc& desc)
        : m_SDK(sdk), m_PooledContacts(desc.pooledContacts), m_Gravity(desc.gravity), m_GroupsChanged(false),
          m_ContactReport(nullptr), m_TriggerReport(nullptr), m_MaxTimeStep(1.0F), m_ResultsPending(false),
          m_PendingStep(0.0F)
    {
        m_Filter.scene = this;
        // Each row is a mask of the 32 groups that its group meets. All bits set means that
        // everything collides until setGroupCollisionFlag clears a bit.
        for (uint32_t& row : m_GroupCollision)
            row = 0xFFFFFFFFU;
        // With no flags set, CollectReports skips the contacts of solid pairs, so contact events
        // must be asked for per pair of groups.
        for (auto& row : m_ActorPairFlags)
            for (uint32_t& flags : row)
                flags = 0;
        // Index 0 is the fallback of GetMaterialDesc. It has to exist from the start and stay in
        // place, so createMaterial and releaseMaterial both leave slot 0 alone.
        MaterialDesc standard;
        standard.dynamicFriction = standard.staticFriction = 0.5F;
        m_Materials.push_back(std::make_unique<BulletMaterial>(0, standard));
    }

    // Builds the world on the first call and returns the same one afterwards. Settings made before
    // that live in members and are copied in here, so a new setting needs both its member and a
    // line in this method.
    btSoftRigidDynamicsWorld& BulletScene::GetWorld()
    {
        if (m_World != nullptr)
            return m_World->world;
        m_World = std::make_unique<BulletWorld>(ConstructionInfo(m_PooledContacts));
        btSoftRigidDynamicsWorld& world = m_World->world;
        // The filter must be in place before the first object is added, or early pairs would enter
        // the cache without being asked about.
        world.getPairCache()->setOverlapFilterCallback(&m_Filter);
        // Called between the rigid bodies' step and the soft bodies' solve.
        world.setInternalTickCallback(&BulletScene::AfterRigidStep, this, false);
        // Cloth meets shapes through a sampled distance field; Bullet's quarter-metre cells round off
        // shapes of a cloth's size, 5 cm cells hold a draped sheet near its thickness.
        world.getWorldInfo().m_sparsesdf.setDefaultVoxelsz(kClothDistanceCell);
        // Reset is where the sparse field takes over the new default cell size; without it the
        // cells would keep the old size.
        world.getWorldInfo().m_sparsesdf.Reset();
        // m_World is already set at this point, so these two calls reach the new world instead of
        // returning early.
        setGravity(m_Gravity);
        ApplyParameters();
        return world;
    }

    // Cloths and joints refer to actors, so they go first. The actors then leave through
    // releaseActor, which clears the contact and trigger records that point at them.
    BulletScene::~BulletScene()
    {
        m_Cloths.clear();
        m_Joints.clear();
        while (!m_Actors.empty())
            releaseActor(*m_Actors.back());
    }

    void BulletScene::ApplyParameters()
    {
        // The sign of the parameter does not matter: -2 and 2 both give a threshold of 2. Before
        // the world exists nothing is written, as GetWorld calls this again.
        if (m_World != nullptr)
            m_World->world.getSolverInfo().m_restitutionVelocityThreshold =
                std::fabs(m_SDK.getParameter(kBounceThreshold));
    }

    void BulletScene::setGravity(const Vector3f& gravity)
    {
        // Stored first, so that a gravity set before the world exists still reaches it through
        // GetWorld.
        m_Gravity = gravity;
        if (m_World == nullptr)
            return;
        m_World->world.setGravity(ToBt(gravity));
        // Soft bodies read gravity from the world info, not from the dynamics world, so cloth
        // would keep the old value without this line.
        m_World->world.getWorldInfo().m_gravity = ToBt(gravity);
    }

    Vector3f BulletScene::getGravity() const { return m_Gravity; }

    void BulletScene::setTiming(float maxTimeStep, uint32_t)
    {
        // A zero, negative, infinite or NaN limit is ignored and the earlier one stays. The second
        // argument is not used.
        if (std::isfinite(maxTimeStep) && maxTimeStep > 0.0F)
            m_MaxTimeStep = maxTimeStep;
    }

    void BulletScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable)
    {
        // The table has 32 rows of 32 bits; a larger group would index past it and shift too far.
        if (group1 > 31 || group2 > 31)
            return;
        // An unchanged flag must not mark the table as changed, since refiltering rebuilds the
        // proxy of every object in the world.
        if (GroupsCollide(group1, group2) == enable)
            return;
        uint32_t bit1 = 1U << group1, bit2 = 1U << group2;
        // Both rows change together to keep the table symmetric, as GroupsCollide may be asked in
        // either order. Parting groups 3 and 5 clears bit 5 of row 3 (0xFFFFFFDF) and bit 3 of row
        // 5 (0xFFFFFFF7).
        m_GroupCollision[group1] = enable ? (m_GroupCollision[group1] | bit2) : (m_GroupCollision[group1] & ~bit2);
        m_GroupCollision[group2] = enable ? (m_GroupCollision[group2] | bit1) : (m_GroupCollision[group2] & ~bit1);
        // A table is often set flag by flag: its pairs meet anew once, before the next step.
        m_GroupsChanged = true;
    }

    void BulletScene::RefilterChangedGroups()
    {
        if (!m_GroupsChanged)
            return;
        // Cleared even without a world: no pair has been filtered by then, so the new table
        // applies from the first meeting.
        m_GroupsChanged = false;
        if (m_World == nullptr)
            return;
        btCollisionObjectArray& objects = m_World->world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            RefilterPairs(*objects[i]);
    }

    // Makes Bullet ask the filter again about one object. The refresh destroys its proxy, and with
    // it the cached pairs, then makes a new one that meets its neighbours afresh.
    void BulletScene::RefilterPairs(btCollisionObject& object)
    {
        if (object.getBroadphaseHandle() == nullptr)
            return;
        // An object in the broadphase means the world exists.
        m_World->world.refreshBroadphaseProxy(&object);
        m_World->world.updateSingleAabb(&object);
    }

    bool BulletScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
    {
        // Groups above 31 answer false, so they read as not colliding instead of indexing past the
        // table.
        return group1 <= 31 && group2 <= 31 && GroupsCollide(group1, group2);
    }

    void BulletScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
    {
        if (group1 > 31 || group2 > 31)
            return;
        // Written both ways round, because CollectReports looks the flags up in whatever order
        // Bullet lists the two bodies.
        m_ActorPairFlags[group1][group2] = m_ActorPairFlags[group2][group1] = flags;
    }

    void BulletScene::setShapePairFlags(Shape& shape1, Shape& shape2, uint32_t flags)
    {
        // The lower address comes first, so (A, B) and (B, A) are one entry. ShouldCollide builds
        // its keys the same way and would miss entries otherwise.
        Key key(std::min<const void*>(&shape1, &shape2), std::max<const void*>(&shape1, &shape2));
        // Bit 0 of the flags means that the pair is ignored. insert and erase both tell whether
        // the set really changed, so repeating a call costs no refilter.
        bool changed = (flags & 1U) != 0 ? m_IgnoredShapePairs.insert(key).second : m_IgnoredShapePairs.erase(key) != 0;
        // One side is enough: rebuilding the proxies of shape1 drops its pair with shape2 too.
        if (changed)
            static_cast<BulletShape&>(shape1).RefilterPairs();
    }

    Material* BulletScene::createMaterial(const MaterialDesc& desc)
    {
        if (!desc.IsValid())
            return nullptr;
        // Takes the lowest freed slot first, so indices are reused. If 1, 2 and 3 exist and 2 is
        // released, the next material gets 2, and shapes that still hold index 2 then use it.
        for (size_t i = 1; i < m_Materials.size(); ++i)
            if (m_Materials[i] == nullptr)
            {
                m_Materials[i] = std::make_unique<BulletMaterial>(uint16_t(i), desc);
                return m_Materials[i].get();
            }
        // The index is 16 bits wide, so 65536 entries is the limit, with 65535 as the last index.
        if (m_Materials.size() > 0xFFFF)
            return nullptr;
        m_Materials.push_back(std::make_unique<BulletMaterial>(uint16_t(m_Materials.size()), desc));
        return m_Materials.back().get();
    }

    void BulletScene::releaseMaterial(Material& material)
    {
        uint16_t index = material.getMaterialIndex();
        // The address test turns away a material that belongs to another scene but has the same
        // index. The slot is emptied, not removed, because erasing it would shift the index of
        // every later material.
        if (index != 0 && index < m_Materials.size() && m_Materials[index].get() == &material)
            m_Materials[index].reset();
    }

    Material* BulletScene::getMaterialFromIndex(uint16_t index)
    {
        return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
    }

    // A shape whose material went away uses the default.
    const MaterialDesc& BulletScene::GetMaterialDesc(uint16_t index) const
    {
        if (index < m_Materials.size() && m_Materials[index] != nullptr)
            return m_Materials[index]->GetDesc();
        return m_Materials[0]->GetDesc();
    }

    Actor* BulletScene::createActor(const ActorDesc& desc)
    {
        if (!desc.IsValid())
            return nullptr;
        // The vector owns the actor through a pointer, so the address handed out stays valid when
        // the vector grows or is reordered.
        m_Actors.push_back(std::make_unique<BulletActor>(*this, desc));
        return m_Actors.back().get();
    }

    // Everything that refers to the actor lets go before it is destroyed: joints unbind, contact
    // and trigger records are dropped, cloths forget it. Joints stay in the scene, unbound, until
    // releaseJoint. An actor that is not in this scene is ignored.
    void BulletScene::releaseActor(Actor& actor)
    {
        for (size_t i = 0; i < m_Actors.size(); ++i)
            if (m_Actors[i].get() == &actor)
            {
                for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
                    if (joint->Involves(actor))
                        joint->Unbind();
                ForgetActor(*m_Actors[i]);
                for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
                    cloth->ForgetActor(*m_Actors[i]);
                // Swapping with the last element avoids shifting the rest, so the order of
                // m_Actors is not kept. A reference into the vector may name another actor after
                // this line.
                std::swap(m_Actors[i], m_Actors.back());
                m_Actors.pop_back();
                return;
            }
    }

    // Notes the velocities of bodies that cloth may touch but must not push. The soft solve that
    // follows can change them, and simulate puts them back afterwards.
    void BulletScene::AfterRigidStep(btDynamicsWorld* world, btScalar)
    {
        BulletScene& scene = *static_cast<BulletScene*>(world->getWorldUserInfo());
        std::set<btRigidBody*> oneWay, twoWay;
        for (const std::unique_ptr<BulletCloth>& cloth : scene.m_Cloths)
            cloth->CollectTouchedBodies((cloth->getFlags() & kClothCollisionTwoWay) != 0 ? twoWay : oneWay);
        // Two-way wins: a body touched by a one-way and a two-way cloth is not held, or the push
        // of the second would be undone too. The sets also keep a body touched by several cloths
        // from being listed twice.
        for (btRigidBody* body : oneWay)
            if (twoWay.count(body) == 0)
                scene.m_OneWayBodies.push_back(
                    HeldVelocity { body, body->getLinearVelocity(), body->getAngularVelocity() });
    }

    Cloth* BulletScene::createCloth(const ClothDesc& desc)
    {
        if (!desc.IsValid())
        {
            // Unlike createActor and createJoint, which only return null, a refused cloth is also
            // reported through the SDK.
            m_SDK.ReportError(1, "createCloth: the description is not valid", __FILE__, __LINE__);
            return nullptr;
        }
        m_Cloths.push_back(std::make_unique<BulletCloth>(*this, desc));
        return m_Cloths.back().get();
    }

    void BulletScene::releaseCloth(Cloth& cloth)
    {
        for (size_t i = 0; i < m_Cloths.size(); ++i)
            if (m_Cloths[i].get() == &cloth)
            {
                std::swap(m_Cloths[i], m_Cloths.back());
                m_Cloths.pop_back();
                return;
            }
    }

    Joint* BulletScene::createJoint(const JointDesc& desc)
    {
        if (!desc.IsValid())
            return nullptr;
        // The joint is given the scene, which stays its owner; callers hold a plain pointer until
        // releaseJoint.
        m_Joints.push_back(std::make_unique<BulletJoint>(*this, desc));
        return m_Joints.back().get();
    }

    void BulletScene::releaseJoint(Joint& joint)
    {
        for (size_t i = 0; i < m_Joints.size(); ++i)
            if (m_Joints[i].get() == &joint)
            {
                std::swap(m_Joints[i], m_Joints.back());
                m_Joints.pop_back();
                return;
            }
    }

    uint32_t BulletScene::getNbStaticShapes() const
    {
        uint32_t count = 0;
        // Counts shapes, not actors, and includes triggers: a static actor with three shapes adds
        // 3.
        for (const std::unique_ptr<BulletActor>& actor : m_Actors)
            if (!actor->isDynamic())
                count += actor->getNbShapes();
        return count;
    }

    // Erasing the records sends no event, so the listeners get no end-touch or leave for a
    // released actor.
    void BulletScene::ForgetActor(const BulletActor& actor)
    {
        for (auto it = m_Touching.begin(); it != m_Touching.end();)
            it = (it->second.actors[0] == &actor || it->second.actors[1] == &actor) ? m_Touching.erase(it) : ++it;
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
            ForgetShape(static_cast<const BulletShape&>(*actor.getShapes()[i]));
    }

    // Drops trigger overlaps and ignored pairs that name the shape, since a later shape could get
    // the same address and inherit them. Touching pairs belong to actors, which may still meet
    // through other shapes, so these stay and only their points lose the shape pointer.
    void BulletScene::ForgetShape(const BulletShape& shape)
    {
        for (auto it = m_Overlapping.begin(); it != m_Overlapping.end();)
            it = (it->first == &shape || it->second == &shape) ? m_Overlapping.erase(it) : ++it;
        for (auto it = m_IgnoredShapePairs.begin(); it != m_IgnoredShapePairs.end();)
            it = (it->first == &shape || it->second == &shape) ? m_IgnoredShapePairs.erase(it) : ++it;
        for (auto& [key, touch] : m_Touching)
            for (ContactPoint& point : touch.points)
            {
                if (point.shape0 == &shape)
                    point.shape0 = nullptr;
                if (point.shape1 == &shape)
                    point.shape1 = nullptr;
            }
    }

    // Decides whether two objects may meet at all; the broadphase filter and SweepSkeletonSphere
    // both rely on it. The checks run from cheap to costly, with the search of ignored pairs last.
    bool BulletScene::ShouldCollide(const btCollisionObject& a, const btCollisionObject& b) const
    {
        if (a.getUserIndex() == kClothObject || b.getUserIndex() == kClothObject)
        {
            // A cloth meets solid actors only; the soft body keeps its own contacts, outside the reports.
            const btCollisionObject& other = a.getUserIndex() == kClothObject ? b : a;
            // The cast holds because this picks the side that is not `other`. With two cloths,
            // `other` is the second one, and the next test refuses the pair.
            const BulletCloth& cloth = *static_cast<const BulletCloth*>((&other == &a ? b : a).getUserPointer());
            if (other.getUserIndex() != kActorObject || ActorOf(other)->readActorFlag(kDisableCollision))
                return false;
            return cloth.CollidesWith(GroupOf(other));
        }
        const BulletShape* triggerA = TriggerOf(a);
        const BulletShape* triggerB = TriggerOf(b);
        // Two triggers report nothing about each other. CollectReports counts on this and expects
        // a solid body on the other side of a trigger.
        if (triggerA != nullptr && triggerB != nullptr)
            return false;
        const BulletActor& actorA = *ActorOf(a);
        const BulletActor& actorB = *ActorOf(b);
        // A trigger has its own object beside its actor's body, so without the first test it would
        // report the actor it belongs to.
        if (&actorA == &actorB || actorA.readActorFlag(kDisableCollision) || actorB.readActorFlag(kDisableCollision))
            return false;
        // Nothing simulated on either side: only a trigger touched by a moving (kinematic) actor counts.
        if (!Simulated(actorA) && !Simulated(actorB) &&
            !((triggerA != nullptr || triggerB != nullptr) && (actorA.isDynamic() || actorB.isDynamic())))
            return false;
        if (!GroupsCollide(GroupOf(a), GroupOf(b)))
            return false;
        // The usual case ends here and avoids building the shape lists below for each new pair.
        if (m_IgnoredShapePairs.empty())
            return true;
        // A trigger object stands for one shape, a solid body for all the shapes of its actor.
        auto shapesOf = [](const btCollisionObject& object, const BulletShape* trigger) {
            std::vector<const void*> shapes;
            if (trigger != nullptr)
                shapes.push_back(trigger);
            else
                for (uint32_t i = 0; i < ActorOf(object)->getNbShapes(); ++i)
                    shapes.push_back(ActorOf(object)->getShapes()[i]);
            return shapes;
        };
        // The broadphase pairs whole objects, so one ignored shape pair turns the two objects away
        // altogether. For actors of 3 and 2 shapes, up to 6 keys are looked up.
        for (const void* s1 : shapesOf(a, triggerA))
            for (const void* s2 : shapesOf(b, triggerB))
                if (m_IgnoredShapePairs.count(Key(std::min(s1, s2), std::max(s1, s2))) != 0)
                    return false;
        return true;
    }

    // Returns the part of the way from start to end that a sphere can go before it meets a solid
    // body, or 1 if nothing is hit. A result of 0.25 on a path of 2 lets the centre travel 0.5.
    // The world must exist by now.
    float BulletScene::SweepSkeletonSphere(const BulletActor& actor, float radius, const btVector3& start,
                                           const btVector3& end, bool dynamics) const
    {
        struct Sweep : btCollisionWorld::ClosestConvexResultCallback
        {
            Sweep(const BulletScene& scene, const btCollisionObject& body, bool dynamics, const btVector3& start,
                  const btVector3& end)
                : ClosestConvexResultCallback(start, end), scene(scene), body(body), dynamics(dynamics)
            {
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                const btCollisionObject& other = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Triggers and cloth do not stop the sphere, and neither does the body it is swept
                // for.
                if (other.getUserIndex() != kActorObject || &other == &body)
                    return false;
                // Without `dynamics`, simulated actors are passed through, so only static and
                // kinematic ones can stop the sphere. The scene's pair rules apply in both cases.
                return (dynamics || !Simulated(*ActorOf(other))) && scene.ShouldCollide(body, other);
            }
            const BulletScene& scene;
            const btCollisionObject& body;
            bool dynamics;
        };
        btSphereShape sphere(radius);
        Sweep sweep(*this, actor.GetBody(), dynamics, start, end);
        btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
        from.setOrigin(start);
        to.setOrigin(end);
        m_World->world.convexSweepTest(&sphere, from, to, sweep);
        return sweep.hasHit() ? float(sweep.m_closestHitFraction) : 1.0F;
    }

    // Advances the scene by one step and leaves the results pending for fetchResults. A step of 0
    // is allowed and only refreshes the contacts.
    bool BulletScene::simulate(float elapsedTime)
    {
        if (!std::isfinite(elapsedTime) || elapsedTime < 0.0F)
        {
            m_SDK.ReportError(1, "simulate: the step must be a finite time of 0 or more", __FILE__, __LINE__);
            return false;
        }
        // Time beyond the limit is dropped, not carried over: with a limit of 1, a call with 1.5
        // advances the scene by 1.
        float step = std::min(elapsedTime, m_MaxTimeStep);
        // Must run before the step, so that its contacts already follow the changed group table.
        RefilterChangedGroups();
        // Bullet solves a world at one count of iterations: the most that a moving body asks for.
        uint32_t iterations = 0;
        for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        {
            actor->PrepareStep();
            actor->ApplyDamping(step);
            actor->StepWheels(step);
            if (actor->IsMoving())
                iterations = std::max(iterations, actor->getSolverIterationCount());
        }
        // When no actor is moving the solver keeps its last count, as 0 iterations would solve
        // nothing.
        if (m_World != nullptr && iterations > 0)
            m_World->world.getSolverInfo().m_numIterations = int(iterations);
        for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
            joint->PrepareStep(step);
        for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
            cloth->PrepareStep();
        // AfterRigidStep appends to this list during the step, so the entries of the last one must
        // be gone before it starts.
        m_OneWayBodies.clear();
        // With 0 as the most substeps, Bullet takes the time as one variable step instead of
        // cutting it into fixed ones. The tick callback thus runs once per call.
        if (m_World != nullptr && step > 0.0F)
            m_World->world.stepSimulation(step, 0, step);
        else if (m_World != nullptr)
            m_World->world.performDiscreteCollisionDetection();
        // Cloth touching a body only one way leaves its velocity as the rigid step left it.
        for (const HeldVelocity& held : m_OneWayBodies)
        {
            // Runs before FinishStep, so the actors finish their step with the restored
            // velocities.
            held.body->setLinearVelocity(held.linear);
            held.body->setAngularVelocity(held.angular);
        }
        for (const std::unique_ptr<BulletActor>& actor : m_Actors)
            actor->FinishStep();
        if (step > 0.0F)
            for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
                cloth->FinishStep();
        m_ResultsPending = true;
        m_PendingStep = step;
        return true;
    }

    bool BulletScene::fetchResults()
    {
        if (!m_ResultsPending)
            return false;
        // Cleared before the listeners run, so a fetchResults called from inside a report returns
        // false instead of reporting twice.
        m_ResultsPending = false;
        for (const std::unique_ptr<BulletCloth>& cloth : m_Cloths)
        {
            cloth->WriteResults();
            if (m_PendingStep > 0.0F)
                cloth->SleepWhenStill(m_PendingStep);
        }
        // Uses the clamped step that simulate stored, since the impulses to be turned into forces
        // were gathered over that time.
        CollectReports(m_PendingStep);
        ReportJointBreaks();
        return true;
    }

    // The report may not release the joint itself; it answers whether the scene should.
    void BulletScene::ReportJointBreaks()
    {
        // Gathered first, because releaseJoint reorders m_Joints and would upset a loop over it.
        // Without a listener the broken joints stay in the scene.
        std::vector<BulletJoint*> broken;
        for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
            if (joint->TakeBreak())
                broken.push_back(joint.get());
        for (BulletJoint* joint : broken)
            if (m_Notify != nullptr && m_Notify->onJointBreak(joint->GetBreakingImpulse(), *joint))
                releaseJoint(*joint);
    }

    // Sorts Bullet's contact points into trigger overlaps and touching actor pairs, then hands
    // both to the report methods. Keying by actors merges all manifolds of a pair into one record.
    void BulletScene::CollectReports(float step)
    {
        std::map<Key, Touch> touching;
        std::set<std::pair<BulletShape*, BulletShape*>> overlapping;
        const int manifolds = m_World != nullptr ? m_World->dispatcher.getNumManifolds() : 0;
        for (int m = 0; m < manifolds; ++m)
        {
            const btPersistentManifold& manifold = *m_World->dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject& object0 = *manifold.getBody0();
            const btCollisionObject& object1 = *manifold.getBody1();
            BulletShape* trigger0 = TriggerOf(object0);
            BulletShape* trigger1 = TriggerOf(object1);
            // Pairs whose groups ask for no events are not tracked at all.
            if (trigger0 == nullptr && trigger1 == nullptr &&
                (object0.getUserIndex() != kActorObject || object1.getUserIndex() != kActorObject ||
                 m_ActorPairFlags[ActorOf(object0)->getGroup() & 31][ActorOf(object1)->getGroup() & 31] == 0))
                continue;
            // The record is made at the first point that really touches. A manifold whose points
            // are all further apart than kTouchDistance leaves no trace, so its pair counts as not
            // touching.
            Touch* touch = nullptr;
            bool flipped = false;
            for (int p = 0; p < manifold.getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > kTouchDistance)
                    continue;
                if (trigger0 != nullptr || trigger1 != nullptr)
                {
                    // The part and index of a contact point say which shape of the other actor was
                    // met. If that side is not an actor, there is nothing to report.
                    BulletShape* other = trigger0 != nullptr
                                             ? (object1.getUserIndex() == kActorObject
                                                    ? ActorOf(object1)->ShapeOfPart(point.m_partId1, point.m_index1)
                                                    : nullptr)
                                             : ActorOf(object0)->ShapeOfPart(point.m_partId0, point.m_index0);
                    if (other != nullptr)
                        overlapping.insert(std::make_pair(trigger0 != nullptr ? trigger0 : trigger1, other));
                    continue;
                }
                BulletActor* actor0 = ActorOf(object0);
                BulletActor* actor1 = ActorOf(object1);
                if (touch == nullptr)
                {
                    Key key(std::min<const void*>(actor0, actor1), std::max<const void*>(actor0, actor1));
                    auto found = m_Touching.find(key);
                    auto [it, added] = touching.try_emplace(key);
                    touch = &it->second;
                    if (added)
                    {
                        // Bullet may list the same two bodies the other way round in a later step.
                        // A pair that already touched keeps its earlier order, so listeners see
                        // the same actor first from start to end.
                        bool keepOrder = found == m_Touching.end() || found->second.actors[0] == actor0;
                        touch->actors[0] = keepOrder ? actor0 : actor1;
                        touch->actors[1] = keepOrder ? actor1 : actor0;
                    }
                    // Judged anew for each manifold, as the record may come from an earlier one
                    // that listed the bodies in the other order.
                    flipped = touch->actors[0] != actor0;
                }
                BulletShape* shape0 = actor0->ShapeOfPart(point.m_partId0, point.m_index0);
                BulletShape* shape1 = actor1->ShapeOfPart(point.m_partId1, point.m_index1);
                Vector3f normal = FromBt(point.m_normalWorldOnB);
                // Bullet solves friction along two directions across the normal; the sum of each
                // direction times its impulse is the whole friction impulse.
                Vector3f friction = FromBt(point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                           point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2);
                if (flipped)
                {
                    // Shapes, normal and friction must turn together, or impulses from differently
                    // ordered manifolds would cancel instead of adding up.
                    std::swap(shape0, shape1);
                    normal = -normal;
                    friction = -friction;
                }
                // Summed over all points of the pair: impulses of 2 and 3 along (0, 1, 0) give (0,
                // 5, 0).
                touch->normalImpulse += normal * point.getAppliedImpulse();
                touch->frictionImpulse += friction;
                touch->points.push_back(ContactPoint { shape0, shape1, FromBt(point.getPositionWorldOnB()), normal });
            }
        }
        ReportTriggers(overlapping);
        ReportContacts(touching, step);
    }

    // Compares this step's overlaps with the last ones. With A and B before and B and C now, C
    // enters, B stays and A leaves.
    void BulletScene::ReportTriggers(std::set<std::pair<BulletShape*, BulletShape*>>& now)
    {
        std::vector<std::pair<std::pair<BulletShape*, BulletShape*>, uint32_t>> events;
        for (const auto& pair : now)
            events.emplace_back(pair, m_Overlapping.count(pair) != 0 ? kTriggerOnStay : kTriggerOnEnter);
        for (const auto& pair : m_Overlapping)
            if (now.count(pair) == 0)
                events.emplace_back(pair, kTriggerOnLeave);
        // Stored before the listeners are called and also when there is none, so one installed
        // later does not get an enter for an old overlap.
        m_Overlapping.swap(now);
        if (m_TriggerReport == nullptr)
            return;
        for (const auto& [pair, status] : events)
            if (pair.first->getFlag(status))
                m_TriggerReport->onTrigger(*pair.first, *pair.second, status);
    }

    void BulletScene::ReportContacts(std::map<Key, Touch>& now, float step)
    {
        // Force is impulse over time: an impulse of 0.5 in a step of 0.02 is a force of 25. A zero
        // step has no time to divide by and reports forces of 0.
        float toForce = step > 0.0F ? 1.0F / step : 0.0F;
        auto report = [&](const Touch& touch, uint32_t events) {
            // Only events that the two groups ask for are passed on. The mask keeps the index
            // inside the table of 32.
            events &= m_ActorPairFlags[touch.actors[0]->getGroup() & 31][touch.actors[1]->getGroup() & 31];
            if (events == 0 || m_ContactReport == nullptr)
                return;
            ContactPair pair;
            pair.actors[0] = touch.actors[0];
            pair.actors[1] = touch.actors[1];
            pair.sumNormalForce = touch.normalImpulse * toForce;
            pair.sumFrictionForce = touch.frictionImpulse * toForce;
            pair.points = &touch.points;
            m_ContactReport->onContactNotify(pair, events);
        };
        std::map<Key, Touch> previous;
        previous.swap(m_Touching);
        // m_Touching already holds the new state when the first listener runs, and `previous`
        // keeps the old one for the comparison.
        m_Touching.swap(now);
        for (const auto& [key, touch] : m_Touching)
            report(touch, previous.count(key) != 0 ? kNotifyOnTouch : kNotifyOnStartTouch);
        for (auto& [key, touch] : previous)
            if (m_Touching.count(key) == 0)
            {
                // The pair has parted, so its old points and impulses no longer hold. The event
                // carries the two actors, no points and zero forces.
                touch.points.clear();
                touch.normalImpulse = touch.frictionImpulse = Vector3f();
                report(touch, kNotifyOnEndTouch);
            }
    }
} // namespace physicskit
