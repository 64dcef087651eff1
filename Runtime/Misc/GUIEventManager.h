#pragma once
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>
#include <deque>
#include <vector>

class Behaviour;

// What only the script runtime can do for the GUI dispatch. The runtime installs one with
// GUIEventManager::SetScriptCalls; until then no behaviour can draw and the dispatch only keeps
// its bookkeeping.
class GUIScriptCalls
{
public:
    virtual ~GUIScriptCalls() {}
    virtual bool GetUseGUILayout(Behaviour& behaviour) = 0;
    // Runs the behaviour's OnGUI for the event (a and d begin the GUI, b and c end it); the
    // event is updated from the managed one afterwards.
    virtual void DoGUI(Behaviour& behaviour, InputEvent& event, int a, int b, bool c, int d) = 0;
    // Lets the window layer lay out or handle the event, updating it the same way.
    virtual void BeginWindows(InputEvent& event) = 0;
    virtual void BeginTabControlSearch() = 0;
    virtual void EndTabControlSearch(int direction) = 0;
    virtual void SetKeyboardControl(int controlID) = 0;
};

// The queue of GUI events the input layer fills, the script behaviours that have OnGUI, and the
// dispatch of each event to them by GUI depth, with the layout pass, the window layer, keyboard
// focus and tab navigation, and the small state the managed GUI reads. Main thread only.
class GUIEventManager
{
public:
    GUIEventManager() = default;
    GUIEventManager(const GUIEventManager&) = delete;
    GUIEventManager& operator=(const GUIEventManager&) = delete;

    static void SetScriptCalls(GUIScriptCalls* calls);

    // Mouse moves only update the current event; Ignore is dropped; the rest are queued.
    void QueueEvent(const InputEvent& event);
    void DispatchQueuedEvents();
    // Repaints with the current event as the template, so it carries the last mouse position.
    void SendRepaintEvent();
    // Moves the behaviour's node to the end of the behaviours with OnGUI.
    void AddGUIBehaviour(ListNode<Behaviour>& node) { m_GUIBehaviours.push_back(node); }

    int GetDepth() const { return m_Depth; }
    void SetDepth(int depth) { m_Depth = depth; }
    // Kept only during the repaint dispatch.
    void SetMouseUsed(bool used);
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetDidGUIWindowsEatLastEvent(bool ate) { m_DidWindowsEatLastEvent = ate; }
    bool GetDidGUIWindowsEatLastEvent() const { return m_DidWindowsEatLastEvent; }
    void SetKeyboardScriptInstanceID(int instanceID) { m_KeyboardFocusInstanceID = instanceID; }
    int GetKeyboardScriptInstanceID() const { return m_KeyboardFocusInstanceID; }
    bool CurrentScriptHasKeyboardFocus() const;
    int GetKeyboardDirection() const { return m_KeyboardDirection; }
    void SetKeyboardDirection(int direction) { m_KeyboardDirection = direction; }
    void SetHasKeyboardControl() { m_HasKeyboardControl = true; }
    bool AnyTouchesOnScreen() const { return m_PressedButtons != 0; }
    float GetCursorFlashOffset() const { return m_CursorFlashTime; }
    const InputEvent& GetCurrentEvent() const { return m_CurrentEvent; }
    bool IsInRepaint() const { return m_InRepaint; }

private:
    struct SortedBehaviour
    {
        int depth;
        int instanceID; // resolved at each use: a call may destroy a behaviour
        bool hasKeyboardControl;
    };

    void DispatchEvent(InputEvent& event, bool isInput);
    // True when the behaviour used the event.
    bool DoGUI(Behaviour& behaviour, InputEvent& event, int a, int b, bool c, int d);
    bool DoGUIWindows(InputEvent& event);
    void LayoutPass(InputEvent& event, const std::vector<int>& receivers);
    void InputDispatch(InputEvent& event);
    void RepaintDispatch(InputEvent& event);

    List<Behaviour> m_GUIBehaviours;
    std::deque<InputEvent> m_Queue;
    int m_Depth = 0;
    bool m_MouseUsed = false;
    bool m_DidWindowsEatLastEvent = false;
    bool m_InRepaint = false;
    // Ascending depth, equal depths in list order; reused so that an event allocates nothing.
    std::vector<SortedBehaviour> m_SortedBehaviours;
    std::vector<int> m_Receivers;
    bool m_HasKeyboardControl = false;
    int m_KeyboardDirection = 0;
    uint32_t m_PressedButtons = 0;
    float m_CursorFlashTime = 0;
    InputEvent m_CurrentEvent;
    int m_KeyboardFocusInstanceID = 0;
    Behaviour* m_CurrentBehaviour = nullptr;
};

// The process's manager, made by engine start-up; null before it and after clean-up.
GUIEventManager* GetGUIEventManager();
void SetGUIEventManager(GUIEventManager* manager);
