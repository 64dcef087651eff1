#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include <map>
#include <vector>

struct MessageIdentifier;

// Delivers notification messages (those registered with kUseNotificationManager) to native
// observers of one particular object, rather than to the object's components. Main thread only.
class NotificationManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NotificationManager, GlobalGameManager, kNotificationManagerClassID)
public:
    struct Entry;
    typedef void Callback(Object* object, void* userData, Entry& entry);
    struct Entry
    {
        Callback* callback;
        void* userData;
    };

    // Numbers the notification messages by name, storing each one's index in its identifier.
    NotificationManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // Several observers may watch one object; a null object is watched under identifier 0.
    void AddObserver(const MessageIdentifier& message, Callback* callback, void* userData, Object* observed);
    // Drops every entry of the message with this user data, whatever object it watches.
    bool RemoveObserver(const MessageIdentifier& message, void* userData);
    // Calls the first observer of the object, if any.
    void PostNotification(const MessageIdentifier& message, Object* object);

protected:
    ~NotificationManager() override {}

private:
    typedef std::multimap<int, Entry> Observers;
    // Null for a message that is not a notification.
    Observers* ObserversOf(const MessageIdentifier& message);

    std::vector<Observers> m_Observers;
};

// Null before the managers are loaded.
NotificationManager* GetNotificationManagerPtr();
NotificationManager& GetNotificationManager();
