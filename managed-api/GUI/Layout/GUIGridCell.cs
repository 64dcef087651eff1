namespace VarurIzorov
{
    // The cell of a selection grid: its size from its cells', measured from the contents unless the
    // style or the options fix it.
    public class GUIGridCell : GUILayoutCell
    {
        public readonly int count;
        public readonly int columns;
        public float minCellWidth = -1, maxCellWidth = -1, minCellHeight = -1, maxCellHeight = -1;

        public GUIGridCell(GUIContent[] contents, int columns, GUIStyle buttonStyle, GUISizeOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            count = contents.Length;
            this.columns = columns;
            ApplyStyleDefaults(buttonStyle);
            ApplySizeOptions(options);
            // Fewer than one column counts as one, as the grid itself counts them.
            columns = GUI.GridColumns(columns);
            if (count == 0)
                return;
            RectOffset margin = buttonStyle.margin;
            int rows = count / columns + (count % columns != 0 ? 1 : 0);
            float hSpace = System.Math.Max(margin.left, margin.right) * (columns - 1);
            float vSpace = System.Math.Max(margin.top, margin.bottom) * (rows - 1);
            if (buttonStyle.fixedWidth != 0)
                minCellWidth = maxCellWidth = buttonStyle.fixedWidth;
            if (buttonStyle.fixedHeight != 0)
                minCellHeight = maxCellHeight = buttonStyle.fixedHeight;
            if (minCellWidth == -1)
            {
                if (minWidth != 0)
                    minCellWidth = (minWidth - hSpace) / columns;
                if (maxWidth != 0)
                    maxCellWidth = (maxWidth - hSpace) / columns;
            }
            if (minCellHeight == -1)
            {
                if (minHeight != 0)
                    minCellHeight = (minHeight - vSpace) / rows;
                if (maxHeight != 0)
                    maxCellHeight = (maxHeight - vSpace) / rows;
            }
            if (minCellWidth == -1 || maxCellWidth == -1 || minCellHeight == -1 || maxCellHeight == -1)
            {
                float w = 0, h = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = buttonStyle.CalcSize(content);
                    w = Mathf.Max(w, size.x);
                    h = Mathf.Max(h, size.y);
                }
                if (minCellWidth == -1)
                    minCellWidth = maxCellWidth != -1 ? Mathf.Min(w, maxCellWidth) : w;
                if (maxCellWidth == -1)
                    maxCellWidth = minCellWidth != -1 ? Mathf.Max(w, minCellWidth) : w;
                if (minCellHeight == -1)
                    minCellHeight = maxCellHeight != -1 ? Mathf.Min(h, maxCellHeight) : h;
                if (maxCellHeight == -1)
                    maxCellHeight = minCellHeight != -1 ? Mathf.Max(h, minCellHeight) : h;
            }
            minWidth = minCellWidth * columns + hSpace;
            maxWidth = maxCellWidth * columns + hSpace;
            minHeight = minCellHeight * rows + vSpace;
            maxHeight = maxCellHeight * rows + vSpace;
        }

        public static Rect ReserveRect(GUIContent[] contents, int columns, GUIStyle style, GUISizeOption[] options)
        {
            switch (Event.current.type)
            {
            case EventType.Layout:
                GUILayoutUtility.currentGroup.AddCell(new GUIGridCell(contents, columns, style, options));
                return new Rect(0, 0, 0, 0);
            case EventType.Used: return placeholderRect;
            }
            return GUILayoutUtility.currentGroup.NextCell().rect;
        }
    }
}
