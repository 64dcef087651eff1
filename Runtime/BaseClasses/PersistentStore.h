#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// What the object model asks of the persistent manager, which installs itself here when it is
// created. Without one, no file holds any object: reads give null and nothing is available.
class PersistentStore
{
public:
    virtual ~PersistentStore() {}
    // Main thread: the object of a positive ID, read from its file and awakened when needed.
    virtual Object* LoadObject(int instanceID) = 0;
    // Loading thread: the object is created unregistered and queued for integration.
    virtual Object* ReadObject(int instanceID) = 0;
    // Loading thread: an object read there and not yet integrated; never reads one.
    virtual Object* FindReadObject(int instanceID) { return nullptr; }
    virtual bool IsObjectAvailable(int instanceID) = 0;
    // Mode 0 only forgets the ID; modes 1 and 2 also mark the object destroyed in its file.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
    // Main thread: reads the stored object's fields into it again and awakens it; false when no
    // file holds it.
    virtual bool ReloadFromDisk(Object& object) { return false; }
    // Reference conversions for the file being read or written (the top of its active files).
    // A store that holds no file knows no identifier.
    virtual int LocalIdentifierToInstanceID(int fileID, int pathID) { return 0; }
    virtual LocalSerializedObjectIdentifier InstanceIDToLocalIdentifier(int instanceID) { return {}; }
};

PersistentStore* GetPersistentStore();
void SetPersistentStore(PersistentStore* store);
