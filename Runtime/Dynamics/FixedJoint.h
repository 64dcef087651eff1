#pragma once
#include "Runtime/Dynamics/Joint.h"

// Holds its body rigidly to the connected one, or to the world.
class FixedJoint : public Joint
{
    REGISTER_DERIVED_CLASS(FixedJoint, Joint, kFixedJointClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    FixedJoint(MemoryLabel memoryLabel, ObjectCreationMode mode) : Joint(memoryLabel, mode) {}
    void Create() override;

protected:
    ~FixedJoint() override {}
};
