/*
 * Boots the object model before the first test, passing a callback that registers two test
 * components, and cleans up all classes after the last. A free function receives transform
 * messages and records them in the listener and in a shared list.
 */
#include "Runtime/Graphics/Transform/tests/TransformTestSupport.h"

IMPLEMENT_CLASS(ChangeListener)
IMPLEMENT_CLASS(ActivationRecorder)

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
    }

    class TransformEnvironment : public testing::Environment
    {
    public:
        void SetUp() override { StartObjectModel(&RegisterTestClasses); }
        void TearDown() override { Object::CleanupAllClasses(); }
    };

    // GoogleTest owns the environment from here on and deletes it, so nothing here does.
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TransformEnvironment);
}

void ChangeListener::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransformChanged, kMessageInt);
}

std::vector<const ChangeListener*>& ChangeListener::Heard()
{
    static std::vector<const ChangeListener*> heard;
    return heard;
}
