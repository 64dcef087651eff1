#pragma once
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Dynamics/Joint.h"

// The joint kinds not built yet: registered under their names and IDs with the joint base, they
// build no kit joint, like the engine's other plain classes (Runtime/BaseClasses/PlainClasses.h).
template<>
class PlainClassBase<Joint, false> : public Joint
{
public:
    using Joint::Joint;
    void Create() override {}
};

#define ZIRUZ_UNBUILT_JOINTS(PLAIN)                       \
    PLAIN(CharacterJoint, Joint, false, kInheritTracking) \
    PLAIN(SpringJoint, Joint, false, kInheritTracking)    \
    PLAIN(ConfigurableJoint, Joint, false, kInheritTracking)

ZIRUZ_UNBUILT_JOINTS(ZIRUZ_DEFINE_PLAIN_CLASS)
