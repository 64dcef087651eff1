/*
 * Collects input events in a queue and hands each one to the script behaviours that draw GUI.
 * Queued input and repaints both go through DispatchEvent, which calls behaviours without layout
 * at once and gives the others a layout pass that sorts them by depth. Input then walks that order
 * from the lowest depth up until something uses the event, while a repaint walks it from the
 * highest down and reaches them all. Behaviours are called only once SetScriptCalls has installed
 * the script runtime.
 */
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/UserAuthorizationManager.h"
#include <algorithm>

namespace
{
    GUIScriptCalls* s_ScriptCalls = nullptr;
    GUIEventManager* s_Manager = nullptr;

    const uint16_t kTab = 9;
    const uint16_t kBackTab = 25;

    // The dispatch calls script behaviours only; it knows them by their class.
    Behaviour* AsScriptBehaviour(Object* object)
    {
        return object != nullptr && object->GetClassID() == kMonoBehaviourClassID ? static_cast<Behaviour*>(object)
                                                                                  : nullptr;
    }

    Behaviour* FindBehaviour(int instanceID) { return AsScriptBehaviour(FindLoadedObjectByInstanceID(instanceID)); }
}

void GUIEventManager::SetScriptCalls(GUIScriptCalls* calls) { s_ScriptCalls = calls; }

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kMouseMove)
    {
        m_CurrentEvent = event;
        return;
    }
    if (event.type == InputEvent::kIgnore)
        return;
    // Buttons past the mask's width are not tracked, rather than shifted out of range.
    const uint32_t bit = event.button >= 0 && event.button < 32 ? 1u << event.button : 0u;
    // One bit per held button: with 0 and 1 down the mask is 3, and releasing 0 leaves 2, so
    // AnyTouchesOnScreen stays true until the last tracked button is up.
    if (event.type == InputEvent::kMouseDown)
        m_PressedButtons |= bit;
    else if (event.type == InputEvent::kMouseUp)
        m_PressedButtons &= ~bit;
    if (event.type == InputEvent::kMouseDown || event.type == InputEvent::kMouseUp ||
        event.type == InputEvent::kKeyDown)
        m_CursorFlashTime = float(GetTimeManager().GetRealtimeSinceStartup());
    m_CurrentEvent = event;
    m_Queue.push_back(event);
}

void GUIEventManager::DispatchQueuedEvents()
{
    while (!m_Queue.empty())
    {
        // The event is changed in place, so it stays at the front until its dispatch returns. A
        // handler may queue more: push_back on a deque keeps references to its elements valid, and
        // this loop delivers the new event too.
        DispatchEvent(m_Queue.front(), true);
        m_Queue.pop_front();
    }
}

void GUIEventManager::SendRepaintEvent()
{
    InputEvent repaint = m_CurrentEvent;
    repaint.type = InputEvent::kRepaint;
    DispatchEvent(repaint, false);
}

void GUIEventManager::SetMouseUsed(bool used)
{
    if (m_InRepaint)
        m_MouseUsed = used;
}

bool GUIEventManager::CurrentScriptHasKeyboardFocus() const
{
    return m_CurrentBehaviour != nullptr && m_CurrentBehaviour->GetInstanceID() == m_KeyboardFocusInstanceID;
}

bool GUIEventManager::DoGUI(Behaviour& behaviour, InputEvent& event, int a, int b, bool c, int d)
{
    // Saved and put back so that a nested call leaves the outer behaviour current. Outside a call
    // it is null and CurrentScriptHasKeyboardFocus answers false.
    Behaviour* previous = m_CurrentBehaviour;
    m_CurrentBehaviour = &behaviour;
    s_ScriptCalls->DoGUI(behaviour, event, a, b, c, d);
    m_CurrentBehaviour = previous;
    return event.type == InputEvent::kUsed;
}

bool GUIEventManager::DoGUIWindows(InputEvent& event)
{
    // Cleared first, so that a true left from an earlier event cannot pass for this one's answer.
    m_DidWindowsEatLastEvent = false;
    s_ScriptCalls->BeginWindows(event);
    return event.type == InputEvent::kUsed;
}

void GUIEventManager::DispatchEvent(InputEvent& event, bool isInput)
{
    Behaviour* dialog = nullptr;
    if (s_ScriptCalls != nullptr)
        dialog = AsScriptBehaviour(GetUserAuthorizationManager().GetAuthorizationDialog());
    if (s_ScriptCalls == nullptr || (dialog == nullptr && m_GUIBehaviours.empty()))
    {
        m_MouseUsed = false;
        return;
    }

    const int type = event.type;
    int direction = 0;
    if (type == InputEvent::kKeyDown && (event.character == kTab || event.character == kBackTab))
    {
        direction = (event.modifiers & InputEvent::kShift) ? -1 : 1;
        s_ScriptCalls->BeginTabControlSearch();
    }

    // Behaviours that lay out are remembered for the layout pass; the others draw at once.
    m_Receivers.clear();
    auto offer = [&](Behaviour& behaviour) {
        if (s_ScriptCalls->GetUseGUILayout(behaviour))
        {
            m_Receivers.push_back(behaviour.GetInstanceID());
            return;
        }
        m_Depth = 1;
        m_HasKeyboardControl = false;
        DoGUI(behaviour, event, 0, 0, false, 0);
    };
    if (dialog != nullptr)
        offer(*dialog);
    else
    {
        // Each node goes back just before its visit, so behaviours that join or leave during a
        // call do not disturb the walk.
        List<Behaviour> visiting;
        visiting.swap(m_GUIBehaviours);
        while (!visiting.empty())
        {
            ListNode<Behaviour>& node = *visiting.begin();
            m_GUIBehaviours.push_back(node);
            offer(*node.GetData());
        }
    }
    if (m_Receivers.empty())
        return;

    LayoutPass(event, m_Receivers);
    event.type = type;
    if (isInput)
        InputDispatch(event);
    else
        RepaintDispatch(event);
    // A Tab that a handler used for itself is not taken as navigation.
    if (direction != 0 && event.type != InputEvent::kUsed)
        s_ScriptCalls->EndTabControlSearch(direction);
}

void GUIEventManager::LayoutPass(InputEvent& event, const std::vector<int>& receivers)
{
    event.type = InputEvent::kLayout;
    DoGUIWindows(event);
    m_SortedBehaviours.clear();
    for (size_t i = 0; i < receivers.size(); ++i)
    {
        Behaviour* behaviour = FindBehaviour(receivers[i]);
        if (behaviour == nullptr)
            continue;
        // Depth 1 stands unless SetDepth is called during the layout call. Without this reset a
        // behaviour would inherit the depth of the one before it.
        m_Depth = 1;
        m_HasKeyboardControl = false;
        DoGUI(*behaviour, event, 1, 1, i + 1 == receivers.size(), 0);
        // If three behaviours report depths 3, 1 and 3, the order becomes second, first, third.
        SortedBehaviour entry = { m_Depth, receivers[i], m_HasKeyboardControl };
        // Behind every entry of the same depth, so equal depths keep the list's order.
        auto position = std::upper_bound(m_SortedBehaviours.begin(), m_SortedBehaviours.end(), entry.depth,
                                         [](int depth, const SortedBehaviour& e) { return depth < e.depth; });
        m_SortedBehaviours.insert(position, entry);
    }

    // Keyboard focus must rest on a behaviour of this pass. When its holder is gone or was not
    // laid out, the entry with the lowest depth takes it, or 0 if there is no entry.
    const bool focusHasEntry =
        std::any_of(m_SortedBehaviours.begin(), m_SortedBehaviours.end(),
                    [this](const SortedBehaviour& e) { return e.instanceID == m_KeyboardFocusInstanceID; });
    if (!focusHasEntry)
        m_KeyboardFocusInstanceID = m_SortedBehaviours.empty() ? 0 : m_SortedBehaviours.front().instanceID;
}

void GUIEventManager::InputDispatch(InputEvent& event)
{
    // Read before any call, as a handler that uses the event changes its type and the mouse checks
    // at the end could no longer recognise it.
    const int type = event.type;
    // The windows sit above every behaviour drawn at depth 1 or more, below the others.
    size_t windowsAt = m_SortedBehaviours.empty() ? 0 : m_SortedBehaviours.size() - 1;
    for (size_t i = 0; i < m_SortedBehaviours.size(); ++i)
        if (m_SortedBehaviours[i].depth > 0)
        {
            windowsAt = i;
            break;
        }

    bool used = false;
    for (size_t i = 0; i < m_SortedBehaviours.size() && !used; ++i)
    {
        // With depths -1, 0, 2, 5 windowsAt is 2: the behaviours at -1 and 0 are asked first, then
        // the windows, then the ones at 2 and 5.
        const bool windowsRightBefore = i == windowsAt;
        if (windowsRightBefore && DoGUIWindows(event))
            used = true;
        // A behaviour destroyed by an earlier call no longer resolves and is skipped.
        else if (Behaviour* behaviour = FindBehaviour(m_SortedBehaviours[i].instanceID))
            used = DoGUI(*behaviour, event, 1, 1, windowsRightBefore, 0);
    }
    // Clicking outside every control drops keyboard focus.
    if (type == InputEvent::kMouseDown && !used)
        s_ScriptCalls->SetKeyboardControl(0);
    if ((type == InputEvent::kMouseDown || type == InputEvent::kMouseUp) && used)
        m_MouseUsed = true;
}

void GUIEventManager::RepaintDispatch(InputEvent& event)
{
    m_InRepaint = true;
    m_MouseUsed = false;
    DoGUIWindows(event);
    // Drawn back to front; c marks the first one reached that is frontmost or sits right behind
    // the window layer.
    bool marked = false;
    for (size_t i = m_SortedBehaviours.size(); i-- > 0;)
    {
        // With depths -1, 0, 2, 5 the walk starts at index 3 and sets c at index 2, because entry
        // 1 has depth 0. InputDispatch picks the same entry as windowsAt.
        bool c = !marked && (i == 0 || m_SortedBehaviours[i - 1].depth <= 0);
        marked = marked || c;
        if (Behaviour* behaviour = FindBehaviour(m_SortedBehaviours[i].instanceID))
            DoGUI(*behaviour, event, 1, 1, c, 0);
    }
    m_InRepaint = false;
}

GUIEventManager* GetGUIEventManager() { return s_Manager; }

void SetGUIEventManager(GUIEventManager* manager) { s_Manager = manager; }
