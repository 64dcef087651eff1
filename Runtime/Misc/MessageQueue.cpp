/*
 * Carries script messages from any thread to the thread that calls Deliver. Push appends copies
 * under the lock; Deliver takes them out in batches, finds each target by path and hands it to the
 * installed handler. A message without a target or receiver is logged and dropped.
 */
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/Console.h"

namespace
{
    ScriptMessageHandler* s_Handler = nullptr;

    const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

    void DeliverOne(const QueuedMessage& message)
    {
        // Looked up at delivery, not when queued, so the object may be created in between.
        Transform* transform = FindTransformByPath(message.objectName.c_str());
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
        {
            PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
            return;
        }
        if (s_Handler == nullptr || !s_Handler(*gameObject, message.methodName, message.argument))
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                         message.methodName.c_str());
    }
}

MessageArgument MessageArgument::String(const char* text)
{
    MessageArgument argument;
    argument.kind = kString;
    argument.string = OrEmpty(text);
    return argument;
}

void SetScriptMessageHandler(ScriptMessageHandler* handler) { s_Handler = handler; }

void MessageQueue::Push(const QueuedMessage* messages, size_t count)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.insert(m_Messages.end(), messages, messages + count);
}

// Returns only once the queue is found empty. With A and B queued and A's receiver sending C, the
// first batch is A and B, the second C.
void MessageQueue::Deliver()
{
    std::vector<QueuedMessage> batch;
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_Mutex);
            if (m_Messages.empty())
                return;
            // The batch is empty here, so the swap leaves an empty queue and copies no message
            // under the lock.
            batch.swap(m_Messages);
        }
        for (const QueuedMessage& message : batch)
            DeliverOne(message);
        batch.clear();
    }
}

MessageQueue& GetMessageQueue()
{
    static MessageQueue* queue = new MessageQueue; // never destroyed: other threads may send at exit
    return *queue;
}

void ZiruzSendMessage(const char* objectName, const char* methodName, const char* message)
{
    // A local is enough, since Push copies it.
    QueuedMessage queued;
    queued.objectName = OrEmpty(objectName);
    queued.methodName = OrEmpty(methodName);
    queued.argument = MessageArgument::String(message);
    GetMessageQueue().Push(&queued, 1);
}
