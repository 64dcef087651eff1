#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Dynamics/Cloth.h"

// The cloth kinds whose simulation is not built yet (ZIRUZ_PLAIN_CLASSES_PlainCloths): registered
// under their names and IDs, with no kit cloth.
template<>
class PlainClassBase<Cloth, true> : public Cloth
{
public:
    using Cloth::Cloth;
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void Create() override {}
};

ZIRUZ_PLAIN_CLASSES_PlainCloths(ZIRUZ_DEFINE_PLAIN_CLASS)
