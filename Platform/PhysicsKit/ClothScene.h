#pragma once
#include "Platform/PhysicsKit/SkinnedClothSolver.h"
#include <vector>

namespace physicskit
{
    // Cloths that follow their skins and touch nothing else, stepped together on any one thread at a
    // time. The scene only lists its cloths; their owners create and release them.
    class ClothScene
    {
    public:
        void addCloth(SkinnedClothSolver& cloth) { m_Cloths.push_back(&cloth); }
        // False when the cloth is not in this scene.
        bool removeCloth(SkinnedClothSolver& cloth);
        uint32_t getNbCloths() const { return uint32_t(m_Cloths.size()); }
        const std::vector<SkinnedClothSolver*>& getCloths() const { return m_Cloths; }
        // The sum of the cloths' particles: the work a step costs.
        uint32_t getLoad() const;
        // Steps every cloth by the time; each writes its receive buffers.
        void simulate(float seconds);

    private:
        std::vector<SkinnedClothSolver*> m_Cloths;
    };
} // namespace physicskit
