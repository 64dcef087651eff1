/*
 * Unlists, sums and steps a scene's cloths through plain pointers, so an owner must remove a cloth
 * before releasing it, or the next step would follow a dangling pointer.
 */
#include "Platform/PhysicsKit/ClothScene.h"
#include <algorithm>

namespace physicskit
{
    bool ClothScene::removeCloth(SkinnedClothSolver& cloth)
    {
        std::vector<SkinnedClothSolver*>::iterator it = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
        if (it == m_Cloths.end())
            return false;
        // Erases the first match only, so a cloth added twice is still stepped once.
        m_Cloths.erase(it);
        return true;
    }

    uint32_t ClothScene::getLoad() const
    {
        uint32_t load = 0;
        for (const SkinnedClothSolver* cloth : m_Cloths)
            load += cloth->getNumberOfParticles();
        return load;
    }

    void ClothScene::simulate(float seconds)
    {
        for (SkinnedClothSolver* cloth : m_Cloths)
            cloth->step(seconds);
    }
} // namespace physicskit
