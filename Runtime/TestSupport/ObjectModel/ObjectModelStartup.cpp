/*
 * Brings the object model up for test programs, and creates and destroys game objects by hand.
 * Start-up must come first, since objects are produced from the registered classes.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/BaseClasses/Tags.h"

void StartObjectModel(void (*registerTestClasses)())
{
    RegisterAllClasses();
    if (registerTestClasses)
    {
        // The class ID limit is raised before the program's own classes register.
        RegisterMaximumClassID(kClassIDCountWithTestClasses);
        registerTestClasses();
    }
    Object::InitializeAllClassTables();
    GetMessageHandler().Initialize();
    InitializeManagerContextClasses();
    TagManager::RebuildNameMaps();
    Object::InitializeAllClasses();
    GetMessageHandler().BuildDispatchTable();
}

void StartObjectModelOnce(void (*registerTestClasses)())
{
    // Later calls do nothing, and their argument is ignored.
    static bool started = false;
    if (!started)
        StartObjectModel(registerTestClasses);
    started = true;
}

GameObject* NewGameObject(const std::string& name)
{
    GameObject* gameObject = ProduceTyped<GameObject>();
    gameObject->Reset();
    gameObject->SetName(name);
    return gameObject;
}

void DestroyGameObject(GameObject* gameObject)
{
    // The warning goes out while the components are still attached.
    gameObject->WillDestroyGameObject();
    while (gameObject->GetComponentCount() > 0)
    {
        // Each component is detached before it is destroyed, and the game object goes last.
        Component* component = gameObject->GetComponentPtrAtIndex(0);
        gameObject->RemoveComponentAtIndex(0);
        Object::DestroyAndUnregister(component);
    }
    Object::DestroyAndUnregister(gameObject);
}
