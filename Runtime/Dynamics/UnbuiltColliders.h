#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Dynamics/Collider.h"

// The collider classes not built yet: registered under their names and IDs with the collider base,
// they make no shape, like the engine's other plain classes (Runtime/BaseClasses/PlainClasses.h).
template<>
class PlainClassBase<Collider, false> : public Collider
{
public:
    using Collider::Collider;
    void CreateShape(Rigidbody*) override {}
    void ScaleChanged() override {}
};

ZIRUZ_PLAIN_CLASSES_UnbuiltColliders(ZIRUZ_DEFINE_PLAIN_CLASS)
