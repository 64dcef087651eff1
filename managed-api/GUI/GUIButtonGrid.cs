namespace VarurIzorov
{
    // Buttons that repeat while held, and rows and grids of buttons of which one is selected.
    public static partial class GUI
    {
        // Appended to a base style's name to find the toolbar's end and middle segments.
        const string kFirstSegment = "left", kMiddleSegment = "mid", kLastSegment = "right";

        public static bool RepeatButton(Rect position, string text)
        {
            return RepeatButton(position, GUIContent.Temp(text), s_Skin.button);
        }
        public static bool RepeatButton(Rect position, Texture image)
        {
            return RepeatButton(position, GUIContent.Temp(image), s_Skin.button);
        }
        public static bool RepeatButton(Rect position, GUIContent content)
        {
            return RepeatButton(position, content, s_Skin.button);
        }
        public static bool RepeatButton(Rect position, string text, GUIStyle style)
        {
            return RepeatButton(position, GUIContent.Temp(text), style);
        }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style)
        {
            return RepeatButton(position, GUIContent.Temp(image), style);
        }

        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style)
        {
            return RunRepeatButton(position, content, style, FocusType.Interactive);
        }

        // True on every repaint while held with the pointer inside, and on the release inside.
        internal static bool RunRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focus)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_RepeatButtonHint, focus, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
            case EventType.MouseDown: TakePress(position, id, current); return false;
            case EventType.MouseUp: return ReleasedInside(position, id, current);
            case EventType.Repaint:
                style.Draw(position, content, id);
                return GUIUtility.hotControl == id && position.Contains(current.mousePosition);
            }
            return false;
        }

        public static int Toolbar(Rect position, int selected, string[] texts)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button);
        }
        public static int Toolbar(Rect position, int selected, Texture[] images)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button);
        }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents)
        {
            return Toolbar(position, selected, contents, s_Skin.button);
        }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), style);
        }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), style);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindSegmentStyles(ref style, out first, out middle, out last);
            return RunButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int columns)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), columns, null);
        }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int columns)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), columns, null);
        }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int columns)
        {
            return SelectionGrid(position, selected, content, columns, null);
        }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int columns, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), columns, style);
        }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int columns, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), columns, style);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int columns, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return RunButtonGrid(position, selected, contents, columns, style, style, style, style);
        }

        // A null style is the skin's button; segments the skin lacks fall back to the middle one, and
        // that to the style itself.
        internal static void FindSegmentStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle,
                                               out GUIStyle last)
        {
            if (style == null)
                style = s_Skin.button;
            string name = style.name;
            middle = s_Skin.FindStyle(name + kMiddleSegment) ?? style;
            first = s_Skin.FindStyle(name + kFirstSegment) ?? middle;
            last = s_Skin.FindStyle(name + kLastSegment) ?? middle;
        }

        internal static int TotalHorizontalSpacing(int columns, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            if (columns < 2)
                return 0;
            if (columns == 2)
                return System.Math.Max(first.margin.right, last.margin.left);
            int inner = System.Math.Max(middle.margin.left, middle.margin.right);
            return System.Math.Max(first.margin.right, middle.margin.left) +
                   System.Math.Max(middle.margin.right, last.margin.left) + inner * (columns - 3);
        }

        // Fewer than one column counts as one, so a grid never divides by zero or lays out negative rows.
        internal static int GridColumns(int columns) { return columns < 1 ? 1 : columns; }

        static int RunButtonGrid(Rect position, int selected, GUIContent[] contents, int columns, GUIStyle style,
                                 GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            columns = GridColumns(columns);
            int id = GUIUtility.GetControlID(s_ButtonGridHint, FocusType.Interactive, position);
            int rows = count / columns + (count % columns != 0 ? 1 : 0);
            float h = TotalHorizontalSpacing(columns, first, middle, last);
            float v = System.Math.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float cellWidth = (position.width - h) / columns, cellHeight = (position.height - v) / rows;
            if (style.fixedWidth != 0)
                cellWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                cellHeight = style.fixedHeight;
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(current.mousePosition) &&
                    ButtonGridHit(ButtonGridRects(position, count, columns, cellWidth, cellHeight, style, first, middle,
                                                  last),
                                  current.mousePosition, true) != -1)
                {
                    GUIUtility.hotControl = id;
                    current.Use();
                }
                return selected;
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                    current.Use();
                return selected;
            case EventType.MouseUp:
                if (GUIUtility.hotControl != id)
                    return selected;
                GUIUtility.hotControl = 0;
                current.Use();
                s_Changed = true;
                return ButtonGridHit(ButtonGridRects(position, count, columns, cellWidth, cellHeight, style, first,
                                                     middle, last),
                                     current.mousePosition, true);
            case EventType.Repaint:
                DrawButtonGrid(position, selected, contents, columns, cellWidth, cellHeight, style, first, middle, last,
                               id);
                return selected;
            }
            return selected;
        }

        static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int columns, float cellWidth,
                                   float cellHeight, GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last,
                                   int id)
        {
            Event current = Event.current;
            GUIClip.Push(position);
            position = new Rect(0, 0, position.width, position.height);
            int count = contents.Length;
            Rect[] rects = ButtonGridRects(position, count, columns, cellWidth, cellHeight, style, first, middle, last);
            bool pressed = GUIUtility.hotControl == id;
            int under = ButtonGridHit(rects, current.mousePosition, pressed);
            GUIUtility.mouseUsed = GUIUtility.mouseUsed || position.Contains(current.mousePosition);
            bool hoverAllowed = (GUIClip.enabled || pressed) && (pressed || GUIUtility.hotControl == 0);
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; ++i)
            {
                GUIStyle s = i == 0 ? first : middle;
                if (i == count - 1)
                    s = last;
                if (count == 1)
                    s = style;
                if (i == selected)
                {
                    selectedStyle = s;
                    continue;
                }
                s.Draw(rects[i], contents[i], i == under && hoverAllowed, pressed && enabled, false, false);
            }
            if (selected >= 0 && selected < count)
                selectedStyle.Draw(rects[selected], contents[selected], selected == under && hoverAllowed,
                                   pressed || (selected == under && GUIUtility.hotControl == 0), true, false);
            GUIClip.Pop(current, current.type);
        }

        // The left side of every gap is measured with the first segment's style.
        internal static Rect[] ButtonGridRects(Rect position, int count, int columns, float cellWidth, float cellHeight,
                                               GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            columns = GridColumns(columns);
            var rects = new Rect[count];
            float x = position.x, y = position.y;
            int column = 0;
            GUIStyle seg = count > 1 ? first : style;
            for (int i = 0; i < count; ++i)
            {
                var r = new Rect(x, y, cellWidth, cellHeight);
                r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
                r.x = Mathf.Round(r.x);
                rects[i] = r;
                GUIStyle next = i == count - 2 ? last : middle;
                x += cellWidth + System.Math.Max(seg.margin.right, next.margin.left);
                if (++column >= columns)
                {
                    column = 0;
                    y += cellHeight + System.Math.Max(style.margin.top, style.margin.bottom);
                    x = position.x;
                }
            }
            return rects;
        }

        // The cell containing the point; else the nearest one when asked, ties to the lower index.
        internal static int ButtonGridHit(Rect[] rects, Vector2 point, bool findNearest)
        {
            for (int i = 0; i < rects.Length; ++i)
                if (rects[i].Contains(point))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000.0f;
            int result = -1;
            for (int j = 0; j < rects.Length; ++j)
            {
                Rect r = rects[j];
                var clamped =
                    new Vector2(Mathf.Clamp(point.x, r.x, r.x + r.width), Mathf.Clamp(point.y, r.y, r.y + r.height));
                float d = (point - clamped).sqrMagnitude;
                if (d < best)
                {
                    best = d;
                    result = j;
                }
            }
            return result;
        }
    }
}
