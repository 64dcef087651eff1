using System;
using System.Collections;

namespace VarurIzorov
{
    public delegate void WindowCallback(int id);

    // The windows of one windows pass, by identifier.
    internal class WindowList
    {
        internal static WindowList currentList = new WindowList();
        internal static Hashtable listsByInstance;

        internal Hashtable windows = new Hashtable();

        internal static InGameWindow Get(int id)
        {
            var window = currentList.windows[id] as InGameWindow;
            if (window == null)
                Debug.LogError("There is no window with the identifier " + id);
            return window;
        }
    }

    // A window as a script last declared it, with where it was dragged to and its place in the order.
    internal class InGameWindow : IComparable
    {
        const string kHintPrefix = "Window";

        internal static InGameWindow current;

        internal GUIStyle style;
        internal GUIContent title = new GUIContent();
        internal WindowCallback callback;
        internal GUISkin skin;
        internal Rect rect;
        internal int depth;
        internal int id;
        internal bool used;
        internal bool moved;
        internal bool forceRect;
        internal Color color, backgroundColor, contentColor;
        internal Matrix4x4 matrix;
        internal int controlHint;
        internal bool enabled;

        // Behind every window there is, until the order is renumbered.
        internal InGameWindow(int id)
        {
            this.id = id;
            controlHint = (kHintPrefix + id).GetHashCode();
            depth = WindowList.currentList.windows.Count;
        }

        public int CompareTo(object other) { return depth - ((InGameWindow)other).depth; }

        // The callback draws in window coordinates; only the focused window shows keyboard focus.
        internal void Run()
        {
            GUIUtility.GetControlID(controlHint, FocusType.Passive);
            current = this;
            GUIClip.Push(rect);
            try
            {
                GUIStyle.showKeyboardFocus = GUI.focusedWindowId == id;
                callback(id);
            }
            finally
            {
                GUIStyle.showKeyboardFocus = true;
                Event e = Event.current;
                GUIClip.Pop(e, e.type);
                current = null;
            }
        }

        internal void ApplyGUIState()
        {
            GUI.color = color;
            GUI.backgroundColor = backgroundColor;
            GUI.contentColor = contentColor;
            GUI.matrix = matrix;
            GUI.skin = skin;
            GUI.enabled = enabled;
        }
    }

    // Where a window drag began, in screen coordinates.
    internal class DragWindowState
    {
        public Vector2 dragStartPos;
        public Rect dragStartRect;
    }
}
