using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // The control identifiers of one script's GUI passes (or of the in-game windows): the engine makes
    // it around its native list, whose address is the first field. It adds the controls that take
    // keyboard focus in the pass, and the state objects of all controls.
    public sealed partial class IDList
    {
        internal IntPtr m_NativeList;
        internal List<int> m_FocusList;

        static readonly Dictionary<int, object> s_StateObjects = new Dictionary<int, object>();
        // Names given by SetNextControlName: the next identifier handed out takes the pending one.
        internal static readonly Dictionary<string, NamedControl> s_NamedControls =
            new Dictionary<string, NamedControl>();
        internal static string s_PendingControlName;

        internal IDList() { m_FocusList = new List<int>(); }

        // As below without a position, which most controls pass, so that the common call copies none.
        internal int GetNext(int hint, FocusType focusType)
        {
            EventType type = Event.current.rawType;
            if (type == EventType.Used)
                return -1;
            int id = CalculateNextFromHintList(m_NativeList, hint);
            NamePendingControl(id);
            if (type == EventType.KeyDown && GUI.enabled && IsKeyboardFocusable(focusType))
            {
                m_FocusList.Add(id);
                GUIUtility.AdvanceTabSearch(id);
            }
            return id;
        }

        // -1 for a used event, without taking an identifier. In key presses with the GUI enabled the
        // focusable controls are listed and the Tab search advanced, and positions are remembered.
        internal int GetNext(int hint, FocusType focusType, Rect position)
        {
            // The raw type: the type controls see differs from it only for events other than used
            // ones and layouts, and reading it costs no clip query.
            EventType type = Event.current.rawType;
            if (type == EventType.Used)
                return -1;
            int id = CalculateNextFromHintList(m_NativeList, hint);
            NamePendingControl(id);
            if (type != EventType.KeyDown || !GUI.enabled)
                return id;
            if (IsKeyboardFocusable(focusType))
            {
                m_FocusList.Add(id);
                GUIUtility.AdvanceTabSearch(id);
            }
            if (position != GUIUtility.s_NoPosition)
            {
                if (id == GUIUtility.keyboardControl)
                    GUIUtility.s_KeyboardScrollView = GUI.TopScrollViewState();
                GUIUtility.s_ControlRects[id] = position;
            }
            return id;
        }

        static void NamePendingControl(int id)
        {
            if (s_PendingControlName == null)
                return;
            s_NamedControls[s_PendingControlName] = new NamedControl(id);
            s_PendingControlName = null;
        }

        static bool IsKeyboardFocusable(FocusType focusType)
        {
            return focusType != FocusType.Interactive && focusType != FocusType.Passive;
        }

        internal void BeginOnGUI(bool clearFocusList)
        {
            if (m_FocusList == null)
            {
                Debug.LogError("A GUI pass began on an ID list without its focus list");
                return;
            }
            ResetIdx(m_NativeList);
            if (clearFocusList)
                m_FocusList.Clear();
        }

        // The stored object when it is exactly of the type, else a new one in its place.
        internal static object GetStateObject(Type type, int controlID)
        {
            object state;
            if (s_StateObjects.TryGetValue(controlID, out state) && state.GetType() == type)
                return state;
            state = Activator.CreateInstance(type);
            s_StateObjects[controlID] = state;
            return state;
        }

        internal static object QueryStateObject(Type type, int controlID)
        {
            object state;
            s_StateObjects.TryGetValue(controlID, out state);
            return type.IsInstanceOfType(state) ? state : null;
        }

        internal void SkipToControlID(int controlID) { Internal_SkipToControlID(m_NativeList, controlID); }
    }
}
