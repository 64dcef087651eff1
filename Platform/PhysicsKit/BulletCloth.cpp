#include "Platform/PhysicsKit/BulletKit.h"
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <set>

namespace physicskit
{
    namespace
    {
        // The distance over which links across two triangles hold the cloth's bend: one node between.
        const int kBendingDistance = 2;
    }

    BulletCloth::BulletCloth(BulletScene& scene, const ClothDesc& desc)
        : m_Scene(scene), m_Desc(desc), m_BendingMaterial(nullptr), m_StretchLinks(0), m_Sleeping(false),
          m_InWorld(false)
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
            const btScalar third =
                (positions[i[1]] - positions[i[0]]).cross(positions[i[2]] - positions[i[0]]).length() * 0.5F *
                desc.density / 3.0F;
            for (int k = 0; k < 3; ++k)
                masses[i[k]] += third;
            total += 3.0F * third;
        }
        const btScalar mean = std::max(total / btScalar(count), btScalar(1e-6F));
        for (btScalar& mass : masses)
            if (!(mass > 0.0F))
                mass = mean;
        m_Body = std::make_unique<btSoftBody>(&scene.GetWorld().getWorldInfo(), count, positions.data(), masses.data());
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
        }
        m_Body->randomizeConstraints();
        m_StretchLinks = m_Body->m_links.size();
        m_Body->m_cfg.kAHR = 1.0F;
        m_Body->setUserPointer(this);
        m_Body->setUserIndex(kClothObject);
        ApplySettings();
        m_Body->updateNormals();
        SetInWorld(IsSimulated());
    }

    BulletCloth::~BulletCloth() { SetInWorld(false); }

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
        m_Body->m_bUpdateRtCst = true;
    }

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
        m_Desc.externalAcceleration = acceleration;
    }

    void BulletCloth::setFlags(uint32_t flags)
    {
        m_Desc.flags = flags;
        ApplySettings();
        SetInWorld(IsSimulated());
    }

    bool BulletCloth::CollidesWith(uint16_t group) const
    {
        return (m_Desc.flags & kClothDisableCollision) == 0 && m_Scene.GroupsCollide(m_Desc.collisionGroup, group);
    }

    void BulletCloth::attachToShape(const Shape& shape, uint32_t)
    {
        const BulletShape& bulletShape = static_cast<const BulletShape&>(shape);
        // Only convex geometry has an inside to test the vertices against.
        if (!bulletShape.GetGeometry().isConvex())
            return;
        const btConvexShape& geometry = static_cast<const btConvexShape&>(bulletShape.GetGeometry());
        const btTransform pose = ToBt(bulletShape.GetGeometryGlobalPose());
        const BulletActor& actor = bulletShape.GetBulletActor();
        btRigidBody& body = actor.GetBody();
        // A body that is not simulated holds its vertices exactly; a simulated one through anchors,
        // which pull both ways.
        const bool moved = actor.isDynamic() && !actor.IsKinematic();
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btGjkEpaSolver2::sResults results;
            // The vertex's sphere of the cloth's thickness against the shape.
            if (btGjkEpaSolver2::SignedDistance(m_Body->m_nodes[i].m_x, m_Desc.thickness, &geometry, pose, results) <=
                0.0F)
            {
                if (!moved)
                    Pin(i, &body, &shape);
                else
                {
                    m_Body->appendAnchor(i, &body, true);
                    m_AnchorShapes.push_back(&shape);
                }
            }
        }
    }

    void BulletCloth::RemoveAnchors(const std::function<bool(int anchor)>& remove)
    {
        for (int i = m_Body->m_anchors.size() - 1; i >= 0; --i)
            if (remove(i))
            {
                m_Body->m_anchors[i].m_node->m_battach = 0;
                m_Body->m_anchors.swap(i, m_Body->m_anchors.size() - 1);
                m_Body->m_anchors.pop_back();
                std::swap(m_AnchorShapes[size_t(i)], m_AnchorShapes.back());
                m_AnchorShapes.pop_back();
            }
    }

    void BulletCloth::Pin(int node, const btRigidBody* body, const Shape* shape)
    {
        btSoftBody::Node& n = m_Body->m_nodes[node];
        auto found = std::find_if(m_Pins.begin(), m_Pins.end(), [&](const VertexPin& pin) { return pin.node == node; });
        const btVector3 local = body != nullptr ? body->getWorldTransform().inverse() * n.m_x : n.m_x;
        if (found == m_Pins.end())
            m_Pins.push_back(VertexPin { node, m_Body->getMass(node), body, shape, local });
        else
            *found = VertexPin { node, found->mass, body, shape, local };
        n.m_v = btVector3(0, 0, 0);
        m_Body->setMass(node, 0.0F);
    }

    void BulletCloth::RemovePins(
        const std::function<bool(int node, const btRigidBody* body, const Shape* shape)>& remove)
    {
        for (size_t i = m_Pins.size(); i-- > 0;)
            if (remove(m_Pins[i].node, m_Pins[i].body, m_Pins[i].shape))
            {
                m_Body->setMass(m_Pins[i].node, m_Pins[i].mass);
                m_Pins.erase(m_Pins.begin() + std::ptrdiff_t(i));
            }
    }

    void BulletCloth::detachFromShape(const Shape& shape)
    {
        RemoveAnchors([&](int anchor) { return m_AnchorShapes[size_t(anchor)] == &shape; });
        RemovePins([&](int, const btRigidBody*, const Shape* pinned) { return pinned == &shape; });
    }

    void BulletCloth::ForgetActor(const BulletActor& actor)
    {
        const btRigidBody* body = &actor.GetBody();
        RemoveAnchors([&](int anchor) { return m_Body->m_anchors[anchor].m_body == body; });
        RemovePins([&](int, const btRigidBody* pinned, const Shape*) { return pinned == body; });
    }

    void BulletCloth::attachVertexToGlobalPosition(uint32_t vertex, const Vector3f& position)
    {
        if (vertex >= uint32_t(m_Body->m_nodes.size()))
            return;
        btSoftBody::Node& n = m_Body->m_nodes[int(vertex)];
        n.m_x = n.m_q = ToBt(position);
        Pin(int(vertex), nullptr, nullptr);
    }

    void BulletCloth::freeVertex(uint32_t vertex)
    {
        RemovePins(
            [&](int node, const btRigidBody* body, const Shape*) { return node == int(vertex) && body == nullptr; });
    }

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
            switch (mode)
            {
            case kForce: node.m_f += push; break;
            case kAcceleration: node.m_f += push / node.m_im; break;
            case kImpulse: node.m_v += push * node.m_im; break;
            case kVelocityChange: node.m_v += push; break;
            }
        }
    }

    void BulletCloth::wakeUp(float)
    {
        m_Sleeping = false;
        SetInWorld(IsSimulated());
    }

    void BulletCloth::putToSleep()
    {
        m_Sleeping = true;
        SetInWorld(false);
    }

    void BulletCloth::PrepareStep()
    {
        if (!m_InWorld)
            return;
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
            if (node.m_im > 0.0F)
                node.m_f += acceleration / node.m_im;
        }
    }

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
        // Nothing tears, so the triangles are the description's, in its order.
        if (buffers.indices != nullptr)
        {
            const uint32_t count = std::min(buffers.maxIndices, uint32_t(m_Desc.triangles.size()));
            std::copy(m_Desc.triangles.begin(), m_Desc.triangles.begin() + count, buffers.indices);
            if (buffers.numIndices != nullptr)
                *buffers.numIndices = count;
        }
        if (buffers.numParentIndices != nullptr)
            *buffers.numParentIndices = 0;
    }
} // namespace physicskit
