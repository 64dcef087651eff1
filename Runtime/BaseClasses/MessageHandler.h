#pragma once
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include <map>
#include <string>
#include <vector>

class Object;

typedef void MessageCallback(Object* receiver, int messageIndex, MessageData& data);
// Asked of a catch-all handler's class: will this receiver really handle the message?
typedef bool CanHandleMessageCallback(Object* receiver, int messageIndex, MessageData& data);

// Which class handles which message. Start-up numbers the messages (Initialize), the classes
// register their handlers in their initialize callbacks, and BuildDispatchTable lets every class
// inherit its bases' handlers and answers "does class c handle message m" with one bit test.
// Main thread only.
class MessageHandler
{
public:
    MessageHandler();

    void Initialize();
    void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback* callback,
                                 int parameterType);
    void RegisterAllMessagesCallback(int classID, MessageCallback* callback, CanHandleMessageCallback* predicate);
    void BuildDispatchTable();

    // Range-checked: a class or message outside the table handles nothing.
    bool HasMessageCallback(int classID, int messageIndex) const
    {
        return classID >= 0 && classID < m_ClassCount && messageIndex >= 0 && messageIndex < m_MessageCount &&
               m_SupportedMessages.test(size_t(classID) + size_t(messageIndex) * size_t(m_ClassCount));
    }
    // Calls the class's handler, else its catch-all; only for a class that HasMessageCallback.
    void HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const;
    // For a class that HasMessageCallback: its own handler answers yes, a catch-all asks its predicate.
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    // Null for an index outside the table.
    const MessageIdentifier* MessageIDToMessage(int messageIndex) const;
    const char* GetMessageName(int messageIndex) const;
    int GetMessageParameterType(int messageIndex) const;
    // -1 for a name that is not a dispatched message.
    int MessageNameToIndex(const std::string& name) const;

private:
    struct ClassEntry
    {
        std::vector<MessageCallback*> callbacks; // by message index
        std::vector<int> parameterTypes; // 0 = not given
        MessageCallback* catchAll = nullptr;
        CanHandleMessageCallback* canHandle = nullptr;
    };

    ClassEntry* GrowRegistrationFor(int classID);

    DynamicBitSet m_SupportedMessages; // bit (class + message * class count)
    std::vector<ClassEntry> m_ClassEntries;
    std::vector<ClassEntry> m_Registration; // from class initialisation until the build
    int m_HighestComponentClassID; // -1 until computed
    int m_ClassCount;
    int m_MessageCount;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToIndex;
};

MessageHandler& GetMessageHandler();

// Delivers to one object when its class handles the message.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);
