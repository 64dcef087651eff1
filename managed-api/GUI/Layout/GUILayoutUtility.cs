using System;
using System.Collections.Generic;

namespace VarurIzorov
{
    // The two passes of automatic layout: in the Layout event every call records a cell in the
    // script's (or window's) tree, which is then measured and placed; every later event of the frame
    // makes the same calls and takes the recorded rectangles in order.
    public partial class GUILayoutUtility
    {
        internal sealed class CachedLayout
        {
            public GUICellGroup currentGroup = new GUICellGroup();
            public Stack<GUICellGroup> groupStack = new Stack<GUICellGroup>();
            public GUICellGroup freeGroups = new GUICellGroup();

            public CachedLayout() { groupStack.Push(currentGroup); }
        }

        // What the windows' processing keeps of the script's layout while it works on windows.
        internal struct SavedLayout
        {
            public GUICellGroup currentGroup;
            public Stack<GUICellGroup> groupStack;
            public GUICellGroup freeGroups;
        }

        // By script instance or window identifier, looked up at every pass: keyed by the integer itself,
        // not boxed.
        static readonly Dictionary<int, CachedLayout> s_ScriptLayouts = new Dictionary<int, CachedLayout>();
        static readonly Dictionary<int, CachedLayout> s_WindowLayouts = new Dictionary<int, CachedLayout>();
        internal static readonly CachedLayout current = new CachedLayout();
        internal static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        static GUIStyle s_SpacerStyle;

        // Cells with this very style are spacers: they take room but no margins.
        public static GUIStyle spacerStyle
        {
            get {
                if (s_SpacerStyle == null)
                {
                    s_SpacerStyle = new GUIStyle();
                    s_SpacerStyle.stretchWidth = false;
                }
                return s_SpacerStyle;
            }
        }

        internal static SavedLayout SaveCurrent()
        {
            return new SavedLayout { currentGroup = current.currentGroup, groupStack = current.groupStack,
                                     freeGroups = current.freeGroups };
        }

        internal static void RestoreCurrent(SavedLayout saved)
        {
            current.currentGroup = saved.currentGroup;
            current.groupStack = saved.groupStack;
            current.freeGroups = saved.freeGroups;
        }

        // Called by the engine as it unloads unused assets.
        static void ClearCachedLayouts()
        {
            s_ScriptLayouts.Clear();
            s_WindowLayouts.Clear();
        }

        internal static CachedLayout SelectCachedLayout(int id, bool isWindow)
        {
            Dictionary<int, CachedLayout> table = isWindow ? s_WindowLayouts : s_ScriptLayouts;
            CachedLayout layout;
            if (!table.TryGetValue(id, out layout))
                table[id] = layout = new CachedLayout();
            current.currentGroup = layout.currentGroup;
            current.groupStack = layout.groupStack;
            current.freeGroups = layout.freeGroups;
            return layout;
        }

        internal static void BeginPass(int scriptInstanceID)
        {
            CachedLayout layout = SelectCachedLayout(scriptInstanceID, false);
            if (Event.current.type == EventType.Layout)
                StartTree(layout, new GUICellGroup());
        }

        internal static void BeginWindowPass(int windowID, GUIStyle style, GUISizeOption[] options)
        {
            CachedLayout layout = SelectCachedLayout(windowID, true);
            if (Event.current.type != EventType.Layout)
                return;
            var group = new GUICellGroup(style, options);
            group.windowID = windowID;
            StartTree(layout, group);
        }

        // A new tree in the layout and in current, which share the stack.
        static void StartTree(CachedLayout layout, GUICellGroup top)
        {
            layout.currentGroup = current.currentGroup = top;
            current.groupStack.Clear();
            current.groupStack.Push(top);
            layout.freeGroups = current.freeGroups = new GUICellGroup();
        }

        internal static void ResolveLayout()
        {
            if (Event.current.type == EventType.Layout)
                ResolveCurrentLayout();
        }

        internal static void ResolveCurrentLayout()
        {
            GUICellGroup g = current.currentGroup;
            if (g.windowID == -1)
            {
                g.MeasureWidth();
                g.PlaceHorizontally(0, Mathf.Min(Screen.width, g.maxWidth));
                g.MeasureHeight();
                g.PlaceVertically(0, Mathf.Min(Screen.height, g.maxHeight));
            }
            else
                ResolveSingleGroup(g);
            ResolveFreeGroups(current.freeGroups);
        }

        internal static void ResolveLayoutForScreen()
        {
            GUICellGroup g = current.currentGroup;
            g.MeasureWidth();
            g.PlaceHorizontally(0, Screen.width);
            g.MeasureHeight();
            g.PlaceVertically(0, Screen.height);
            ResolveFreeGroups(current.freeGroups);
        }

        internal static float ResolveLayoutForWidth(float width)
        {
            GUICellGroup g = current.currentGroup;
            if (g == null)
                return 0;
            if (g.windowID != -1)
            {
                ResolveSingleGroup(g);
                return 0;
            }
            g.MeasureWidth();
            g.PlaceHorizontally(0, width);
            g.MeasureHeight();
            g.PlaceVertically(0, Mathf.Min(Screen.height, g.maxHeight));
            float height = g.minHeight;
            ResolveFreeGroups(current.freeGroups);
            return height;
        }

        internal static void ResolveFreeGroups(GUICellGroup container)
        {
            foreach (GUILayoutCell child in container.cells)
                ResolveSingleGroup((GUICellGroup)child);
            container.ResetCursor();
        }

        // Within its own limits, or, for a laid-out window, fitted into the window, which moves when
        // the layout differs.
        internal static void ResolveSingleGroup(GUICellGroup g)
        {
            if (!g.isWindow)
            {
                float minWidth = g.minWidth, maxWidth = g.maxWidth;
                g.MeasureWidth();
                g.PlaceHorizontally(g.rect.x, Mathf.Clamp(g.maxWidth, minWidth, maxWidth));
                float minHeight = g.minHeight, maxHeight = g.maxHeight;
                g.MeasureHeight();
                g.PlaceVertically(g.rect.y, Mathf.Clamp(g.maxHeight, minHeight, maxHeight));
                return;
            }
            InGameWindow w = WindowList.Get(g.windowID);
            if (w == null)
                return;
            g.MeasureWidth();
            g.PlaceHorizontally(w.rect.x, Mathf.Clamp(w.rect.width, g.minWidth, g.maxWidth));
            g.MeasureHeight();
            g.PlaceVertically(w.rect.y, Mathf.Clamp(w.rect.height, g.minHeight, g.maxHeight));
            if (w.rect != g.rect)
            {
                w.rect = g.rect;
                w.moved = true;
            }
        }

        internal static GUICellGroup CreateGroupOfType(Type groupClass)
        {
            if (!typeof(GUICellGroup).IsAssignableFrom(groupClass))
                throw new ArgumentException("A layout group must be a GUICellGroup or derive from it.");
            return (GUICellGroup)Activator.CreateInstance(groupClass);
        }

        internal static GUICellGroup BeginCellGroup(GUIStyle style, GUISizeOption[] options, Type groupClass)
        {
            return BeginGroupIn(current.currentGroup, style, options, groupClass);
        }

        internal static void EndCellGroup()
        {
            current.groupStack.Pop();
            current.currentGroup = current.groupStack.Peek();
        }

        public static GUICellGroup BeginFreeGroup(GUIStyle style, Type groupClass)
        {
            return BeginGroupIn(current.freeGroups, style, null, groupClass);
        }

        // Recorded while measuring (and in used events); taken from the tree while replaying.
        static GUICellGroup BeginGroupIn(GUICellGroup parent, GUIStyle style, GUISizeOption[] options, Type groupClass)
        {
            GUICellGroup g;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroupOfType(groupClass);
                g.style = style;
                if (options != null)
                    g.ApplySizeOptions(options);
                parent.AddCell(g);
            }
            else
            {
                g = parent.NextCell() as GUICellGroup;
                if (g == null)
                    throw new ArgumentException(
                        "The layout of this pass differs from the one recorded in its Layout event: a group was expected in " +
                        type);
                g.ResetCursor();
            }
            current.groupStack.Push(g);
            current.currentGroup = g;
            return g;
        }

        internal static GUICellGroup currentGroup
        {
            get {
                return current.currentGroup;
            }
        }

        public static Rect ReserveRect(GUIContent content, GUIStyle style) { return ReserveRect(content, style, null); }

        public static Rect ReserveRect(GUIContent content, GUIStyle style, params GUISizeOption[] options)
        {
            GUIUtility.CheckOnGUI();
            Rect rect;
            if (!Measuring(out rect))
                return rect;
            if (style.heightDependsOnWidth)
                current.currentGroup.AddCell(new GUIWrappedTextCell(style, content, options));
            else
            {
                Vector2 size = style.CalcSize(content);
                current.currentGroup.AddCell(new GUILayoutCell(size.x, size.x, size.y, size.y, style, options));
            }
            return rect;
        }

        public static Rect ReserveRect(float width, float height)
        {
            return ReserveRect(width, width, height, height, GUIStyle.none, null);
        }
        public static Rect ReserveRect(float width, float height, GUIStyle style)
        {
            return ReserveRect(width, width, height, height, style, null);
        }
        public static Rect ReserveRect(float width, float height, params GUISizeOption[] options)
        {
            return ReserveRect(width, width, height, height, GUIStyle.none, options);
        }

        public static Rect ReserveRect(float width, float height, GUIStyle style, params GUISizeOption[] options)
        {
            return ReserveRect(width, width, height, height, style, options);
        }

        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return ReserveRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }

        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return ReserveRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                       params GUISizeOption[] options)
        {
            return ReserveRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }

        public static Rect ReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                       params GUISizeOption[] options)
        {
            Rect rect;
            if (Measuring(out rect))
                current.currentGroup.AddCell(
                    new GUILayoutCell(minWidth, maxWidth, minHeight, maxHeight, style, options));
            return rect;
        }

        public static Rect ReserveAspectRect(float aspect) { return ReserveAspectRect(aspect, GUIStyle.none, null); }
        public static Rect ReserveAspectRect(float aspect, GUIStyle style)
        {
            return ReserveAspectRect(aspect, style, null);
        }
        public static Rect ReserveAspectRect(float aspect, params GUISizeOption[] options)
        {
            return ReserveAspectRect(aspect, GUIStyle.none, options);
        }

        // An aspect cell always has the empty style, and so no margins.
        public static Rect ReserveAspectRect(float aspect, GUIStyle style, params GUISizeOption[] options)
        {
            Rect rect;
            if (Measuring(out rect))
                current.currentGroup.AddCell(new GUIAspectCell(aspect, options));
            return rect;
        }

        // True in the Layout event, where the caller records its cell; otherwise the rectangle to
        // hand out is the placeholder (in a used event) or the next recorded one.
        internal static bool Measuring(out Rect rect)
        {
            switch (Event.current.type)
            {
            case EventType.Layout: rect = placeholderRect; return true;
            case EventType.Used: rect = placeholderRect; return false;
            }
            rect = current.currentGroup.NextCell().rect;
            return false;
        }

        public static Rect GetLastReservedRect()
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
                return placeholderRect;
            return current.currentGroup.LastCellRect();
        }
    }
}
