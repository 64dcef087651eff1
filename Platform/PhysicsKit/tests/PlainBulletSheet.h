/*
 * Lays out a flat square cloth as a ClothDesc and builds a Bullet soft body straight from such a
 * description. SquareSheet fills in the points, triangles and stiffnesses, and NewPlainBulletSheet
 * reads them back. The second leans on the point order of the first, because it takes the side
 * length from the first and last points.
 */
#pragma once
#include "Platform/PhysicsKit/Cloth.h"
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace kittests
{
    // A square sheet of n x n vertices, side metres wide, lying flat at height y; row 0 is the edge at z = 0.
    inline physicskit::ClothDesc SquareSheet(int n, float side, float y, float thickness)
    {
        // n must be at least 2, as n - 1 is a divisor below, and at most 256, where the last
        // index, 65535, still fits 16 bits.
        physicskit::ClothDesc desc;
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
                desc.points.emplace_back(side * float(column) / float(n - 1), y, side * float(row) / float(n - 1));
        for (int row = 0; row + 1 < n; ++row)
            for (int column = 0; column + 1 < n; ++column)
            {
                // With n = 3, row 0 and column 1 give a = 1, b = 2, c = 4, d = 5, so the triangles
                // are 1, 4, 2 and 2, 4, 5. Both wind so that their normals point to +y.
                const uint16_t a = uint16_t(row * n + column), b = uint16_t(a + 1), c = uint16_t(a + n),
                               d = uint16_t(c + 1);
                desc.triangles.insert(desc.triangles.end(), { a, c, b, b, c, d });
            }
        desc.thickness = thickness;
        desc.bendingStiffness = 0.5F;
        desc.stretchingStiffness = 0.9F;
        desc.dampingCoefficient = 0.1F;
        desc.flags = physicskit::kClothGravity | physicskit::kClothBending | physicskit::kClothDamping;
        return desc;
    }

    // A square sheet's cloth built in Bullet alone, the way its own helpers build a cloth from triangles,
    // for the world but not yet in it; the caller owns it.
    inline btSoftBody* NewPlainBulletSheet(btSoftRigidDynamicsWorld& world, const physicskit::ClothDesc& desc)
    {
        std::vector<btVector3> x;
        for (const Vector3f& p : desc.points)
            x.emplace_back(p.x, p.y, p.z);
        // Placeholder masses, which setTotalMass replaces below.
        std::vector<btScalar> m(x.size(), 1.0F);
        btSoftBody* body = new btSoftBody(&world.getWorldInfo(), int(x.size()), x.data(), m.data());
        std::set<std::pair<int, int>> edges;
        for (size_t t = 0; t < desc.triangles.size(); t += 3)
        {
            const int i[3] = { desc.triangles[t], desc.triangles[t + 1], desc.triangles[t + 2] };
            for (int k = 0; k < 3; ++k)
            {
                // Putting the smaller index first makes an edge shared by two triangles the same
                // pair, so it becomes one link and not two.
                const int a = std::min(i[k], i[(k + 1) % 3]), b = std::max(i[k], i[(k + 1) % 3]);
                if (edges.insert(std::make_pair(a, b)).second)
                    body->appendLink(a, b);
            }
            body->appendFace(i[0], i[1], i[2]);
        }
        body->randomizeConstraints();
        const float side = desc.points.back().x - desc.points.front().x;
        // True spreads the mass by face area, so the faces must have been appended before this.
        body->setTotalMass(side * side * desc.density, true);
        body->m_materials[0]->m_kLST = desc.stretchingStiffness;
        // A material of its own keeps the bending stiffness off the edge links, which use material
        // 0.
        btSoftBody::Material* bending = body->appendMaterial();
        bending->m_kLST = desc.bendingStiffness;
        body->generateBendingConstraints(2, bending);
        body->m_cfg.kDP = desc.dampingCoefficient;
        body->m_cfg.kAHR = 1.0F;
        body->m_cfg.piterations = int(desc.solverIterations);
        body->getCollisionShape()->setMargin(desc.thickness);
        return body;
    }
}
