/*
 * Tests how messages get their numbers and how they travel from a game object to its components'
 * handlers. The identifiers defined here take part in start-up, when messages are sorted by name,
 * conflicting definitions are reported and handlers are checked against parameter types; tests
 * read those reports from the saved start-up messages. The others send messages to recording
 * components and compare the lines in Events(), which show who heard what and in which order.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/BaseClasses/tests/TestComponents.h"
#include <algorithm>
#include <gtest/gtest.h>

// Messages declared twice with different definitions; their names sort after every built-in one.
MessageIdentifier kTestMessage("zTestMessage", 0, kMessageNoData);
// Static objects in one source file are constructed in the order they are defined, so the version
// without data comes first and is the one that counts.
MessageIdentifier kTestMessageAgain("zTestMessage", 0, kMessageInt);
// This pair differs in its options only, so it must raise the options report and not the one about
// definitions.
MessageIdentifier kTestOptions("zTestOptions", MessageIdentifier::kSendToScripts);
MessageIdentifier kTestOptionsAgain("zTestOptions", 0);
// This pair differs in both respects and must raise both reports.
MessageIdentifier kTestBoth("zTestTypeAndOptions", MessageIdentifier::kSendToScripts);
MessageIdentifier kTestBothAgain("zTestTypeAndOptions", 0, kMessageFloat);

namespace
{
    typedef std::vector<std::string> Lines;

    class MessageTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            Events().clear();
            m_GameObject = NewGameObject("receiver");
        }
        void TearDown() override { DestroyGameObject(m_GameObject); }

        template<class T>
        T& Add(const std::string& label)
        {
            T* component = ProduceTyped<T>();
            component->label = label;
            m_GameObject->AddComponentInternal(component);
            return *component;
        }

        // Sends to every component of the receiver; the data is taken by value, so callers can
        // pass a temporary.
        void Send(const MessageIdentifier& message, MessageData data = MessageData())
        {
            m_GameObject->SendMessageAny(message, data);
        }

        // Returns a count, not just a yes or no, so that a report logged twice is caught as well.
        int StartupLogged(const std::string& text)
        {
            const Lines& lines = ObjectModelStartupMessages();
            return int(std::count(lines.begin(), lines.end(), text));
        }

        GameObject* m_GameObject;
    };
}

TEST_F(MessageTest, MessagesAreNumberedByName)
{
    struct Case
    {
        const MessageIdentifier* message;
        int index;
    };
    const Case cases[] = {
        { &kForceRecreateCollider, 0 },
        { &kApplicationFocus, 1 },
        { &kApplicationPause, 2 },
        { &kApplicationQuit, 3 },
        { &kBecameInvisible, 4 },
        { &kBecameVisible, 5 },
        { &kCollisionEnter, 6 },
        { &kCollisionExit, 7 },
        { &kCollisionStay, 8 },
        { &kConnectedToServer, 9 },
        { &kControllerColliderHit, 10 },
        { &kDidAddComponent, 11 },
        { &kDidModifyMesh, 12 },
        { &kDidModifyBounds, 13 },
        { &kDidDeleteMesh, 14 },
        { &kDidModifyMeshValidity, 15 },
        { &kDisconnectedFromMasterServer, 16 },
        { &kDisconnectedFromServer, 17 },
        { &kFailedToConnect, 18 },
        { &kFailedToConnectToMasterServer, 19 },
        { &kJointBreak, 20 },
        { &kLayersChanged, 21 },
        { &kLevelWasLoaded, 22 },
        { &kMasterServerEvent, 23 },
        { &kParticleCollisionEvent, 24 },
        { &kPlayerConnected, 25 },
        { &kPlayerDisconnected, 26 },
        { &kPostRender, 27 },
        { &kPreCull, 28 },
        { &kPreRender, 29 },
        { &kServerInitialized, 30 },
        { &kTerrainChanged, 31 },
        { &kTransformChanged, 32 },
        { &kTriggerEnter, 33 },
        { &kTriggerExit, 34 },
        { &kTriggerStay, 35 },
        { &kOnWillRenderObject, 36 },
        { &kSetLightmapIndex, 37 },
        { &kShiftLightmapIndex, 38 },
    };
    const MessageHandler& handler = GetMessageHandler();
    // 39 built-in messages plus three test names: the six test declarations share an index in
    // pairs.
    EXPECT_EQ(39 + 3, handler.GetMessageCount());
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.index, c.message->messageID) << c.message->messageName;
        EXPECT_STREQ(c.message->messageName, handler.GetMessageName(c.index));
        EXPECT_EQ(c.message->parameterType, handler.GetMessageParameterType(c.index));
    }
    // Notifications have no dispatch index (their identifier is the notification manager's number
    // once one was made, whichever case made it).
    for (int index = 0; index < handler.GetMessageCount(); ++index)
        EXPECT_STRNE("OnDestroyedComponent", handler.GetMessageName(index)) << index;
    EXPECT_EQ(-1, handler.MessageNameToIndex("OnDestroyedComponent"));
    // Valid indexes run from 0 to 41, so 42 is the first one past the end.
    EXPECT_EQ(nullptr, handler.MessageIDToMessage(42));
    EXPECT_EQ(nullptr, handler.MessageIDToMessage(-1));
    EXPECT_STREQ("NetworkPlayer", handler.MessageIDToMessage(30)->scriptParameterType);
    EXPECT_EQ(1u, MessageIdentifier::GetRegisteredMessages(true).size());
}

TEST_F(MessageTest, ConflictingDefinitionsAreReportedAndTheFirstWins)
{
    // Each difference is its own conflict.
    const struct
    {
        const char* name;
        int definitions;
        int options;
    } conflicts[] = { { "zTestMessage", 1, 0 }, { "zTestOptions", 0, 1 }, { "zTestTypeAndOptions", 1, 1 } };
    for (const auto& conflict : conflicts)
    {
        EXPECT_EQ(conflict.definitions,
                  StartupLogged(std::string("There are conflicting definitions of the message: ") + conflict.name))
            << conflict.name;
        EXPECT_EQ(conflict.options,
                  StartupLogged(std::string("There are conflicting options of the message: ") + conflict.name))
            << conflict.name;
    }
    const MessageHandler& handler = GetMessageHandler();
    // The built-in messages take 0 to 38, and the test names sort behind them, which puts the
    // first at 39.
    EXPECT_EQ(39, kTestMessage.messageID);
    EXPECT_EQ(39, kTestMessageAgain.messageID) << "both declarations share the index";
    EXPECT_EQ(kMessageNoData, handler.GetMessageParameterType(kTestMessage.messageID));
    EXPECT_EQ(MessageIdentifier::kSendToScripts, handler.MessageIDToMessage(kTestOptions.messageID)->options);
}

TEST_F(MessageTest, DeliveredAlongTheBaseClassChain)
{
    Add<RecordingComponent>("base");
    Add<InheritingComponent>("inheriting");
    Add<OverridingComponent>("overriding");
    Events().clear();
    Send(kLayersChanged);
    // The inheriting class has no handler of its own and gets its base's; the overriding class
    // replaces that handler, so only its own version runs.
    EXPECT_EQ((Lines { "base:layers", "inheriting:layers", "overriding:layers override" }), Events());
    Events().clear();
    Send(kTransformChanged, MessageData::Int(9));
    // Overriding one message leaves the others inherited: the transform message still reaches the
    // base's handler in all three.
    EXPECT_EQ((Lines { "base:transform 9", "inheriting:transform 9", "overriding:transform 9" }), Events());
    Events().clear();
    Send(kBecameVisible);
    EXPECT_TRUE(Events().empty()) << "a message nobody handles is dropped";
    EXPECT_EQ(1, RecordingComponent::s_InitializeCount) << "subclasses do not run an inherited initialize callback";
}

TEST_F(MessageTest, CatchAllHearsOnlyMessagesForScripts)
{
    CatchAllComponent& script = Add<CatchAllComponent>("script");
    Events().clear();
    Send(kLevelWasLoaded, MessageData::Int(1));
    Send(kLayersChanged);
    Send(kTransformChanged, MessageData::Int(1));
    Send(kApplicationQuit);
    // Four messages are sent and two arrive, because the layer and transform messages are not
    // marked for scripts.
    EXPECT_EQ((Lines { "script:any OnLevelWasLoaded", "script:any OnApplicationQuit" }), Events());

    EXPECT_TRUE(m_GameObject->WillHandleMessage(kApplicationQuit));
    // Registration stays the same; only the component's answer changes, and WillHandleMessage
    // follows it at once.
    script.willHandle = false;
    EXPECT_FALSE(m_GameObject->WillHandleMessage(kApplicationQuit)) << "the predicate decides for a catch-all";
    EXPECT_FALSE(m_GameObject->WillHandleMessage(kLayersChanged));
}

TEST_F(MessageTest, WillHandleMessageIsTrueForAnOwnHandler)
{
    EXPECT_FALSE(m_GameObject->WillHandleMessage(kLayersChanged));
    Add<RecordingComponent>("a");
    EXPECT_TRUE(m_GameObject->WillHandleMessage(kLayersChanged));
    // Having a handler for one message says nothing about others.
    EXPECT_FALSE(m_GameObject->WillHandleMessage(kApplicationQuit));
}

TEST_F(MessageTest, HandlerExpectingAnotherParameterTypeIsLeftOut)
{
    // The child inherits the unsuitable handler, so it is reported under its own class ID too.
    // Neither class keeps a callback, so the message sent below reaches nobody.
    for (int classID : { MismatchComponent::kClassID, MismatchChild::kClassID })
    {
        EXPECT_TRUE(StartupLogged("The message: OnLayersChanged in the class with classID: " + std::to_string(classID) +
                                  " uses a parameter type that is different from the message's parameter type: "
                                  "100000 != 0."))
            << classID;
        EXPECT_FALSE(GetMessageHandler().HasMessageCallback(classID, kLayersChanged.messageID));
    }
    AddNewComponent<MismatchChild>(*m_GameObject);
    Send(kLayersChanged);
    EXPECT_TRUE(Events().empty());
}

TEST_F(MessageTest, ComponentAddedByAHandlerHearsTheSameMessage)
{
    AddNewComponent<SpawningComponent>(*m_GameObject);
    Events().clear();
    // The component list grows while the message is being delivered. The new component is awakened
    // and announced inside the handler, and the walk then goes on to reach it as well.
    Send(kLayersChanged);
    ASSERT_EQ(2, m_GameObject->GetComponentCount());
    EXPECT_EQ((Lines { "spawned:awake0", "spawned:added spawned", "spawned:layers" }), Events());
}

TEST_F(MessageTest, SendingToOneObject)
{
    RecordingComponent& a = Add<RecordingComponent>("a");
    Add<RecordingComponent>("b");
    Events().clear();
    MessageData none;
    // Addresses a alone, although b sits on the same game object.
    SendMessageToObject(a, kLayersChanged, none);
    SendMessageToObject(*m_GameObject, kLayersChanged, none); // game objects handle nothing
    EXPECT_EQ((Lines { "a:layers" }), Events());

    Events().clear();
    // Sent through a component, the message goes to its whole game object, so b hears it too.
    a.SendMessageAny(kLayersChanged, none);
    EXPECT_EQ((Lines { "a:layers", "b:layers" }), Events());

    RecordingComponent* loose = ProduceTyped<RecordingComponent>();
    Events().clear();
    loose->SendMessageAny(kLayersChanged, none);
    EXPECT_TRUE(Events().empty()) << "a component without a game object delivers nothing";
    // The fixture destroys only its game object and would not reach this component.
    Object::DestroyAndUnregister(loose);
}
