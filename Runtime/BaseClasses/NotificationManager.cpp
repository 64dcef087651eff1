/*
 * Keeps one observer table per notification message and calls back an observer registered for the
 * posted object. The constructor gives the identifiers the indices by which adding, removing and
 * posting pick their table. Tables are keyed by instance ID, so no pointer to an observed object
 * is held.
 */
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"
#include <cstring>

IMPLEMENT_CLASS(NotificationManager)

NotificationManager::NotificationManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode)
{
    std::map<std::string, MessageIdentifier> notifications = MessageIdentifier::GetRegisteredMessages(true);
    m_Observers.resize(notifications.size());
    int index = 0;
    for (auto& entry : notifications)
    {
        // The map holds copies, so the index is written to the originals, matched by name.
        // Identifiers that share a name get the same index and so share one table.
        for (MessageIdentifier* identifier : GetMessageIdentifierList())
            if ((identifier->options & MessageIdentifier::kUseNotificationManager) &&
                std::strcmp(identifier->messageName, entry.first.c_str()) == 0)
                identifier->messageID = index;
        ++index;
    }
}

NotificationManager::Observers* NotificationManager::ObserversOf(const MessageIdentifier& message)
{
    // The flag is tested first because other messages are numbered separately, and their index
    // could fall within range here. An index of -1 means not numbered yet.
    if (!(message.options & MessageIdentifier::kUseNotificationManager) || message.messageID < 0 ||
        size_t(message.messageID) >= m_Observers.size())
        return nullptr;
    return &m_Observers[message.messageID];
}

void NotificationManager::AddObserver(const MessageIdentifier& message, Callback* callback, void* userData,
                                      Object* observed)
{
    // Repeats are not filtered: adding the same callback twice stores two entries.
    if (Observers* observers = ObserversOf(message))
        observers->emplace(observed != nullptr ? observed->GetInstanceID() : 0, Entry { callback, userData });
}

bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData)
{
    Observers* observers = ObserversOf(message);
    if (observers == nullptr)
        return false;
    // True when at least one entry was erased.
    return std::erase_if(*observers, [userData](const auto& entry) { return entry.second.userData == userData; }) > 0;
}

void NotificationManager::PostNotification(const MessageIdentifier& message, Object* object)
{
    Observers* observers = ObserversOf(message);
    if (observers == nullptr)
        return;
    auto found = observers->find(object != nullptr ? object->GetInstanceID() : 0);
    if (found != observers->end())
        found->second.callback(object, found->second.userData, found->second);
}

NotificationManager* GetNotificationManagerPtr()
{
    return static_cast<NotificationManager*>(GetManagerPtrFromContext(ManagerContext::kNotificationManager));
}

// The pointer is not checked, so the managers must already be loaded.
NotificationManager& GetNotificationManager() { return *GetNotificationManagerPtr(); }
