/*
 * Turns message names into dense indices and class registrations into a table that dispatch can
 * index directly. The order matters: Initialize writes an index into the registered identifiers,
 * registration uses that index to place callbacks in m_Registration, and BuildDispatchTable
 * resolves inheritance, copies the result to m_ClassEntries and sets one bit per handled pair.
 * Sending then tests the bit and calls through the entry, without walking the class hierarchy.
 */
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char* const kMessageHandlerFile = "Runtime/BaseClasses/MessageHandler";

    // Null equals only null, so a missing text and an empty one count as different.
    bool SameText(const char* a, const char* b)
    {
        return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
    }
}

MessageHandler& GetMessageHandler()
{
    // Constructed on the first call, so code that runs during static initialisation can already
    // use it.
    static MessageHandler handler;
    return handler;
}

MessageHandler::MessageHandler() : m_HighestComponentClassID(-1), m_ClassCount(0), m_MessageCount(0) {}

void MessageHandler::Initialize()
{
    std::map<std::string, MessageIdentifier> messages = MessageIdentifier::GetRegisteredMessages(false);
    // Compares every registered identifier with the definition kept under its name. A conflict is
    // only logged: the kept definition still goes into the table, and start-up carries on.
    for (const MessageIdentifier* identifier : GetMessageIdentifierList())
    {
        auto first = messages.find(identifier->messageName);
        if (first == messages.end() || identifier->options & MessageIdentifier::kUseNotificationManager)
            continue;
        // Each difference is reported on its own.
        const MessageIdentifier& kept = first->second;
        const std::string definitions =
            std::string("There are conflicting definitions of the message: ") + identifier->messageName;
        if (kept.parameterType != identifier->parameterType)
            ErrorStringAt(definitions, kMessageHandlerFile, __LINE__);
        if (!SameText(kept.scriptParameterType, identifier->scriptParameterType))
            ErrorStringAt(definitions, kMessageHandlerFile, __LINE__);
        if (kept.options != identifier->options)
            ErrorStringAt(std::string("There are conflicting options of the message: ") + identifier->messageName,
                          kMessageHandlerFile, __LINE__);
    }

    m_Messages.clear();
    m_NameToIndex.clear();
    for (auto& [name, message] : messages)
    {
        // The map is sorted by name, so indices follow name order, not registration order: names
        // A, B and C get 0, 1 and 2. Adding a message can therefore shift the indices of others.
        message.messageID = int(m_Messages.size());
        m_NameToIndex[name] = message.messageID;
        m_Messages.push_back(message);
    }
    m_MessageCount = int(m_Messages.size());
    // Several identifiers may share a name, and each gets the same index here.
    // RegisterMessageCallback and SendMessageToObject read messageID from the identifier they are
    // given, so this must come before both.
    for (MessageIdentifier* identifier : GetMessageIdentifierList())
    {
        auto found = m_NameToIndex.find(identifier->messageName);
        if (found != m_NameToIndex.end() && !(identifier->options & MessageIdentifier::kUseNotificationManager))
            identifier->messageID = found->second;
    }
}

// Returns the class's registration entry, or null for a negative ID. The first call sizes the
// table for all component classes, which spares a regrowth per class: with a highest component ID
// of 200, class 50 makes 201 entries, and class 300 later extends them to 301. The pointer holds
// only until the next resize.
MessageHandler::ClassEntry* MessageHandler::GrowRegistrationFor(int classID)
{
    if (classID < 0)
        return nullptr;
    if (m_HighestComponentClassID < 0)
    {
        std::vector<int> components;
        Object::FindAllDerivedClasses(kComponentClassID, components, false);
        // Taking the last element relies on the list ending with the highest ID. With no
        // components 0 is stored, so the search is not repeated.
        m_HighestComponentClassID = components.empty() ? 0 : components.back();
    }
    size_t wanted = size_t(std::max(m_HighestComponentClassID, classID)) + 1;
    if (m_Registration.size() < wanted)
        m_Registration.resize(wanted);
    return &m_Registration[classID];
}

void MessageHandler::RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback* callback,
                                             int parameterType)
{
    ClassEntry* entry = GrowRegistrationFor(classID);
    const int index = message.messageID;
    if (entry == nullptr || index < 0)
        return;
    // Both vectors grow together and stay the same length. Index 4 on an empty entry makes five
    // places, the first four null, meaning not registered. Registering the same pair again
    // replaces the earlier callback.
    if (entry->callbacks.size() < size_t(index) + 1)
    {
        entry->callbacks.resize(size_t(index) + 1, nullptr);
        entry->parameterTypes.resize(size_t(index) + 1, 0);
    }
    entry->callbacks[index] = callback;
    entry->parameterTypes[index] = parameterType;
}

void MessageHandler::RegisterAllMessagesCallback(int classID, MessageCallback* callback,
                                                 CanHandleMessageCallback* predicate)
{
    if (ClassEntry* entry = GrowRegistrationFor(classID))
    {
        entry->catchAll = callback;
        entry->canHandle = predicate;
    }
}

void MessageHandler::BuildDispatchTable()
{
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(Object::kClassID, concrete, true);
    // Makes room for concrete classes that registered nothing themselves, so that they can still
    // inherit handlers.
    if (!concrete.empty() && m_Registration.size() < size_t(concrete.back()) + 1)
        m_Registration.resize(size_t(concrete.back()) + 1);

    // Bases are walked from the nearest up, and only null places are filled, so a class's own
    // handler wins, then its closest base's. Whether a base was itself filled earlier makes no
    // difference, as its additions come from the same chain. The walk stops before the root class,
    // whose handlers are not inherited.
    for (size_t i = 0; i < m_Registration.size(); ++i)
    {
        const ClassInfo* info = Object::FindClassInfo(int(i));
        if (info == nullptr)
            continue;
        ClassEntry& entry = m_Registration[i];
        entry.callbacks.resize(size_t(m_MessageCount), nullptr);
        entry.parameterTypes.resize(size_t(m_MessageCount), 0);
        for (const ClassInfo* base = info->base; base != nullptr && base->classID != kObjectClassID; base = base->base)
        {
            if (size_t(base->classID) >= m_Registration.size())
                continue;
            const ClassEntry& inherited = m_Registration[base->classID];
            for (size_t m = 0; m < inherited.callbacks.size() && m < size_t(m_MessageCount); ++m)
                if (entry.callbacks[m] == nullptr && inherited.callbacks[m] != nullptr)
                {
                    entry.callbacks[m] = inherited.callbacks[m];
                    entry.parameterTypes[m] = inherited.parameterTypes[m];
                }
            // The callback and its predicate move as a pair; a class with its own catch-all never
            // gets a base's predicate.
            if (entry.catchAll == nullptr && inherited.catchAll != nullptr)
            {
                entry.catchAll = inherited.catchAll;
                entry.canHandle = inherited.canHandle;
            }
        }
    }

    m_ClassEntries = m_Registration;
    m_ClassCount = int(m_ClassEntries.size());
    m_SupportedMessages = DynamicBitSet();
    // One row of classes per message: with 300 classes, class 5 and message 2 use bit 605.
    // HasMessageCallback computes the same position, so the two must change together.
    m_SupportedMessages.resize(size_t(m_MessageCount) * size_t(m_ClassCount), false);
    for (int c = 0; c < m_ClassCount; ++c)
    {
        const ClassEntry& entry = m_ClassEntries[c];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_Messages[m];
            bool handles;
            if (size_t(m) < entry.callbacks.size() && entry.callbacks[m] != nullptr)
            {
                const int expected = entry.parameterTypes[m];
                // An expected type of 0 accepts any message; otherwise the types must be equal.
                // Expecting 3 where the message has 7 logs an error and leaves the bit clear, and
                // a catch-all does not step in.
                handles = expected == 0 || expected == message.parameterType;
                if (!handles)
                    ErrorStringAt(FormatString("The message: %s in the class with classID: %d uses a parameter type "
                                               "that is different from the message's parameter type: %d != %d.",
                                               message.messageName, c, expected, message.parameterType),
                                  kMessageHandlerFile, __LINE__);
            }
            else
                handles = entry.catchAll != nullptr && (message.options & MessageIdentifier::kSendToScripts);
            if (handles)
                m_SupportedMessages.set(size_t(c) + size_t(m) * size_t(m_ClassCount));
        }
    }
    // The registrations have been copied, so their memory is released. A later registration
    // reaches dispatch only through another build, which would start from the new registrations
    // alone.
    m_Registration.clear();
    m_Registration.shrink_to_fit();
}

// Neither the indices nor catchAll are checked, because a set bit guarantees a valid pair with a
// callback or a catch-all. A specific callback, even an inherited one, goes before the class's own
// catch-all.
void MessageHandler::HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const
{
    const ClassEntry& entry = m_ClassEntries[classID];
    if (size_t(messageIndex) < entry.callbacks.size() && entry.callbacks[messageIndex] != nullptr)
        entry.callbacks[messageIndex](receiver, messageIndex, data);
    else
        entry.catchAll(receiver, messageIndex, data);
}

bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageIndex) const
{
    const ClassEntry& entry = m_ClassEntries[classID];
    if (size_t(messageIndex) < entry.callbacks.size() && entry.callbacks[messageIndex] != nullptr)
        return true;
    if (entry.catchAll == nullptr || entry.canHandle == nullptr ||
        !(m_Messages[messageIndex].options & MessageIdentifier::kSendToScripts))
        return false;
    // The predicate is asked before there is a message to deliver, so it gets a default
    // MessageData and has to decide from the receiver and the index.
    MessageData none;
    return entry.canHandle(receiver, messageIndex, none);
}

// The pointer leads into m_Messages and is valid until Initialize fills that vector again.
const MessageIdentifier* MessageHandler::MessageIDToMessage(int messageIndex) const
{
    return messageIndex >= 0 && messageIndex < m_MessageCount ? &m_Messages[messageIndex] : nullptr;
}

const char* MessageHandler::GetMessageName(int messageIndex) const
{
    return messageIndex >= 0 && messageIndex < m_MessageCount ? m_Messages[messageIndex].messageName : "";
}

int MessageHandler::GetMessageParameterType(int messageIndex) const
{
    return messageIndex >= 0 && messageIndex < m_MessageCount ? m_Messages[messageIndex].parameterType : 0;
}

int MessageHandler::MessageNameToIndex(const std::string& name) const
{
    auto found = m_NameToIndex.find(name);
    return found != m_NameToIndex.end() ? found->second : -1;
}

// The bit test must come first, since HandleMessage indexes without checks. If the class has no
// handler, nothing happens and the caller is not told. The catch-all's predicate is not consulted
// here; a caller that needs its answer asks WillHandleMessage.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    MessageHandler& handler = GetMessageHandler();
    if (handler.HasMessageCallback(object.GetClassID(), message.messageID))
        handler.HandleMessage(&object, object.GetClassID(), message.messageID, data);
}
