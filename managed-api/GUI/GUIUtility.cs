using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // The state of the immediate-mode GUI between the events of a pass: which control owns the mouse,
    // which has keyboard focus, the ID list controls take their identifiers from, and the Tab search
    // the engine runs around an unused Tab press.
    public partial class GUIUtility
    {
        internal static readonly Rect s_NoPosition = new Rect(0, 0, 1, 1);
        internal static readonly Dictionary<int, Rect> s_ControlRects = new Dictionary<int, Rect>();
        // The scroll view the keyboard control sat in when it last took its identifier in a key press.
        internal static ScrollViewState s_KeyboardScrollView;

        // 0 never searched, 1 searching, 2 the keyboard control passed, 3 the control after it found.
        static int s_TabSearchState;
        static int s_FirstFocusable;
        static int s_PreviousFocusable;
        static int s_NextFocusable;
        static int s_LastFocusable;

        static IDList s_CurrentIDList;
        static int s_SkinMode;
        static int s_HotControl;
        static int s_KeyboardControl;
        static int s_ScriptInstanceID;
        static IDList s_PassIDList;
        static bool s_UseLayout;
        static bool s_InsidePass;

        // The engine runs each script's pass as SetBeginGUIArguments, BeginGUI, OnGUI, then EndGUI, or
        // EndGUIFromException when OnGUI threw.
        static void SetBeginGUIArguments(Event evt, int skinMode, int instanceID, bool useLayout, IDList idList)
        {
            s_SkinMode = skinMode;
            s_ScriptInstanceID = instanceID;
            // The engine made this event, finalizable, with or without a command name.
            evt.FollowCommandName();
            Event.current = evt;
            s_PassIDList = idList;
            s_UseLayout = useLayout;
        }

        static void BeginGUI()
        {
            s_InsidePass = true;
            GUI.skin = null;
            GUI.ClearCarriedTooltip();
            GUI.ResetGUIState();
            Event current = Event.current;
            GUIClip.Begin(current, current.type);
            SetCurrentIDList(s_PassIDList, s_ScriptInstanceID, false, current.type == EventType.Layout, true);
            if (s_UseLayout)
                GUILayoutUtility.BeginPass(s_ScriptInstanceID);
            GUI.changed = false;
        }

        static void EndGUI(bool layoutPass, bool drawWindows, IDList idList)
        {
            try
            {
                s_CurrentIDList = idList;
                if (layoutPass)
                    GUILayoutUtility.ResolveLayout();
                if (drawWindows)
                    GUI.EndWindows(GetInGameWindowsIDList());
                SetCurrentIDList(idList, s_ScriptInstanceID, false, false, true);
                GUIClip.End(Event.current.type);
            }
            finally
            {
                LeavePass();
            }
        }

        // True when OnGUI ended through ExitGUI: the clip stack is unwound and nothing is reported.
        static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
                return false;
            try
            {
                GUIClip.EndThroughException();
            }
            finally
            {
                Internal_ExitGUI();
                s_InsidePass = false;
                s_CurrentIDList = null;
            }
            return true;
        }

        static void LeavePass()
        {
            Event.current = null;
            Internal_ExitGUI();
            s_InsidePass = false;
            s_CurrentIDList = null;
        }

        public static int GetControlID(FocusType focus) { return GetControlID(0, focus); }
        public static int GetControlID(int hint, FocusType focus) { return s_CurrentIDList.GetNext(hint, focus); }
        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, focus);
        }
        public static int GetControlID(FocusType focus, Rect position)
        {
            return s_CurrentIDList.GetNext(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return s_CurrentIDList.GetNext(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return GetControlID(contents.hash, focus, position);
        }

        public static object GetStateObject(Type t, int controlID) { return IDList.GetStateObject(t, controlID); }
        public static object QueryStateObject(Type t, int controlID) { return IDList.QueryStateObject(t, controlID); }
        internal static void SkipToControlID(int controlID) { s_CurrentIDList.SkipToControlID(controlID); }

        public static int hotControl
        {
            get {
                return s_HotControl;
            }
            set {
                s_HotControl = value;
            }
        }
        internal static bool HasHotControl() { return s_HotControl != 0; }

        // The control losing focus and the one gaining it hear of it, even when they are the same.
        public static int keyboardControl
        {
            get {
                return s_KeyboardControl;
            }
            set {
                var old = QueryStateObject(typeof(IKeyboardFocusListener), s_KeyboardControl) as IKeyboardFocusListener;
                if (old != null)
                    old.KeyboardFocusLost();
                s_KeyboardControl = value;
                SetKeyboardScriptInstanceID(s_ScriptInstanceID);
                var gained = QueryStateObject(typeof(IKeyboardFocusListener), value) as IKeyboardFocusListener;
                if (gained != null)
                    gained.KeyboardFocusGained();
            }
        }

        public static bool mouseUsed
        {
            get {
                return GetMouseUsed();
            }
            set {
                SetMouseUsed(value);
            }
        }

        // The built-in skin of the pass; null when its resource is missing.
        internal static GUISkin GetDefaultSkin() { return GetBuiltinSkin(s_SkinMode); }

        internal static GUISkin GetBuiltinSkin(int skin) { return Internal_LoadSkin(skin, typeof(GUISkin)) as GUISkin; }

        public static void ExitGUI() { throw new ExitGUIException(); }

        internal static void CheckOnGUI()
        {
            if (!s_InsidePass)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        internal static int GetCurrentScriptInstanceID() { return s_ScriptInstanceID; }

        // A window's identifiers and layout are its own: the list then counts from the window's start.
        internal static void SetCurrentIDList(IDList idList, int instanceID, bool isWindow, bool clearFocusList,
                                              bool begin)
        {
            s_CurrentIDList = idList;
            GUILayoutUtility.SelectCachedLayout(instanceID, isWindow);
            if (begin && s_CurrentIDList != null)
                s_CurrentIDList.BeginOnGUI(clearFocusList);
        }

        internal static IDList GetCurrentIDList() { return s_CurrentIDList; }

        static void BeginTabControlSearch()
        {
            s_FirstFocusable = s_PreviousFocusable = s_NextFocusable = s_LastFocusable = 0;
            s_TabSearchState = 1;
        }

        internal static void AdvanceTabSearch(int id)
        {
            switch (s_TabSearchState)
            {
            case 1:
                if (s_FirstFocusable == 0)
                    s_FirstFocusable = id;
                if (id != s_KeyboardControl)
                    s_PreviousFocusable = id;
                else
                    s_TabSearchState = 2;
                break;
            case 2:
                s_NextFocusable = id;
                s_TabSearchState = 3;
                break;
            case 3: s_LastFocusable = id; break;
            }
        }

        // After a Tab press no script used: 1 moves forward, -1 backward, wrapping at the ends.
        static void EndTabControlSearch(int direction)
        {
            if (s_TabSearchState == 0)
            {
                Debug.LogError("Tab search ended without having begun (direction " + direction + ")");
                return;
            }
            if (direction == 1)
            {
                if (s_TabSearchState == 1 || s_TabSearchState == 2)
                    s_KeyboardControl = s_FirstFocusable;
                else if (s_TabSearchState == 3)
                    s_KeyboardControl = s_NextFocusable;
                else
                    Debug.Log("Tab search in an unknown state " + s_TabSearchState);
            }
            else if (direction == -1)
            {
                if (s_TabSearchState == 1)
                    s_KeyboardControl = s_LastFocusable;
                else if (s_TabSearchState == 2 || s_TabSearchState == 3)
                    s_KeyboardControl = s_PreviousFocusable != 0 ? s_PreviousFocusable : s_LastFocusable;
                else
                    Debug.Log("Tab search in an unknown state " + s_TabSearchState);
            }
        }

        static int Internal_GetKeyboardControl() { return s_KeyboardControl; }
        static void Internal_SetKeyboardControl(int id) { s_KeyboardControl = id; }

        // Moves focus among the current list's focusable controls; past either end it asks the engine
        // to go on to the next script when reportToEngine is set, else wraps.
        static void CycleKeyboardFocus(int current, bool forward, bool reportToEngine)
        {
            List<int> focus = s_CurrentIDList.m_FocusList;
            int index;
            if (current == -1)
                index = forward ? -1 : focus.Count;
            else
            {
                index = focus.IndexOf(current);
                if (index < 0)
                    index = focus.Count;
            }
            int next = forward ? index + 1 : index - 1;
            if (next >= focus.Count)
            {
                if (reportToEngine)
                    SetKeyboardDirection(1);
                else if (focus.Count > 0)
                    keyboardControl = focus[0];
            }
            else if (next < 0)
            {
                if (reportToEngine)
                    SetKeyboardDirection(-1);
                else if (focus.Count > 0)
                    keyboardControl = focus[focus.Count - 1];
            }
            else
                keyboardControl = focus[next];
        }

        // Focus to the next or previous focusable control; a scroll view that held the focus scrolls
        // to reveal the control that takes it.
        internal static void MoveKeyboardFocus(bool forward)
        {
            int before = s_KeyboardControl;
            CycleKeyboardFocus(s_KeyboardControl, forward, true);
            Rect rect;
            if (s_KeyboardControl != before && s_KeyboardScrollView != null &&
                s_ControlRects.TryGetValue(s_KeyboardControl, out rect))
                s_KeyboardScrollView.RevealRect(rect);
        }

        internal static void ClearKeyboardRects()
        {
            s_ControlRects.Clear();
            s_KeyboardScrollView = null;
        }

        internal static void HandleTabInScript()
        {
            Event current = Event.current;
            if (current.type != EventType.KeyDown || current.keyCode != KeyCode.Tab)
                return;
            if (s_CurrentIDList.m_FocusList.Contains(s_KeyboardControl))
                CycleKeyboardFocus(s_KeyboardControl, !current.shift, false);
        }

        public static Vector2 GUIToScreenPoint(Vector2 guiPoint) { return GUIClip.Unclip(guiPoint); }
        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint) { return GUIClip.Clip(screenPoint); }

        // The next control to ask for an identifier is registered under the name.
        internal static void SetNextControlName(string name) { IDList.s_PendingControlName = name; }

        // A named control that does not have the keyboard yet gets it, with its window and script.
        internal static void FocusControlByName(string name)
        {
            NamedControl control;
            if (IDList.s_NamedControls.TryGetValue(name, out control) && control.controlID != s_KeyboardControl)
                control.Focus();
        }

        // The first name registered for the keyboard control, or the empty string.
        internal static string GetNameOfFocusedControl()
        {
            if (s_KeyboardControl < 0)
                return "";
            foreach (KeyValuePair<string, NamedControl> named in IDList.s_NamedControls)
                if (named.Value.controlID == s_KeyboardControl)
                    return named.Key;
            return "";
        }

        // Turns the GUI about a point given in the current GUI coordinates, placed on the screen
        // without the current matrix.
        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 current = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Matrix4x4 turn = Matrix4x4.TRS(new Vector3(p.x, p.y, 0), Quaternion.Euler(0, 0, angle), Vector3.one) *
                             Matrix4x4.TRS(new Vector3(-p.x, -p.y, 0), Quaternion.identity, Vector3.one);
            GUI.matrix = turn * current;
        }

        // Scales the GUI about a point placed on the screen through the current matrix.
        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 current = GUI.matrix;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Matrix4x4 scaling =
                Matrix4x4.TRS(new Vector3(p.x, p.y, 0), Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                Matrix4x4.TRS(new Vector3(-p.x, -p.y, 0), Quaternion.identity, Vector3.one);
            GUI.matrix = scaling * current;
        }
    }
}
