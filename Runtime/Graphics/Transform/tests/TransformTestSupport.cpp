/*
 * Implements the test components and passes their registration function to a static
 * TestClassRegistration. Transform messages land in one free function, which records the mask in
 * the listener and then the listener in a common list.
 */
#include "Runtime/Graphics/Transform/tests/TransformTestSupport.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"

IMPLEMENT_CLASS(ChangeListener)
IMPLEMENT_CLASS(ActivationRecorder)
IMPLEMENT_CLASS(ReparentOnActivation)
IMPLEMENT_CLASS(PoseReader)

namespace
{
    void OnTransformChanged(Object* receiver, int, MessageData& data)
    {
        ChangeListener* listener = static_cast<ChangeListener*>(receiver);
        listener->masks.push_back(data.intValue);
        ChangeListener::Heard().push_back(listener);
    }

    void RegisterTestClasses()
    {
        RegisterClassCallbacks<ChangeListener>();
        RegisterClassCallbacks<ActivationRecorder>();
        RegisterClassCallbacks<ReparentOnActivation>();
        RegisterClassCallbacks<PoseReader>();
    }

    const TestClassRegistration s_Classes(&RegisterTestClasses);
}

void ChangeListener::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransformChanged, kMessageInt);
}

std::vector<const ChangeListener*>& ChangeListener::Heard()
{
    // The list lives until the program ends, so entries carry over between tests unless a caller
    // clears it.
    static std::vector<const ChangeListener*> heard;
    return heard;
}
