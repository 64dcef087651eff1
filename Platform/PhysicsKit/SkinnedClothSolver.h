#pragma once
#include "Platform/PhysicsKit/Cloth.h"
#include <vector>

namespace physicskit
{
    // How far one vertex of a skinned cloth may leave its skinned position (16 bytes).
    struct ClothConstrainCoefficients
    {
        float maxDistance;
        float maxDistanceBias;
        float collisionSphereRadius;
        float collisionSphereDistance;
    };

    // A cloth that follows target ("constrain") positions: our own position-based solver, which keeps
    // the triangles' edges at their rest lengths by the stretching stiffness, each vertex within its
    // maximum distance of its target (the bias, from -1 to 1, shifts that sphere's centre along the
    // target normal by its fraction of the distance) and outside its collision sphere (of that radius,
    // centred that far plus the radius behind the target along the normal). It touches no scene, so it
    // may be stepped on any one thread at a time. Approximations: bending, pressure, tearing,
    // attachments, directed forces and the collision settings are kept but not simulated.
    class SkinnedClothSolver : public Cloth
    {
    public:
        // Null for a description the solver cannot simulate.
        static SkinnedClothSolver* Create(const ClothDesc& desc);
        ~SkinnedClothSolver() override = default;

        // Each reads count = the number of particles elements, stride bytes apart.
        void setPositions(const Vector3f* positions, uint32_t stride);
        void setConstrainPositions(const Vector3f* positions, uint32_t stride);
        void setConstrainNormals(const Vector3f* normals, uint32_t stride);
        void setConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t stride);
        void setGravity(const Vector3f& gravity) { m_Gravity = gravity; }
        // Advances by seconds (nothing for zero, negative or non-finite time) and writes the receive buffers.
        void step(float seconds);

        void setBendingStiffness(float value) override { m_Desc.bendingStiffness = value; }
        float getBendingStiffness() const override { return m_Desc.bendingStiffness; }
        void setStretchingStiffness(float value) override { m_Desc.stretchingStiffness = value; }
        float getStretchingStiffness() const override { return m_Desc.stretchingStiffness; }
        void setDampingCoefficient(float value) override { m_Desc.dampingCoefficient = value; }
        float getDampingCoefficient() const override { return m_Desc.dampingCoefficient; }
        void setThickness(float value) override { m_Desc.thickness = value; }
        float getThickness() const override { return m_Desc.thickness; }
        void setSelfCollisionThickness(float value) override { m_Desc.selfCollisionThickness = value; }
        float getSelfCollisionThickness() const override { return m_Desc.selfCollisionThickness; }
        void setFriction(float value) override { m_Desc.friction = value; }
        float getFriction() const override { return m_Desc.friction; }
        float getDensity() const override { return m_Desc.density; }
        void setPressure(float value) override { m_Desc.pressure = value; }
        float getPressure() const override { return m_Desc.pressure; }
        void setCollisionResponseCoefficient(float value) override { m_Desc.collisionResponseCoefficient = value; }
        float getCollisionResponseCoefficient() const override { return m_Desc.collisionResponseCoefficient; }
        void setTearFactor(float value) override { m_Desc.tearFactor = value; }
        float getTearFactor() const override { return m_Desc.tearFactor; }
        void setAttachmentTearFactor(float value) override { m_Desc.attachmentTearFactor = value; }
        float getAttachmentTearFactor() const override { return m_Desc.attachmentTearFactor; }
        void setAttachmentResponseCoefficient(float value) override { m_Desc.attachmentResponseCoefficient = value; }
        float getAttachmentResponseCoefficient() const override { return m_Desc.attachmentResponseCoefficient; }
        void setExternalAcceleration(const Vector3f& acceleration) override
        {
            m_Desc.externalAcceleration = acceleration;
        }
        Vector3f getExternalAcceleration() const override { return m_Desc.externalAcceleration; }
        void setFlags(uint32_t flags) override { m_Desc.flags = flags; }
        uint32_t getFlags() const override { return m_Desc.flags; }
        void setGroup(uint16_t group) override { m_Desc.collisionGroup = group; }
        uint16_t getGroup() const override { return m_Desc.collisionGroup; }
        void attachToShape(const Shape&, uint32_t) override {}
        void detachFromShape(const Shape&) override {}
        void attachVertexToGlobalPosition(uint32_t, const Vector3f&) override {}
        void freeVertex(uint32_t) override {}
        void addDirectedForceAtPos(const Vector3f&, const Vector3f&, float, ForceMode) override {}
        void wakeUp(float) override { m_Sleeping = false; }
        void putToSleep() override { m_Sleeping = true; }
        bool isSleeping() const override { return m_Sleeping; }
        uint32_t getNumberOfParticles() const override { return uint32_t(m_Positions.size()); }
        void* getUserData() const override { return m_Desc.userData; }

    private:
        explicit SkinnedClothSolver(const ClothDesc& desc);
        void WriteResults() const;

        struct Edge
        {
            uint32_t a, b;
            float rest;
        };

        ClothDesc m_Desc;
        std::vector<Vector3f> m_Positions;
        std::vector<Vector3f> m_Previous;
        std::vector<Vector3f> m_Targets;
        std::vector<Vector3f> m_TargetNormals;
        std::vector<ClothConstrainCoefficients> m_Coefficients;
        std::vector<Edge> m_Edges;
        Vector3f m_Gravity { 0.0F, -9.81F, 0.0F };
        bool m_Sleeping = false;
    };
} // namespace physicskit
