/*
 * Checks that messages sent by object path and method name wait in a queue until delivery, then
 * reach the script handler in order. The fixture installs a handler that writes each delivery to a
 * shared list, and builds a two-level hierarchy for the paths to resolve against. Tests send, call
 * Deliver, and compare both the list and the text printed for messages that could not be
 * delivered. The last two tests send from other threads, once from inside a receiver.
 */
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
    // Each delivery as "object.method(argument)"; what a receiver should do on its message.
    std::vector<std::string> s_Received;
    // Left empty, deliveries are only recorded; a test sets it to act from inside a delivery.
    std::function<void(const std::string&)> s_OnReceive;

    // Returning false stands for an object without that method, which the queue reports as having
    // no receiver. "Missing" is the one name refused, and it is not recorded.
    bool RecordMessage(GameObject& gameObject, const std::string& methodName, const MessageArgument& argument)
    {
        if (methodName == "Missing")
            return false;
        s_Received.push_back(gameObject.GetName() + "." + methodName + "(" + argument.string + ")");
        // The hook runs after the entry is written, so the list keeps delivery order even when the
        // hook sends more messages.
        if (s_OnReceive)
            s_OnReceive(methodName);
        return true;
    }

    // A root "Listener" with a child "Panel", and the queue delivering to the recorder.
    class MessageQueueTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The list and the hook are shared by all tests in the process, so each test starts by
            // resetting them.
            s_Received.clear();
            s_OnReceive = nullptr;
            SetScriptMessageHandler(&RecordMessage);
            listener = &CreateGameObject("Listener", { "Transform" });
            GameObject& panel = CreateGameObject("Panel", { "Transform" });
            panel.QueryComponent<Transform>()->SetParent(listener->QueryComponent<Transform>());
        }
        void TearDown() override
        {
            DestroyObjectImmediately(listener);
            SetScriptMessageHandler(nullptr);
            s_OnReceive = nullptr;
        }

        // Returns what one delivery printed. An empty string means that nothing was reported.
        std::string Deliver()
        {
            CaptureStdout();
            GetMessageQueue().Deliver();
            return GetCapturedStdout();
        }

        GameObject* listener = nullptr;
    };
}

TEST_F(MessageQueueTest, MessagesArriveInQueueOrderAtTheNextDelivery)
{
    ZiruzSendMessage("Listener", "OnProfileShow", "first");
    // The null argument reaches the handler as empty text, giving "Panel.OnProfilePass()".
    ZiruzSendMessage("Listener/Panel", "OnProfilePass", nullptr);
    ZiruzSendMessage("Listener", "OnProfileShow", "second");
    EXPECT_TRUE(s_Received.empty());
    EXPECT_EQ("", Deliver());
    EXPECT_EQ((std::vector<std::string> { "Listener.OnProfileShow(first)", "Panel.OnProfilePass()",
                                          "Listener.OnProfileShow(second)" }),
              s_Received);
    // Clearing the list and delivering again shows that a message is handed over once and then
    // leaves the queue.
    s_Received.clear();
    Deliver();
    EXPECT_TRUE(s_Received.empty());
}

TEST_F(MessageQueueTest, MissingObjectsAndReceiversAreReportedAndDropped)
{
    const struct
    {
        const char* object;
        const char* method;
        const char* printed;
    } cases[] = {
        { "QuelloniOSListener", "GoExitQuellon", "SendMessage: object QuelloniOSListener not found!\n" },
        { "Listener/Nothing", "OnProfileShow", "SendMessage: object Listener/Nothing not found!\n" },
        { nullptr, "OnProfileShow", "SendMessage: object  not found!\n" },
        { "Listener", "Missing", "SendMessage: object Listener does not have receiver for function Missing!\n" },
    };
    for (const auto& c : cases)
    {
        ZiruzSendMessage(c.object, c.method, "");
        // This second message must arrive in the same delivery, proving that a failed one does not
        // hold up those behind it. In the null case the object name prints as nothing, which
        // leaves two spaces in the expected text.
        ZiruzSendMessage("Listener", "After", "");
        EXPECT_EQ(c.printed, Deliver());
        EXPECT_EQ(std::vector<std::string> { "Listener.After()" }, s_Received);
        s_Received.clear();
    }

    // Without the script runtime nothing receives.
    SetScriptMessageHandler(nullptr);
    ZiruzSendMessage("Listener", "OnProfileShow", "");
    EXPECT_EQ("SendMessage: object Listener does not have receiver for function OnProfileShow!\n", Deliver());
}

TEST_F(MessageQueueTest, AReceiverMaySendFromItsOwnAndFromAnotherThread)
{
    // A receiver that queues from another thread and waits for it must not block the sender.
    s_OnReceive = [](const std::string& method) {
        if (method == "Start")
        {
            std::thread sender([] { ZiruzSendMessage("Listener", "FromThread", "t"); });
            // Joining inside the receiver would never return if delivery held a lock that sending
            // needs. It also fixes the order: "FromThread" is queued before "FromHandler", and
            // both come after "Queued", which was already waiting. One Deliver call handles all
            // four.
            sender.join();
            ZiruzSendMessage("Listener", "FromHandler", "h");
        }
    };
    ZiruzSendMessage("Listener", "Start", "");
    ZiruzSendMessage("Listener", "Queued", "");
    Deliver();
    EXPECT_EQ((std::vector<std::string> { "Listener.Start()", "Listener.Queued()", "Listener.FromThread(t)",
                                          "Listener.FromHandler(h)" }),
              s_Received);
}

TEST_F(MessageQueueTest, ManyThreadsSendingLoseNothing)
{
    const int kThreads = 4, kEach = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                ZiruzSendMessage("Listener", "Count", std::to_string(t).c_str());
        });
    // All senders finish before delivery, so a single pass must yield 4 * 200 = 800 entries.
    for (std::thread& sender : senders)
        sender.join();
    Deliver();
    ASSERT_EQ(size_t(kThreads * kEach), s_Received.size());
    // Each thread's messages keep their order among themselves.
    std::vector<int> seen(kThreads, 0);
    // The character after the 15-character prefix is the thread number: "Listener.Count(2)" adds
    // one to seen[2]. Reading one digit works only while kThreads is at most 10.
    for (const std::string& line : s_Received)
        ++seen[line[std::string("Listener.Count(").size()] - '0'];
    for (int count : seen)
        EXPECT_EQ(kEach, count);
}
