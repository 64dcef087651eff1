using System.Collections;
using System.Collections.Generic;

namespace VarurIzorov
{
    // In-game windows: declared by scripts in every pass, they keep their rectangle, order and focus
    // from pass to pass, take input before the scripts and are painted over them, back to front.
    public static partial class GUI
    {
        static int s_FocusedWindowId = -1;
        static bool s_WindowsChanged;
        static WindowList s_InGameWindows;

        internal static int focusedWindowId
        {
            get {
                return s_FocusedWindowId;
            }
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, string text)
        {
            return RegisterWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, Texture image)
        {
            return RegisterWindow(id, clientRect, func, GUIContent.Temp(image), s_Skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, GUIContent content)
        {
            return RegisterWindow(id, clientRect, func, content, s_Skin.window, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, string text, GUIStyle style)
        {
            return RegisterWindow(id, clientRect, func, GUIContent.Temp(text), style, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, Texture image, GUIStyle style)
        {
            return RegisterWindow(id, clientRect, func, GUIContent.Temp(image), style, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowCallback func, GUIContent title, GUIStyle style)
        {
            return RegisterWindow(id, clientRect, func, title, style, true);
        }

        // A window dragged or laid out since its last declaration returns its new rectangle once, for
        // the script to pass back.
        internal static Rect RegisterWindow(int id, Rect clientRect, WindowCallback func, GUIContent title,
                                            GUIStyle style, bool forceRect)
        {
            GUIUtility.CheckOnGUI();
            var w = WindowList.currentList.windows[id] as InGameWindow;
            if (w == null)
            {
                w = new InGameWindow(id);
                WindowList.currentList.windows[id] = w;
                s_WindowsChanged = true;
            }
            if (!w.moved)
                w.rect = clientRect;
            w.moved = false;
            w.style = style;
            w.title.text = title.text;
            w.title.image = title.image;
            w.title.tooltip = title.tooltip;
            w.callback = func;
            w.used = true;
            w.enabled = s_Enabled;
            w.color = s_Color;
            w.backgroundColor = s_BackgroundColor;
            w.matrix = matrix;
            w.skin = s_Skin;
            w.contentColor = s_ContentColor;
            w.forceRect = forceRect;
            return w.rect;
        }

        public static void DragWindow() { DragWindow(new Rect(0, 0, 10000, 10000)); }

        // Follows the pointer in screen space and converts back through the window's matrix.
        public static void DragWindow(Rect position)
        {
            GUIUtility.CheckOnGUI();
            InGameWindow w = InGameWindow.current;
            if (w == null)
            {
                Debug.LogError("Dragging a window can only happen inside a window's function.");
                return;
            }
            int id = GUIUtility.GetControlID(FocusType.Passive);
            var state = (DragWindowState)GUIUtility.GetStateObject(typeof(DragWindowState), id + 100);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(current.mousePosition) && GUIUtility.hotControl == 0)
                {
                    GUIUtility.hotControl = id;
                    current.Use();
                    Vector3 corner = w.matrix.MultiplyPoint(new Vector3(w.rect.x, w.rect.y, 0));
                    state.dragStartPos = GUIClip.GetAbsoluteMousePosition() - new Vector2(corner.x, corner.y);
                    state.dragStartRect = w.rect;
                }
                break;
            case EventType.MouseUp:
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    current.Use();
                }
                break;
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                {
                    Vector2 at = GUIClip.GetAbsoluteMousePosition() - state.dragStartPos;
                    Vector3 p = w.matrix.inverse.MultiplyPoint(new Vector3(at.x, at.y, 0));
                    w.rect = new Rect(p.x, p.y, state.dragStartRect.width, state.dragStartRect.height);
                    w.moved = true;
                    current.Use();
                }
                break;
            }
        }

        public static void BringWindowToFront(int id)
        {
            GUIUtility.CheckOnGUI();
            InGameWindow w = WindowList.Get(id);
            if (w == null)
                return;
            int m = 0;
            foreach (InGameWindow v in WindowList.currentList.windows.Values)
                m = System.Math.Min(m, v.depth);
            w.depth = m - 1;
            s_WindowsChanged = true;
        }

        public static void BringWindowToBack(int id)
        {
            GUIUtility.CheckOnGUI();
            InGameWindow w = WindowList.Get(id);
            if (w == null)
                return;
            int m = 0;
            foreach (InGameWindow v in WindowList.currentList.windows.Values)
                m = System.Math.Max(m, v.depth);
            w.depth = m + 1;
            s_WindowsChanged = true;
        }

        public static void FocusWindow(int id)
        {
            GUIUtility.CheckOnGUI();
            s_FocusedWindowId = id;
        }

        public static void UnfocusWindow()
        {
            GUIUtility.CheckOnGUI();
            s_FocusedWindowId = -1;
        }

        // Front-most first.
        internal static List<InGameWindow> WindowsByDepth()
        {
            var list = new List<InGameWindow>();
            foreach (InGameWindow w in WindowList.currentList.windows.Values)
                list.Add(w);
            list.Sort((a, b) => a.CompareTo(b));
            return list;
        }

        // Leaves the GUI matrix at the last window's; the caller restores it.
        internal static InGameWindow WindowUnderPointer()
        {
            foreach (InGameWindow w in WindowsByDepth())
            {
                matrix = w.matrix;
                if (w.rect.Contains(Event.current.mousePosition))
                    return w;
            }
            return null;
        }

        // Before the scripts' passes: the one window an event goes to runs first, so its controls can
        // take it; a press focuses the window under it and brings it to the front.
        static void BeginWindows(int skinMode, IDList idList, int editorWindowInstanceId)
        {
            GUILayoutUtility.SavedLayout saved = GUILayoutUtility.SaveCurrent();
            if (editorWindowInstanceId == 0)
            {
                if (s_InGameWindows == null)
                    s_InGameWindows = new WindowList();
                WindowList.currentList = s_InGameWindows;
            }
            else
            {
                if (WindowList.listsByInstance == null)
                    WindowList.listsByInstance = new Hashtable();
                var list = WindowList.listsByInstance[editorWindowInstanceId] as WindowList;
                if (list == null)
                    WindowList.listsByInstance[editorWindowInstanceId] = list = new WindowList();
                WindowList.currentList = list;
            }
            Matrix4x4 savedMatrix = matrix;
            InGameWindow target = null;
            Event current = Event.current;
            switch (current.type)
            {
            case EventType.Layout:
                foreach (InGameWindow w in WindowList.currentList.windows.Values)
                    w.used = false;
                break;
            case EventType.MouseUp:
            case EventType.MouseDrag:
                target = GUIUtility.hotControl == 0 ? WindowUnderPointer() : FocusedWindow();
                break;
            case EventType.MouseDown:
                s_FocusedWindowId = -1;
                bool raised = false;
                foreach (InGameWindow w in WindowsByDepth())
                {
                    matrix = w.matrix;
                    if (w.rect.Contains(current.mousePosition))
                    {
                        s_FocusedWindowId = w.id;
                        target = w;
                        w.depth = -1;
                        raised = true;
                        break;
                    }
                }
                if (raised || s_WindowsChanged)
                {
                    int depth = 0;
                    foreach (InGameWindow w in WindowsByDepth())
                        w.depth = depth++;
                    s_WindowsChanged = false;
                }
                break;
            case EventType.Repaint: return;
            default:
                if ((int)current.type == 9 || (int)current.type == 10 || (int)current.type == 15)
                    target = WindowUnderPointer();
                else
                    target = FocusedWindow();
                break;
            }
            if (target != null)
            {
                target.ApplyGUIState();
                IDList old = GUIUtility.GetCurrentIDList();
                GUIUtility.SetCurrentIDList(idList, target.id, true, current.type == EventType.Layout, true);
                try
                {
                    target.Run();
                }
                finally
                {
                    GUIUtility.SetCurrentIDList(old, 0, false, current.type == EventType.Layout, false);
                }
                GUIUtility.SetDidGUIWindowsEatLastEvent(true);
            }
            matrix = savedMatrix;
            GUILayoutUtility.RestoreCurrent(saved);
        }

        static InGameWindow FocusedWindow()
        {
            return WindowList.currentList.windows[s_FocusedWindowId] as InGameWindow;
        }

        // After the last script's pass: the layout event lays the declared windows out and drops the
        // others; the repaint paints them back to front.
        internal static void EndWindows(IDList idList)
        {
            GUILayoutUtility.SavedLayout saved = GUILayoutUtility.SaveCurrent();
            ResetGUIState();
            Event current = Event.current;
            IDList old = GUIUtility.GetCurrentIDList();
            try
            {
                if (current.type == EventType.Layout)
                {
                    var kept = new Hashtable();
                    foreach (InGameWindow w in WindowList.currentList.windows.Values)
                    {
                        if (!w.used)
                            continue;
                        GUISizeOption[] options = w.forceRect ? new[] { GUILayout.FixedWidth(w.rect.width),
                                                                        GUILayout.FixedHeight(w.rect.height) }
                                                              : null;
                        GUILayoutUtility.BeginWindowPass(w.id, w.style, options);
                        w.ApplyGUIState();
                        GUIUtility.SetCurrentIDList(idList, w.id, true, true, true);
                        w.Run();
                        GUILayoutUtility.ResolveCurrentLayout();
                        kept[w.id] = w;
                    }
                    GUIUtility.SetCurrentIDList(old, 0, false, true, false);
                    WindowList.currentList.windows = kept;
                }
                else if (current.type == EventType.Repaint)
                {
                    List<InGameWindow> order = WindowsByDepth();
                    order.Reverse();
                    foreach (InGameWindow w in order)
                    {
                        w.ApplyGUIState();
                        bool over = w.rect.Contains(current.mousePosition);
                        if (!ReferenceEquals(w.style, GUIStyle.none))
                            w.style.Draw(w.rect, w.title, over, false, s_FocusedWindowId == w.id, false);
                        if (over)
                            GUIUtility.mouseUsed = true;
                        GUIUtility.SetCurrentIDList(idList, w.id, true, false, true);
                        w.Run();
                    }
                    GUIUtility.SetCurrentIDList(old, 0, false, false, false);
                }
            }
            finally
            {
                GUILayoutUtility.RestoreCurrent(saved);
            }
        }
    }
}
