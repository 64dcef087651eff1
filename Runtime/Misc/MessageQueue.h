#pragma once
#include "Runtime/Threads/Mutex.h"
#include <cstdint>
#include <string>
#include <vector>

namespace Ziruz
{
    class GameObject;
}
using Ziruz::GameObject;

// A small tagged value handed to a script method. The queue makes only strings; the other kinds
// are for the conversion to managed values.
struct MessageArgument
{
    enum Kind
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };

    int32_t kind = kNone;
    int32_t integer = -1;
    float floatValue = -1.0F;
    std::string string;
    std::vector<MessageArgument> array;

    static MessageArgument String(const char* text);
};

// A request for scripts: the game object's path below the root objects, the method, its argument.
struct QueuedMessage
{
    std::string objectName;
    std::string methodName;
    MessageArgument argument;
};

// Calls the method with the argument on the game object's scripts; true when a script received it.
// The script runtime installs one; without it no message has a receiver.
typedef bool ScriptMessageHandler(GameObject& gameObject, const std::string& methodName,
                                  const MessageArgument& argument);
void SetScriptMessageHandler(ScriptMessageHandler* handler);

// Messages from native code to scripts, from any thread, delivered once a frame on the main thread
// in the order they were queued.
class MessageQueue
{
public:
    void Push(const QueuedMessage* messages, size_t count);
    // Delivers everything queued, including what receivers queue meanwhile. Each batch is taken
    // out under the lock and delivered outside it, so a receiver or another thread may queue more
    // at any time without waiting for the delivery.
    void Deliver();

private:
    Mutex m_Mutex;
    std::vector<QueuedMessage> m_Messages;
};

// Made on first use; lives until the process ends.
MessageQueue& GetMessageQueue();

// Queues a string message for the named object's scripts; the texts are copied. Null texts are empty.
void ZiruzSendMessage(const char* objectName, const char* methodName, const char* message);
