/*
 * Wraps a Bullet soft body as a cloth that can be pinned, attached to shapes, put to sleep and
 * torn. The constructor turns triangles into nodes, stretch links and faces; setters store into
 * the description, and ApplySettings passes on what Bullet itself needs. PrepareStep belongs
 * before the world step, as it places held vertices and adds forces; FinishStep then handles self
 * collision and tearing, and WriteResults copies the outcome to the caller's buffers. Rest
 * positions, parents and anchor sources run parallel to Bullet's node and anchor arrays, so code
 * that grows or shrinks one side must do the same to the other.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace physicskit
{
    namespace
    {
        // The distance over which links across two triangles hold the cloth's bend: one node between.
        const int kBendingDistance = 2;
    }

    // Builds the body in a fixed order: masses, nodes, links and faces, the shuffle, then
    // settings, and the world last, once the body is complete. The triangle indices are used
    // directly as positions in the point array, so they must be below the number of points.
    BulletCloth::BulletCloth(BulletScene& scene, const ClothDesc& desc)
        : m_Scene(scene), m_Desc(desc), m_BendingMaterial(nullptr), m_StretchLinks(0), m_Sleeping(false),
          m_InWorld(false), m_WakeCounter(kDefaultWakeCounter)
    {
        const int count = int(desc.points.size());
        // Each vertex weighs a third of its triangles' area; one on no triangle takes the mean weight.
        std::vector<btVector3> positions;
        std::vector<btScalar> masses(size_t(count), 0.0F);
        for (const Vector3f& point : desc.points)
            positions.push_back(ToBt(point));
        btScalar total = 0.0F;
        for (size_t t = 0; t + 2 < desc.triangles.size(); t += 3)
        {
            const uint16_t* i = &desc.triangles[t];
            // Half the cross product's length is the triangle's area. With legs of 1 and 1 and a
            // density of 0.3 the area is 0.5, the triangle weighs 0.15 and each corner receives
            // 0.05.
            const btScalar third =
                (positions[i[1]] - positions[i[0]]).cross(positions[i[2]] - positions[i[0]]).length() * 0.5F *
                desc.density / 3.0F;
            for (int k = 0; k < 3; ++k)
                masses[i[k]] += third;
            total += 3.0F * third;
        }
        // The floor keeps the mean above zero when the triangles have no area or the density is
        // zero. Bullet reads a mass of zero as a vertex that cannot move, so a loose vertex left
        // at zero would hang in place.
        const btScalar mean = std::max(total / btScalar(count), btScalar(1e-6F));
        for (btScalar& mass : masses)
            if (!(mass > 0.0F))
                mass = mean;
        m_Body = std::make_unique<btSoftBody>(&scene.GetWorld().getWorldInfo(), count, positions.data(), masses.data());
        // Neighbouring triangles share an edge but list it in opposite directions. Storing the
        // smaller index first makes 7-3 and 3-7 the same pair, so the edge gets one link; a second
        // would be solved twice per iteration.
        std::set<std::pair<int, int>> edges;
        for (size_t t = 0; t + 2 < desc.triangles.size(); t += 3)
        {
            const int i[3] = { desc.triangles[t], desc.triangles[t + 1], desc.triangles[t + 2] };
            for (int k = 0; k < 3; ++k)
            {
                const int a = std::min(i[k], i[(k + 1) % 3]);
                const int b = std::max(i[k], i[(k + 1) % 3]);
                if (a != b && edges.insert(std::make_pair(a, b)).second)
                    m_Body->appendLink(a, b);
            }
            m_Body->appendFace(i[0], i[1], i[2]);
            // Bullet shuffles its faces; the tag keeps each one's place in the description.
            m_Body->m_faces[m_Body->m_faces.size() - 1].m_tag = reinterpret_cast<void*>(t / 3);
        }
        // Shuffling spreads the links so the solver's result leans less on the order of the
        // triangles. It has to come before ApplySettings adds bending links, because stretch links
        // must fill the first m_StretchLinks places of the array.
        m_Body->randomizeConstraints();
        m_StretchLinks = m_Body->m_links.size();
        // Indexed by node number and kept for the cloth's whole life: rest lengths are recomputed
        // from these places, and self collision uses them to recognise neighbours.
        m_RestPositions = positions;
        // At first each vertex is its own parent; Split appends the parent of the vertex it
        // divides.
        for (int i = 0; i < count; ++i)
            m_Parents.push_back(uint16_t(i));
        // Full anchor hardness, so that an anchor corrects the whole of its error and not a part
        // of it.
        m_Body->m_cfg.kAHR = 1.0F;
        // The pointer and the index let code holding only the collision object find its way back
        // to this cloth.
        m_Body->setUserPointer(this);
        m_Body->setUserIndex(kClothObject);
        ApplySettings();
        m_Body->updateNormals();
        SetInWorld(IsSimulated());
    }

    // The world holds a plain pointer to the body, so the body must leave it before m_Body is
    // destroyed.
    BulletCloth::~BulletCloth() { SetInWorld(false); }

    // Pushes the description into Bullet and may be called any number of times. Bending links
    // exist only while the flag is set and the stiffness is above zero; they are created or
    // dropped on a change of that state, and otherwise only their material is updated.
    void BulletCloth::ApplySettings()
    {
        const uint32_t flags = m_Desc.flags;
        m_Body->m_materials[0]->m_kLST = m_Desc.stretchingStiffness;
        const bool bending = (flags & kClothBending) != 0 && m_Desc.bendingStiffness > 0.0F;
        if (bending && m_BendingMaterial == nullptr)
        {
            m_BendingMaterial = m_Body->appendMaterial();
            m_BendingMaterial->m_kLST = m_Desc.bendingStiffness;
            m_Body->generateBendingConstraints(kBendingDistance, m_BendingMaterial);
        }
        else if (!bending && m_BendingMaterial != nullptr)
        {
            // Bending links sit behind the stretch links, so cutting the array at m_StretchLinks
            // removes exactly those. They point to the bending material and must go before it is
            // freed; that material was appended last, which is why pop_back takes the right one.
            m_Body->m_links.resize(m_StretchLinks);
            m_Body->m_materials.pop_back();
            btAlignedFree(m_BendingMaterial);
            m_BendingMaterial = nullptr;
        }
        if (m_BendingMaterial != nullptr)
            m_BendingMaterial->m_kLST = m_Desc.bendingStiffness;
        m_Body->m_cfg.kDP = (flags & kClothDamping) != 0 ? m_Desc.dampingCoefficient : 0.0F;
        m_Body->m_cfg.kPR = (flags & kClothPressure) != 0 ? m_Desc.pressure : 0.0F;
        m_Body->m_cfg.kDF = m_Desc.friction;
        m_Body->m_cfg.piterations = int(m_Desc.solverIterations);
        m_Body->getCollisionShape()->setMargin(m_Desc.thickness);
        // Link constants depend on the stiffness, and new bending links were measured on the
        // cloth's present shape, so both are worked out again.
        RefreshConstants();
    }

    // Derives rest lengths from m_RestPositions, not from where the vertices are now. Bullet's own
    // refresh, which it runs in a step when m_bUpdateRtCst is set, would take the current shape as
    // the rest shape and make any stretch permanent. Clearing the flag at the end keeps that from
    // happening, so this must run before the step whenever masses or links have changed.
    void BulletCloth::RefreshConstants()
    {
        // Links store node pointers; the distance from the first node gives the index into the
        // parallel arrays.
        const btSoftBody::Node* first = &m_Body->m_nodes[0];
        for (int i = 0; i < m_Body->m_links.size(); ++i)
        {
            btSoftBody::Link& link = m_Body->m_links[i];
            link.m_rl =
                m_RestPositions[size_t(link.m_n[0] - first)].distance(m_RestPositions[size_t(link.m_n[1] - first)]);
            // Bullet's link solver compares squared lengths, so the squared rest length has to
            // change along with m_rl.
            link.m_c1 = link.m_rl * link.m_rl;
        }
        m_Body->updateLinkConstants();
        m_Body->updateArea();
        m_Body->m_bUpdateRtCst = false;
    }

    // The only place that adds the body to the world or removes it. m_InWorld makes repeated calls
    // harmless, and the stepping methods read it to skip a cloth that is out of the world.
    void BulletCloth::SetInWorld(bool inWorld)
    {
        if (inWorld == m_InWorld)
            return;
        m_InWorld = inWorld;
        if (inWorld)
            m_Scene.GetWorld().addSoftBody(m_Body.get());
        else
            m_Scene.GetWorld().removeSoftBody(m_Body.get());
    }

    void BulletCloth::setBendingStiffness(float value)
    {
        m_Desc.bendingStiffness = value;
        ApplySettings();
    }

    void BulletCloth::setStretchingStiffness(float value)
    {
        m_Desc.stretchingStiffness = value;
        ApplySettings();
    }

    void BulletCloth::setDampingCoefficient(float value)
    {
        m_Desc.dampingCoefficient = value;
        ApplySettings();
    }

    void BulletCloth::setThickness(float value)
    {
        m_Desc.thickness = value;
        ApplySettings();
    }

    void BulletCloth::setSelfCollisionThickness(float value) { m_Desc.selfCollisionThickness = value; }

    void BulletCloth::setFriction(float value)
    {
        m_Desc.friction = value;
        ApplySettings();
    }

    void BulletCloth::setPressure(float value)
    {
        m_Desc.pressure = value;
        ApplySettings();
    }

    void BulletCloth::setCollisionResponseCoefficient(float value) { m_Desc.collisionResponseCoefficient = value; }
    void BulletCloth::setTearFactor(float value) { m_Desc.tearFactor = value; }
    void BulletCloth::setAttachmentTearFactor(float value) { m_Desc.attachmentTearFactor = value; }
    void BulletCloth::setAttachmentResponseCoefficient(float value) { m_Desc.attachmentResponseCoefficient = value; }
    void BulletCloth::setExternalAcceleration(const Vector3f& acceleration)
    {
        // A changing push (a gusty wind) keeps an awake cloth from falling asleep, however slowly it moves.
        if (acceleration != m_Desc.externalAcceleration)
            m_WakeCounter = kDefaultWakeCounter;
        m_Desc.externalAcceleration = acceleration;
    }

    void BulletCloth::setFlags(uint32_t flags)
    {
        // The exclusive or leaves just the bits that differ, so pairs are filtered again only when
        // the collision flag flips. It must be taken before the new flags overwrite the old ones,
        // while the refiltering waits until CollidesWith can answer with the new value.
        bool filterChanged = ((flags ^ m_Desc.flags) & kClothDisableCollision) != 0;
        m_Desc.flags = flags;
        ApplySettings();
        SetInWorld(IsSimulated());
        if (filterChanged)
            m_Scene.RefilterPairs(*m_Body);
    }

    void BulletCloth::setGroup(uint16_t group)
    {
        if (group == m_Desc.collisionGroup)
            return;
        m_Desc.collisionGroup = group;
        m_Scene.RefilterPairs(*m_Body);
    }

    bool BulletCloth::CollidesWith(uint16_t group) const
    {
        return (m_Desc.flags & kClothDisableCollision) == 0 && m_Scene.GroupsCollide(m_Desc.collisionGroup, group);
    }

    // Holds the vertices that lie inside the shape or within the cloth's thickness of it at the
    // moment of the call; vertices that reach it later are not picked up. With a thickness of
    // 0.05, a vertex 0.04 outside the surface gives a distance of about -0.01 and is taken.
    void BulletCloth::attachToShape(const Shape& shape, uint32_t attachmentFlags)
    {
        const BulletShape& bulletShape = static_cast<const BulletShape&>(shape);
        // Only convex geometry has an inside to test the vertices against.
        if (!bulletShape.GetGeometry().isConvex())
            return;
        const btConvexShape& geometry = static_cast<const btConvexShape&>(bulletShape.GetGeometry());
        const btTransform pose = ToBt(bulletShape.GetGeometryGlobalPose());
        const BulletActor& actor = bulletShape.GetBulletActor();
        btRigidBody& body = actor.GetBody();
        // A body that is not simulated, or one attached one way, holds its vertices exactly; a simulated
        // one attached both ways through anchors, which pull both ways.
        const bool moved = actor.isDynamic() && !actor.IsKinematic() && (attachmentFlags & kClothAttachmentTwoWay) != 0;
        const bool tearable = (attachmentFlags & kClothAttachmentTearable) != 0;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btGjkEpaSolver2::sResults results;
            // The vertex's sphere of the cloth's thickness against the shape.
            if (btGjkEpaSolver2::SignedDistance(m_Body->m_nodes[i].m_x, m_Desc.thickness, &geometry, pose, results) <=
                0.0F)
            {
                if (!moved)
                    Pin(i, &body, &shape, tearable);
                else
                {
                    // Passing true stops the cloth from colliding with the body it hangs on. The
                    // source is pushed straight after the anchor so that both arrays keep the same
                    // index for the same attachment.
                    m_Body->appendAnchor(i, &body, true);
                    m_AnchorSources.push_back(AnchorSource { &shape, tearable });
                }
            }
        }
    }

    // Asks the predicate about each anchor by index and drops the ones it accepts. Going from the
    // back means the element swapped into a gap has already been tested. Both arrays get the same
    // swap and pop, or later sources would describe the wrong anchors.
    void BulletCloth::RemoveAnchors(const std::function<bool(int anchor)>& remove)
    {
        for (int i = m_Body->m_anchors.size() - 1; i >= 0; --i)
            if (remove(i))
            {
                // Bullet marks an anchored node with this flag; a released one must lose it to be
                // treated as free again.
                m_Body->m_anchors[i].m_node->m_battach = 0;
                m_Body->m_anchors.swap(i, m_Body->m_anchors.size() - 1);
                m_Body->m_anchors.pop_back();
                std::swap(m_AnchorSources[size_t(i)], m_AnchorSources.back());
                m_AnchorSources.pop_back();
            }
    }

    // Holds a vertex by giving it zero mass, with its real mass kept in the pin for RemovePins to
    // restore. A vertex has at most one pin, so a second call replaces the first. With a body the
    // place is stored in the body's space, and PrepareStep follows it; without one the vertex
    // stays where it is.
    void BulletCloth::Pin(int node, const btRigidBody* body, const Shape* shape, bool tearable)
    {
        btSoftBody::Node& n = m_Body->m_nodes[node];
        auto found = std::find_if(m_Pins.begin(), m_Pins.end(), [&](const VertexPin& pin) { return pin.node == node; });
        const btVector3 local = body != nullptr ? body->getWorldTransform().inverse() * n.m_x : n.m_x;
        if (found == m_Pins.end())
            m_Pins.push_back(VertexPin { node, m_Body->getMass(node), body, shape, local, tearable });
        else
            *found = VertexPin { node, found->mass, body, shape, local, tearable };
        n.m_v = btVector3(0, 0, 0);
        m_Body->setMass(node, 0.0F);
        m_Body->m_bUpdateRtCst = true;
        // A held vertex inside a simulated body would push it away; anchors leave it alone the same way.
        if (body != nullptr && !body->isStaticOrKinematicObject() &&
            m_Body->m_collisionDisabledObjects.findLinearSearch(body) == m_Body->m_collisionDisabledObjects.size())
            m_Body->m_collisionDisabledObjects.push_back(body);
    }

    // Gives the accepted vertices their mass back. Erasing from the back shifts only pins that
    // were already tested.
    void BulletCloth::RemovePins(const std::function<bool(const VertexPin& pin)>& remove)
    {
        for (size_t i = m_Pins.size(); i-- > 0;)
            if (remove(m_Pins[i]))
            {
                m_Body->setMass(m_Pins[i].node, m_Pins[i].mass);
                m_Body->m_bUpdateRtCst = true;
                // Copied before the erase, which ends the pin's life. The body may collide with
                // the cloth again only when its last pin is gone.
                const btRigidBody* body = m_Pins[i].body;
                m_Pins.erase(m_Pins.begin() + std::ptrdiff_t(i));
                if (std::none_of(m_Pins.begin(), m_Pins.end(), [&](const VertexPin& pin) { return pin.body == body; }))
                    m_Body->m_collisionDisabledObjects.remove(body);
            }
    }

    void BulletCloth::detachFromShape(const Shape& shape)
    {
        RemoveAnchors([&](int anchor) { return m_AnchorSources[size_t(anchor)].shape == &shape; });
        RemovePins([&](const VertexPin& pin) { return pin.shape == &shape; });
    }

    // Pins and anchors keep plain pointers to the body and PrepareStep reads its transform, so
    // this has to be called while the actor's body still exists.
    void BulletCloth::ForgetActor(const BulletActor& actor)
    {
        const btRigidBody* body = &actor.GetBody();
        RemoveAnchors([&](int anchor) { return m_Body->m_anchors[anchor].m_body == body; });
        RemovePins([&](const VertexPin& pin) { return pin.body == body; });
    }

    // Adds the simulated bodies found in the soft body's current rigid contacts. Static and
    // kinematic ones are left out, and the set absorbs a body touched by several vertices.
    void BulletCloth::CollectTouchedBodies(std::set<btRigidBody*>& bodies) const
    {
        if (!m_InWorld)
            return;
        for (int i = 0; i < m_Body->m_rcontacts.size(); ++i)
        {
            // The scene's own bodies, reached through the contact.
            btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(m_Body->m_rcontacts[i].m_cti.m_colObj));
            if (body != nullptr && !body->isStaticOrKinematicObject())
                bodies.insert(body);
        }
    }

    void BulletCloth::attachVertexToGlobalPosition(uint32_t vertex, const Vector3f& position)
    {
        if (vertex >= uint32_t(m_Body->m_nodes.size()))
            return;
        btSoftBody::Node& n = m_Body->m_nodes[int(vertex)];
        // The previous position moves too, so the jump is not taken for motion.
        n.m_x = n.m_q = ToBt(position);
        Pin(int(vertex), nullptr, nullptr, false);
    }

    // Releases only vertices held at a global position; one held by a shape stays until it is
    // detached or torn. An index that is out of range matches no pin.
    void BulletCloth::freeVertex(uint32_t vertex)
    {
        RemovePins([&](const VertexPin& pin) { return pin.node == int(vertex) && pin.body == nullptr; });
    }

    // Every free vertex within the radius gets the full push, with no fall-off towards the edge; a
    // radius of zero or less reaches the whole cloth. Held vertices are skipped, which also keeps
    // the division by their inverse mass of zero from happening.
    void BulletCloth::addDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius,
                                            ForceMode mode)
    {
        const btVector3 centre = ToBt(position);
        const btVector3 push = ToBt(force);
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            if (node.m_im <= 0.0F || (radius > 0.0F && node.m_x.distance2(centre) > radius * radius))
                continue;
            // Forces gather in m_f until the next step, while impulses and velocity changes act on
            // the velocity at once. For a mass of 0.25, m_im is 4: an acceleration of 8 becomes a
            // force of 2, and an impulse of 2 adds a velocity of 8.
            switch (mode)
            {
            case kForce: node.m_f += push; break;
            case kAcceleration: node.m_f += push / node.m_im; break;
            case kImpulse: node.m_v += push * node.m_im; break;
            case kVelocityChange: node.m_v += push; break;
            }
        }
    }

    void BulletCloth::wakeUp(float wakeCounterValue)
    {
        m_WakeCounter = wakeCounterValue;
        m_Sleeping = false;
        SetInWorld(IsSimulated());
    }

    void BulletCloth::putToSleep()
    {
        m_Sleeping = true;
        SetInWorld(false);
    }

    // Runs before the world step. Constants come first, so Bullet finds its update flag cleared;
    // held vertices then follow their bodies, ahead of the early return for a cloth without extra
    // acceleration.
    void BulletCloth::PrepareStep()
    {
        if (!m_InWorld)
            return;
        if (m_Body->m_bUpdateRtCst)
            RefreshConstants();
        for (const VertexPin& pin : m_Pins)
            if (pin.body != nullptr)
                m_Body->m_nodes[pin.node].m_x = pin.body->getWorldTransform() * pin.local;
        // Bullet pulls every soft body by the world's gravity; a cloth without gravity takes it back.
        btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
        if ((m_Desc.flags & kClothGravity) == 0)
            acceleration -= m_Scene.GetWorld().getWorldInfo().m_gravity;
        if (acceleration.isZero())
            return;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            // Dividing by the inverse mass turns the acceleration into a force. With gravity at
            // -10 and the flag off, a vertex of mass 0.5 gets +5, which cancels the -5 Bullet
            // applies.
            if (node.m_im > 0.0F)
                node.m_f += acceleration / node.m_im;
        }
    }

    // Copies what fits into the caller's buffers, cutting off at each maximum. Out of the world
    // nothing is written, so the buffers keep their last contents. Normals and the vertex count
    // are written only along with positions.
    void BulletCloth::WriteResults() const
    {
        if (!m_InWorld)
            return;
        const ClothReceiveBuffers& buffers = m_Desc.receiveBuffers;
        const btSoftBody::Node* first = &m_Body->m_nodes[0];
        if (buffers.positions != nullptr)
        {
            const uint32_t count = std::min(buffers.maxVertices, uint32_t(m_Body->m_nodes.size()));
            for (uint32_t i = 0; i < count; ++i)
            {
                buffers.positions[i] = FromBt(first[i].m_x);
                if (buffers.normals != nullptr)
                    buffers.normals[i] = FromBt(first[i].m_n);
            }
            if (buffers.numVertices != nullptr)
                *buffers.numVertices = count;
        }
        if (buffers.indices != nullptr)
        {
            const uint32_t count = std::min(buffers.maxIndices, uint32_t(m_Body->m_faces.size()) * 3);
            for (int f = 0; f < m_Body->m_faces.size(); ++f)
            {
                const btSoftBody::Face& face = m_Body->m_faces[f];
                // The tag is the triangle's number in the description, so triangle 4 lands at
                // indices 12 to 14 wherever the shuffle put it. A corner moved by a tear shows its
                // new vertex number here.
                const uint32_t at = uint32_t(reinterpret_cast<uintptr_t>(face.m_tag)) * 3;
                for (uint32_t k = 0; k < 3 && at + k < count; ++k)
                    buffers.indices[at + k] = uint16_t(face.m_n[k] - first);
            }
            if (buffers.numIndices != nullptr)
                *buffers.numIndices = count;
        }
        if (buffers.parentIndices != nullptr)
        {
            // One entry per vertex, naming the described vertex it came from. If vertex 5 of 100
            // splits, vertex 100 has parent 5, and a later split of vertex 100 yields another
            // vertex with parent 5.
            const uint32_t count = std::min(buffers.maxParentIndices, uint32_t(m_Parents.size()));
            std::copy(m_Parents.begin(), m_Parents.begin() + count, buffers.parentIndices);
            if (buffers.numParentIndices != nullptr)
                *buffers.numParentIndices = count;
        }
        else if (buffers.numParentIndices != nullptr)
            *buffers.numParentIndices = 0;
    }

    // Counts down while the fastest free vertex is below the sleep speed and starts over when one
    // is not. With 0.05 left and steps of 0.02, the third still step puts the cloth to sleep. That
    // takes it out of the world, after which WriteResults copies nothing.
    void BulletCloth::SleepWhenStill(float step)
    {
        if (!m_InWorld)
            return;
        // Kinematic bodies count as moving, since they may carry the cloth along at any time. A
        // cloth pinned to such a body, or held by an anchor, does not count down at all.
        const auto moving = [](const btRigidBody* body) { return body != nullptr && !body->isStaticObject(); };
        if (std::any_of(m_Pins.begin(), m_Pins.end(), [&](const VertexPin& pin) { return moving(pin.body); }) ||
            m_Body->m_anchors.size() > 0)
            return;
        btScalar fastest = 0.0F;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            if (m_Body->m_nodes[i].m_im > 0.0F)
                fastest = std::max(fastest, m_Body->m_nodes[i].m_v.length2());
        // A negative setting selects the default speed. Zero keeps the cloth awake, because even a
        // speed of zero reaches that threshold.
        const float sleep = m_Desc.sleepLinearVelocity < 0.0F ? kClothSleepVelocity : m_Desc.sleepLinearVelocity;
        if (fastest >= sleep * sleep)
            m_WakeCounter = kDefaultWakeCounter;
        else if ((m_WakeCounter -= step) <= 0.0F)
            putToSleep();
    }

    // Self collision goes first because it moves vertices, and the tear tests measure the result.
    // Attachments are tested before the cloth itself, so a vertex that is let go has its real mass
    // back when Split shares it out.
    void BulletCloth::FinishStep()
    {
        if (!m_InWorld)
            return;
        if ((m_Desc.flags & kClothSelfCollision) != 0)
            CollideWithItself();
        TearAttachments();
        if ((m_Desc.flags & kClothTearable) != 0)
            Tear();
    }

    void BulletCloth::CollideWithItself()
    {
        const btScalar reach = m_Desc.selfCollisionThickness;
        // A reach of zero would divide by zero in cellOf.
        if (!(reach > 0.0F))
            return;
        // Vertices sorted into cells one reach wide; each pair closer than the reach whose rest places
        // were not already that close (neighbours on the cloth) is pushed apart to the reach.
        auto cellOf = [&](const btVector3& x) {
            return std::array<long long, 3> { (long long)std::floor(x.x() / reach),
                                              (long long)std::floor(x.y() / reach),
                                              (long long)std::floor(x.z() / reach) };
        };
        std::map<std::array<long long, 3>, std::vector<int>> cells;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            cells[cellOf(m_Body->m_nodes[i].m_x)].push_back(i);
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            const std::array<long long, 3> cell = cellOf(m_Body->m_nodes[i].m_x);
            // Two points closer than one cell width differ by at most one cell along each axis, so
            // these 27 cells hold the possible partners.
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz)
                    {
                        auto found = cells.find({ cell[0] + dx, cell[1] + dy, cell[2] + dz });
                        if (found == cells.end())
                            continue;
                        for (int j : found->second)
                        {
                            // Taking only higher indices handles each pair once and keeps a vertex
                            // from meeting itself.
                            if (j <= i ||
                                m_RestPositions[size_t(i)].distance2(m_RestPositions[size_t(j)]) < reach * reach)
                                continue;
                            btSoftBody::Node& a = m_Body->m_nodes[i];
                            btSoftBody::Node& b = m_Body->m_nodes[j];
                            const btScalar weight = a.m_im + b.m_im;
                            const btVector3 apart = b.m_x - a.m_x;
                            const btScalar distance = apart.length();
                            // The weight is zero when both vertices are held, and then neither can
                            // give way.
                            if (distance >= reach || !(weight > 0.0F))
                                continue;
                            // Vertices in the same spot have no direction between them, so they
                            // are parted along the y axis.
                            const btVector3 normal = distance > SIMD_EPSILON ? apart / distance : btVector3(0, 1, 0);
                            // The gap is shared by inverse mass. With a reach of 0.1, a distance
                            // of 0.06 and inverse masses of 1 and 3, the push is 0.01: one vertex
                            // moves 0.01, the other 0.03, and they end 0.1 apart.
                            const btVector3 push = normal * ((reach - distance) / weight);
                            a.m_x -= push * a.m_im;
                            b.m_x += push * b.m_im;
                            // The two stop closing in; sliding past each other is left alone.
                            const btScalar closing = (b.m_v - a.m_v).dot(normal);
                            if (closing < 0.0F)
                            {
                                // With a closing speed of -2 and the same inverse masses the
                                // impulse is -0.5 along the normal. The velocities change by -0.5
                                // and +1.5, which brings the closing speed to zero.
                                const btVector3 impulse = normal * (closing / weight);
                                a.m_v += impulse * a.m_im;
                                b.m_v -= impulse * b.m_im;
                            }
                        }
                    }
        }
    }

    void BulletCloth::TearAttachments()
    {
        const auto tearable = [](const auto& hold) { return hold.tearable; };
        if (std::none_of(m_Pins.begin(), m_Pins.end(), tearable) &&
            std::none_of(m_AnchorSources.begin(), m_AnchorSources.end(), tearable))
            return;
        // A tearable attachment lets a vertex go once a link from it stretches past the attachment
        // tear factor, measured from where the body holds the vertex: an anchor's vertex gives way
        // towards the pull.
        const btSoftBody::Node* first = &m_Body->m_nodes[0];
        std::vector<btVector3> heldAt;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            heldAt.push_back(m_Body->m_nodes[i].m_x);
        for (int a = 0; a < m_Body->m_anchors.size(); ++a)
        {
            const btSoftBody::Anchor& anchor = m_Body->m_anchors[a];
            heldAt[size_t(anchor.m_node - first)] = anchor.m_body->getWorldTransform() * anchor.m_local;
        }
        std::vector<bool> overstretched(size_t(m_Body->m_nodes.size()), false);
        // Only stretch links count. With a rest length of 0.1 and a factor of 1.5, a link longer
        // than 0.15 marks both its ends. Marks are gathered before anything is released, so the
        // outcome does not depend on the order of the links.
        for (int l = 0; l < m_StretchLinks; ++l)
        {
            const btSoftBody::Link& link = m_Body->m_links[l];
            const size_t a = size_t(link.m_n[0] - first), b = size_t(link.m_n[1] - first);
            if ((heldAt[b] - heldAt[a]).length() > link.m_rl * m_Desc.attachmentTearFactor)
                overstretched[a] = overstretched[b] = true;
        }
        RemovePins([&](const VertexPin& pin) { return pin.tearable && overstretched[size_t(pin.node)]; });
        RemoveAnchors([&](int anchor) {
            return m_AnchorSources[size_t(anchor)].tearable &&
                   overstretched[size_t(m_Body->m_anchors[anchor].m_node - first)];
        });
    }

    // Splits vertices at overstretched links while there is room for more. The caller's position
    // buffer limits the count, so that a torn cloth still fits in it.
    void BulletCloth::Tear()
    {
        const btScalar factor = m_Desc.tearFactor;
        const uint32_t room =
            std::min<uint32_t>(m_Desc.receiveBuffers.positions != nullptr ? m_Desc.receiveBuffers.maxVertices
                                                                          : kMaxClothVertices,
                               kMaxClothVertices);
        // Vertices marked here are not split again in this pass. Both ends of a torn link and the
        // new twin are marked, so a tear advances step by step and does not shatter the cloth at
        // once.
        std::vector<bool> split(size_t(m_Body->m_nodes.size()), false);
        bool torn = false;
        for (int l = 0; l < m_StretchLinks && uint32_t(m_Body->m_nodes.size()) < room; ++l)
        {
            // Fetched anew on each round, because Split appends a node and may move the whole
            // array. Indices stay valid across that; pointers and references do not.
            const btSoftBody::Node* first = &m_Body->m_nodes[0];
            const btSoftBody::Link& link = m_Body->m_links[l];
            const int a = int(link.m_n[0] - first), b = int(link.m_n[1] - first);
            const btVector3 pull = m_Body->m_nodes[b].m_x - m_Body->m_nodes[a].m_x;
            if (!(pull.length() > link.m_rl * factor))
                continue;
            // The far end is tried only if the near one did not split. Its pull is reversed, so
            // that in both cases it points from the vertex along the link.
            const bool tornHere = (!split[size_t(a)] && Split(a, pull)) || (!split[size_t(b)] && Split(b, -pull));
            if (!tornHere)
                continue;
            torn = true;
            split.resize(size_t(m_Body->m_nodes.size()), true);
            split[size_t(a)] = split[size_t(b)] = true;
        }
        // Split has changed masses, and its added links took their rest length from the stretched
        // shape; both need the constants rebuilt.
        if (torn)
            RefreshConstants();
    }

    // Divides a vertex by the plane through it at right angles to the pull: triangles whose centre
    // lies on the pull's side go to a new twin, the rest keep the original. Returns false, with
    // nothing changed, when all the triangles are on one side, since that would open no crack.
    bool BulletCloth::Split(int node, const btVector3& pull)
    {
        btSoftBody::Node* old = &m_Body->m_nodes[node];
        const btVector3 at = old->m_x;
        std::vector<int> moved;
        int kept = 0;
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
        {
            const btSoftBody::Face& face = m_Body->m_faces[f];
            if (face.m_n[0] != old && face.m_n[1] != old && face.m_n[2] != old)
                continue;
            const btVector3 centre = (face.m_n[0]->m_x + face.m_n[1]->m_x + face.m_n[2]->m_x) / 3.0F;
            if ((centre - at).dot(pull) > 0.0F)
                moved.push_back(f);
            else
                ++kept;
        }
        if (moved.empty() || kept == 0)
            return false;
        // The mass goes with the triangles, share for share; a held vertex stays held, its twin is free.
        auto pin = std::find_if(m_Pins.begin(), m_Pins.end(), [&](const VertexPin& p) { return p.node == node; });
        const btScalar mass = pin != m_Pins.end() ? pin->mass : m_Body->getMass(node);
        // With a mass of 0.06 and two of six triangles moved, the twin gets 0.02 and the original
        // keeps 0.04. For a held vertex the remainder goes into its pin, as its mass in Bullet
        // must stay zero.
        const btScalar share = btScalar(moved.size()) / btScalar(moved.size() + size_t(kept));
        m_Body->appendNode(at, mass * share);
        if (pin != m_Pins.end())
            pin->mass = mass * (1.0F - share);
        else
            m_Body->setMass(node, mass * (1.0F - share));
        const int added = m_Body->m_nodes.size() - 1;
        // Appending may have moved the nodes, so the old pointer is no longer used. Bullet
        // redirects the pointers in its links and faces itself.
        btSoftBody::Node* original = &m_Body->m_nodes[node];
        btSoftBody::Node* twin = &m_Body->m_nodes[added];
        twin->m_q = original->m_q;
        twin->m_v = original->m_v;
        twin->m_n = original->m_n;
        m_Parents.push_back(m_Parents[size_t(node)]);
        m_RestPositions.push_back(m_RestPositions[size_t(node)]);
        // The moved list holds face numbers in rising order, so one cursor is enough to walk it
        // beside the faces. The two sets collect the neighbours on either side; a vertex in both
        // lies on the crack.
        std::set<const btSoftBody::Node*> movedSide, keptSide;
        for (int f = 0, next = 0; f < m_Body->m_faces.size(); ++f)
        {
            btSoftBody::Face& face = m_Body->m_faces[f];
            if (face.m_n[0] != original && face.m_n[1] != original && face.m_n[2] != original)
                continue;
            const bool move = next < int(moved.size()) && moved[size_t(next)] == f;
            next += move ? 1 : 0;
            for (btSoftBody::Node*& corner : face.m_n)
                if (corner == original)
                    corner = move ? twin : original;
                else
                    (move ? movedSide : keptSide).insert(corner);
        }
        // A link to a vertex on the moved side follows the twin; one along the crack goes to both. A
        // bending link reaches past the triangles, so the side of the crack its other end lies on decides.
        auto endAt = [&](const btSoftBody::Link& link) {
            return link.m_n[0] == original ? 0 : link.m_n[1] == original ? 1 : -1;
        };
        for (int l = m_StretchLinks; l < m_Body->m_links.size(); ++l)
        {
            btSoftBody::Link& link = m_Body->m_links[l];
            const int end = endAt(link);
            if (end >= 0 && (link.m_n[1 - end]->m_x - at).dot(pull) > 0.0F)
                link.m_n[end] = twin;
        }
        // The bound is fixed before the loop because links added inside it raise m_StretchLinks
        // and already belong to the twin.
        for (int l = 0, stretch = m_StretchLinks; l < stretch; ++l)
        {
            btSoftBody::Link& link = m_Body->m_links[l];
            const int end = endAt(link);
            if (end < 0)
                continue;
            btSoftBody::Node* other = link.m_n[1 - end];
            const bool onMoved = movedSide.count(other) != 0, onKept = keptSide.count(other) != 0;
            if (onMoved && !onKept)
                link.m_n[end] = twin;
            else if (onMoved && onKept)
            {
                // Appending may move the link array, so the link reference must not be used after
                // this. With 10 stretch and 4 bending links, the new one arrives at place 14 and
                // trades with the bending link at place 10, leaving 11 stretch links in front.
                m_Body->appendLink(twin, other, m_Body->m_links[l].m_material);
                // Stretch links come before the bending ones.
                m_Body->m_links.swap(m_StretchLinks, m_Body->m_links.size() - 1);
                ++m_StretchLinks;
            }
        }
        return true;
    }
} // namespace physicskit
