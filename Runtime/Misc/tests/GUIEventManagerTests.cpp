/*
 * Sends input and repaints through a GUIEventManager and checks who hears them and in which order.
 * The behaviours are plain MonoBehaviour objects; a recorder installed as the manager's script
 * calls notes the GUI calls as short strings and answers them as the behaviour's FakeBehaviour
 * entry says. In the layout pass the behaviours that use layout report their depth to the manager,
 * and that depth orders the input or repaint that follows. Send queues one event and dispatches it
 * at once, and TakeCalls empties the record, so a check sees just the calls since the last one.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GUIEventManager.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace
{
    // A behaviour with OnGUI as the script runtime would run it: it sets its depth while laying
    // out and may use the events of one type.
    struct FakeBehaviour
    {
        std::string name;
        // Smaller is nearer the front; in these tests 0 and below come before the windows, 1 and
        // above behind them.
        int depth = 1;
        bool usesLayout = true;
        // The event type it marks as used; -1 matches none of the events sent here.
        int usesType = -1;
        std::function<void()> onInput;
        Behaviour* object = nullptr;
        // Kept apart from the object, so that clean-up can ask whether the object still exists
        // without touching the pointer.
        int instanceID = 0;
        ListNode<Behaviour> node;
    };

    class RecordingScriptCalls : public GUIScriptCalls
    {
    public:
        GUIEventManager* manager = nullptr;
        std::map<int, FakeBehaviour*> behaviours;
        std::vector<std::string> calls;
        bool windowsUseInput = false;

        bool GetUseGUILayout(Behaviour& behaviour) override
        {
            return behaviours.at(behaviour.GetInstanceID())->usesLayout;
        }
        void DoGUI(Behaviour& behaviour, InputEvent& event, int a, int b, bool c, int d) override
        {
            FakeBehaviour& fake = *behaviours.at(behaviour.GetInstanceID());
            // Built before the event can be marked as used, so the user of a click is recorded as
            // "input" and not as "used".
            std::string call = Kind(event.type) + " " + fake.name + (c ? " c" : "");
            if (!fake.usesLayout)
                call += a == 0 && b == 0 && d == 0 ? " at once" : " ?";
            calls.push_back(call);
            if (event.type == InputEvent::kLayout)
                manager->SetDepth(fake.depth);
            else if (event.type == fake.usesType)
                event.type = InputEvent::kUsed;
            if (event.type != InputEvent::kLayout && event.type != InputEvent::kRepaint && fake.onInput)
                fake.onInput();
        }
        void BeginWindows(InputEvent& event) override
        {
            calls.push_back(Kind(event.type) + " windows");
            if (windowsUseInput && event.type == InputEvent::kMouseDown)
                event.type = InputEvent::kUsed;
        }
        void BeginTabControlSearch() override { calls.push_back("begin tab search"); }
        void EndTabControlSearch(int direction) override
        {
            calls.push_back("end tab search " + std::to_string(direction));
        }
        void SetKeyboardControl(int controlID) override
        {
            calls.push_back("keyboard control " + std::to_string(controlID));
        }

        static std::string Kind(int type)
        {
            switch (type)
            {
            case InputEvent::kLayout: return "layout";
            case InputEvent::kRepaint: return "repaint";
            case InputEvent::kUsed: return "used";
            default: return "input";
            }
        }
    };

    class GUIEventManagerTest : public testing::Test
    {
    protected:
        GUIEventManagerTest()
        {
            m_Time = ProduceTyped<TimeManager>();
            m_Time->Reset();
            SetManagerInContext(ManagerContext::kTimeManager, m_Time);
            m_Calls.manager = &m_Manager;
            GUIEventManager::SetScriptCalls(&m_Calls);
        }
        // The recorder is uninstalled first, since it is a member and dies with the fixture. A
        // test may have destroyed a behaviour's object already, hence the look-up by ID.
        ~GUIEventManagerTest() override
        {
            GUIEventManager::SetScriptCalls(nullptr);
            for (auto& behaviour : m_Behaviours)
                if (FindLoadedObjectByInstanceID(behaviour->instanceID) != nullptr)
                    Object::DestroyAndUnregister(behaviour->object);
            Object::DestroyAndUnregister(m_Time);
        }
        FakeBehaviour& Add(const std::string& name, int depth)
        {
            m_Behaviours.push_back(std::make_unique<FakeBehaviour>());
            FakeBehaviour& fake = *m_Behaviours.back();
            fake.name = name;
            fake.depth = depth;
            fake.object = static_cast<Behaviour*>(Object::Produce(kMonoBehaviourClassID));
            fake.instanceID = fake.object->GetInstanceID();
            fake.node.SetData(fake.object);
            m_Calls.behaviours[fake.object->GetInstanceID()] = &fake;
            m_Manager.AddGUIBehaviour(fake.node);
            return fake;
        }
        void Send(int type, int button = 0, uint16_t character = 0, int modifiers = 0)
        {
            InputEvent event;
            event.type = type;
            event.button = button;
            event.character = character;
            event.modifiers = modifiers;
            m_Manager.QueueEvent(event);
            m_Manager.DispatchQueuedEvents();
        }
        std::vector<std::string> TakeCalls() { return std::exchange(m_Calls.calls, {}); }

        TimeManager* m_Time;
        GUIEventManager m_Manager;
        RecordingScriptCalls m_Calls;
        // Entries are held by pointer because the manager's list links to their nodes, which must
        // not move when the vector grows. Declared after the manager, so the nodes go before it
        // does.
        std::vector<std::unique_ptr<FakeBehaviour>> m_Behaviours;
    };

    typedef std::vector<std::string> Calls;
}

TEST_F(GUIEventManagerTest, InputGoesFrontToBackAroundTheWindowsAndRepaintBackToFront)
{
    Add("back", 1);
    Add("front", -1);
    Send(InputEvent::kMouseDown);
    // Layout runs in the order of the list, with c on its last call; in the input and the repaint
    // c marks the first entry behind the windows. Nobody uses the click, so keyboard control falls
    // to 0 at the end.
    EXPECT_EQ(TakeCalls(), (Calls { "layout windows", "layout back", "layout front c", "input front", "input windows",
                                    "input back c", "keyboard control 0" }));
    m_Manager.SendRepaintEvent();
    EXPECT_EQ(TakeCalls(), (Calls { "layout windows", "layout back", "layout front c", "repaint windows",
                                    "repaint back c", "repaint front" }));
    EXPECT_FALSE(m_Manager.IsInRepaint());
}

TEST_F(GUIEventManagerTest, EqualDepthsKeepTheListOrderAndTheFirstUserStopsTheInput)
{
    Add("first", 2);
    Add("second", 2).usesType = InputEvent::kMouseDown;
    Add("third", 2);
    Add("topmost", 0);
    Send(InputEvent::kMouseDown);
    Calls calls = TakeCalls();
    // The first five calls are the layout: the windows and four behaviours. third is behind the
    // user of the click and hears nothing, and no keyboard control call follows a used click.
    EXPECT_EQ(Calls(calls.begin() + 5, calls.end()),
              (Calls { "input topmost", "input windows", "input first c", "input second" }));
    EXPECT_TRUE(m_Manager.GetMouseUsed());
    // The repaint clears the flag first; c goes to the entry right behind the windows.
    m_Manager.SendRepaintEvent();
    calls = TakeCalls();
    EXPECT_EQ(Calls(calls.begin() + 5, calls.end()),
              (Calls { "repaint windows", "repaint third", "repaint second", "repaint first c", "repaint topmost" }));
    EXPECT_FALSE(m_Manager.GetMouseUsed());
}

TEST_F(GUIEventManagerTest, MouseMovesOnlyMoveTheRepaintsPosition)
{
    Add("only", 1);
    InputEvent move;
    move.type = InputEvent::kMouseMove;
    move.mousePosition = { 120, 45 };
    m_Manager.QueueEvent(move);
    m_Manager.DispatchQueuedEvents();
    // A fresh event has the type kIgnore; dispatching it must neither call a script nor disturb
    // the position 120, 45.
    InputEvent ignored;
    m_Manager.QueueEvent(ignored);
    m_Manager.DispatchQueuedEvents();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(m_Manager.GetCurrentEvent().mousePosition.x, 120);
    EXPECT_EQ(m_Manager.GetCurrentEvent().mousePosition.y, 45);
    EXPECT_EQ(m_Manager.GetCursorFlashOffset(), 0);
}

TEST_F(GUIEventManagerTest, UnusedTabKeysEndTheTabSearchInTheirDirection)
{
    Add("field", 1).usesType = -1;
    struct Case
    {
        uint16_t character;
        int modifiers;
        const char* end;
    };
    // The direction follows the shift modifier and not the character: 25 without shift still ends
    // the search with 1.
    const Case cases[] = { { 9, 0, "end tab search 1" },
                           { 9, InputEvent::kShift, "end tab search -1" },
                           { 25, 0, "end tab search 1" },
                           { 'a', 0, nullptr } };
    for (const Case& c : cases)
    {
        Send(InputEvent::kKeyDown, 0, c.character, c.modifiers);
        Calls calls = TakeCalls();
        EXPECT_EQ(calls.front() == "begin tab search", c.end != nullptr) << c.character;
        EXPECT_EQ(calls.back() == (c.end ? c.end : ""), c.end != nullptr) << c.character;
    }
    // Once the field uses the key, the record ends with its input and no end of a search follows.
    m_Behaviours.back()->usesType = InputEvent::kKeyDown;
    Send(InputEvent::kKeyDown, 0, 9);
    EXPECT_EQ(TakeCalls().back(), "input field c");
}

TEST_F(GUIEventManagerTest, TouchesArePressedButtonsUntilReleased)
{
    Add("only", 1);
    Send(InputEvent::kMouseDown, 1);
    EXPECT_TRUE(m_Manager.AnyTouchesOnScreen());
    const float pressedAt = m_Manager.GetCursorFlashOffset();
    EXPECT_GT(pressedAt, 0.0F);
    // With one bit for each button, the mask goes from 2 to 3, then to 1 when button 1 is released
    // and to 0 when button 0 is. The third step still counts as a touch.
    Send(InputEvent::kMouseDown, 0);
    Send(InputEvent::kMouseUp, 1);
    EXPECT_TRUE(m_Manager.AnyTouchesOnScreen());
    Send(InputEvent::kMouseUp, 0);
    EXPECT_FALSE(m_Manager.AnyTouchesOnScreen());
    EXPECT_GE(m_Manager.GetCursorFlashOffset(), pressedAt);
    // A button beyond the mask is not tracked.
    Send(InputEvent::kMouseDown, 40);
    EXPECT_FALSE(m_Manager.AnyTouchesOnScreen());
}

TEST_F(GUIEventManagerTest, WithoutBehavioursADispatchOnlyClearsMouseUsed)
{
    FakeBehaviour& only = Add("only", 1);
    only.usesType = InputEvent::kMouseUp;
    Send(InputEvent::kMouseUp);
    EXPECT_TRUE(m_Manager.GetMouseUsed());
    TakeCalls();
    // Taken from the list while the flag is still set, so the next dispatch has nobody to call and
    // yet must clear it.
    only.node.RemoveFromList();
    Send(InputEvent::kMouseDown);
    EXPECT_FALSE(m_Manager.GetMouseUsed());
    m_Manager.SendRepaintEvent();
    EXPECT_TRUE(TakeCalls().empty());
    // Outside the repaint, scripts cannot set the flag.
    m_Manager.SetMouseUsed(true);
    EXPECT_FALSE(m_Manager.GetMouseUsed());
}

TEST_F(GUIEventManagerTest, BehavioursWithoutLayoutDrawAtOnceAndDestroyedOnesAreSkipped)
{
    FakeBehaviour& plain = Add("plain", 1);
    plain.usesLayout = false;
    FakeBehaviour& killer = Add("killer", -1);
    FakeBehaviour& victim = Add("victim", 1);
    // killer is in front, so it runs before victim, which has been laid out but not yet given the
    // input. The FakeBehaviour stays; just its object goes.
    killer.onInput = [&victim] { Object::DestroyAndUnregister(victim.object); };
    Send(InputEvent::kMouseDown);
    // plain gets its input before the layout pass starts, with no layout call of its own.
    EXPECT_EQ(TakeCalls(), (Calls { "input plain at once", "layout windows", "layout killer", "layout victim c",
                                    "input killer", "input windows", "keyboard control 0" }));
}

TEST_F(GUIEventManagerTest, KeyboardFocusFallsToTheFrontmostWhenItsOwnerIsGone)
{
    FakeBehaviour& back = Add("back", 3);
    FakeBehaviour& front = Add("front", -2);
    m_Manager.SetKeyboardScriptInstanceID(back.object->GetInstanceID());
    m_Manager.SendRepaintEvent();
    EXPECT_EQ(m_Manager.GetKeyboardScriptInstanceID(), back.object->GetInstanceID());
    back.node.RemoveFromList();
    m_Manager.SendRepaintEvent();
    EXPECT_EQ(m_Manager.GetKeyboardScriptInstanceID(), front.object->GetInstanceID());
    bool frontHadFocus = false;
    // Asked from inside the call, because a current script exists only while the manager runs one;
    // after the dispatch the answer is no.
    front.onInput = [&] { frontHadFocus = m_Manager.CurrentScriptHasKeyboardFocus(); };
    Send(InputEvent::kKeyDown, 0, 'x');
    EXPECT_TRUE(frontHadFocus);
    EXPECT_FALSE(m_Manager.CurrentScriptHasKeyboardFocus());
}

TEST(InputEvent, CopiesOwnTheirCommandName)
{
    InputEvent event;
    EXPECT_EQ(event.type, InputEvent::kIgnore);
    EXPECT_EQ(event.commandName, nullptr);
    event.SetCommandName("Copy");
    InputEvent copy = event;
    ASSERT_NE(copy.commandName, nullptr);
    // Two equal strings at two addresses: a shared pointer would dangle once the original changes
    // its name.
    EXPECT_NE(copy.commandName, event.commandName);
    EXPECT_STREQ(copy.commandName, "Copy");
    event.SetCommandName(nullptr);
    EXPECT_STREQ(copy.commandName, "Copy");
    copy = event;
    EXPECT_EQ(copy.commandName, nullptr);
}
