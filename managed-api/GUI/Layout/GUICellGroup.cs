using System;
using System.Collections.Generic;
using System.Text;

namespace VarurIzorov
{
    // A row or a column of cells. Measuring sums the children along the main axis (collapsing the
    // margins between neighbours to the larger one) and takes their maximum across it; placing shares
    // the main axis between the children by one common fraction of their size ranges, then by their
    // stretch weights.
    public class GUICellGroup : GUILayoutCell
    {
        public List<GUILayoutCell> cells = new List<GUILayoutCell>();
        public RectOffset ownMargin = new RectOffset();
        public bool isColumn = true;
        public bool placeAtOrigin;
        public float spacing;
        public bool isWindow;
        public int windowID = -1;
        public int cursor;
        protected int stretchCountX = 100, stretchCountY = 100;
        protected bool forceWidthPadding, forceHeightPadding;
        protected float childMinWidth = 100, childMaxWidth = 100, childMinHeight = 100, childMaxHeight = 100;

        public GUICellGroup() : base(0, 0, 0, 0, GUIStyle.none) {}

        public GUICellGroup(GUIStyle style, GUISizeOption[] options) : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplySizeOptions(options);
            ownMargin.Assign(style.margin);
        }

        public override RectOffset outerMargin
        {
            get {
                return ownMargin;
            }
        }

        public override void ApplySizeOptions(GUISizeOption[] options)
        {
            if (options == null)
                return;
            base.ApplySizeOptions(options);
            foreach (GUISizeOption option in options)
            {
                switch (option.kind)
                {
                case GUISizeOption.Kind.FixedWidth:
                case GUISizeOption.Kind.MinWidth:
                case GUISizeOption.Kind.MaxWidth: forceHeightPadding = true; break;
                case GUISizeOption.Kind.FixedHeight:
                case GUISizeOption.Kind.MinHeight:
                case GUISizeOption.Kind.MaxHeight: forceWidthPadding = true; break;
                case GUISizeOption.Kind.Spacing: spacing = (int)option.value; break;
                }
            }
        }

        public override void ApplyStyleDefaults(GUIStyle style)
        {
            base.ApplyStyleDefaults(style);
            ownMargin.Assign(style.margin);
        }

        public void AddCell(GUILayoutCell cell) { cells.Add(cell); }
        public void ResetCursor() { cursor = 0; }

        public GUILayoutCell NextCell()
        {
            CheckCursor();
            return cells[cursor++];
        }

        public Rect PeekNextRect()
        {
            CheckCursor();
            return cells[cursor].rect;
        }

        void CheckCursor()
        {
            if (cursor >= cells.Count)
                throw new ArgumentException("Getting control " + cursor + "'s position in a group with only " +
                                            cells.Count + " controls when doing " + Event.current.rawType +
                                            "\nAborting");
        }

        public Rect LastCellRect()
        {
            if (cursor == 0)
            {
                Debug.LogError("You cannot call GetLastRect immediately after beginning a group.");
                return placeholderRect;
            }
            if (cursor > cells.Count)
            {
                Debug.LogError("Getting control " + cursor + "'s position in a group with only " + cells.Count +
                               " controls when doing " + Event.current.rawType);
                return placeholderRect;
            }
            return cells[cursor - 1].rect;
        }

        // The measuring of one axis, written once for both: the main axis sums, the cross axis takes
        // the maximum. Width: near = left, far = right.
        struct Axis
        {
            public bool width;
            public float Min(GUILayoutCell c) { return width ? c.minWidth : c.minHeight; }
            public float Max(GUILayoutCell c) { return width ? c.maxWidth : c.maxHeight; }
            public int Stretch(GUILayoutCell c) { return width ? c.stretchWidth : c.stretchHeight; }
            public int Near(RectOffset o) { return width ? o.left : o.top; }
            public int Far(RectOffset o) { return width ? o.right : o.bottom; }
        }

        public override void MeasureWidth()
        {
            float min = minWidth, max = maxWidth;
            int stretch = stretchWidth;
            Measure(new Axis { width = true }, !isColumn, forceWidthPadding, m_Style.stretchWidth, m_Style.fixedWidth,
                    ref min, ref max, ref stretch, ref childMinWidth, ref childMaxWidth, ref stretchCountX);
            minWidth = min;
            maxWidth = max;
            stretchWidth = stretch;
        }

        public override void MeasureHeight()
        {
            float min = minHeight, max = maxHeight;
            int stretch = stretchHeight;
            Measure(new Axis { width = false }, isColumn, forceHeightPadding, m_Style.stretchHeight,
                    m_Style.fixedHeight, ref min, ref max, ref stretch, ref childMinHeight, ref childMaxHeight,
                    ref stretchCountY);
            minHeight = min;
            maxHeight = max;
            stretchHeight = stretch;
        }

        void Measure(Axis axis, bool sums, bool forcePadding, bool styleStretches, float fixedSize, ref float min,
                     ref float max, ref int stretch, ref float childMin, ref float childMax, ref int stretchCount)
        {
            RectOffset padding = m_Style.padding;
            if (cells.Count == 0)
            {
                min = max = axis.Near(padding) + axis.Far(padding);
                return;
            }
            childMin = childMax = 0;
            stretchCount = 0;
            int nearMargin = 0, farMargin = 0;
            if (sums)
            {
                int lastMargin = 0;
                bool first = true;
                foreach (GUILayoutCell child in cells)
                {
                    Measure(axis, child);
                    RectOffset m = child.outerMargin;
                    if (child.isSpacer)
                    {
                        childMin += axis.Min(child);
                        childMax += axis.Max(child);
                    }
                    else
                    {
                        int gap = first ? 0 : Math.Max(lastMargin, axis.Near(m));
                        childMin += axis.Min(child) + spacing + gap;
                        childMax += axis.Max(child) + spacing + gap;
                        lastMargin = axis.Far(m);
                        first = false;
                    }
                    stretchCount += axis.Stretch(child);
                }
                childMin -= spacing;
                childMax -= spacing;
                nearMargin = axis.Near(cells[0].outerMargin);
                farMargin = lastMargin;
            }
            else
            {
                bool first = true;
                foreach (GUILayoutCell child in cells)
                {
                    Measure(axis, child);
                    RectOffset m = child.outerMargin;
                    if (!child.isSpacer)
                    {
                        if (first)
                        {
                            nearMargin = axis.Near(m);
                            farMargin = axis.Far(m);
                            first = false;
                        }
                        else
                        {
                            nearMargin = Math.Min(axis.Near(m), nearMargin);
                            farMargin = Math.Min(axis.Far(m), farMargin);
                        }
                        // Widths across a column carry the children's margins; heights across a row do not.
                        int across = axis.width ? axis.Near(m) + axis.Far(m) : 0;
                        childMin = Math.Max(axis.Min(child) + across, childMin);
                        childMax = Math.Max(axis.Max(child) + across, childMax);
                    }
                    stretchCount += axis.Stretch(child);
                }
                if (axis.width)
                {
                    childMin -= nearMargin + farMargin;
                    childMax -= nearMargin + farMargin;
                }
            }
            int nearPad = 0, farPad = 0;
            if (!ReferenceEquals(m_Style, GUIStyle.none) || forcePadding)
            {
                nearPad = Math.Max(axis.Near(padding), nearMargin);
                farPad = Math.Max(axis.Far(padding), farMargin);
            }
            else if (axis.width)
            {
                ownMargin.left = nearMargin;
                ownMargin.right = farMargin;
            }
            else
            {
                ownMargin.top = nearMargin;
                ownMargin.bottom = farMargin;
            }
            min = Math.Max(min, childMin + nearPad + farPad);
            if (max == 0)
            {
                stretch += stretchCount + (styleStretches ? 1 : 0);
                max = childMax + nearPad + farPad;
            }
            else
                stretch = 0;
            max = Math.Max(max, min);
            if (fixedSize != 0)
            {
                min = max = fixedSize;
                stretch = 0;
            }
        }

        static void Measure(Axis axis, GUILayoutCell child)
        {
            if (axis.width)
                child.MeasureWidth();
            else
                child.MeasureHeight();
        }

        public override void PlaceHorizontally(float x, float width)
        {
            base.PlaceHorizontally(x, width);
            Place(new Axis { width = true }, !isColumn, x, width, childMinWidth, childMaxWidth, stretchCountX);
        }

        public override void PlaceVertically(float y, float height)
        {
            base.PlaceVertically(y, height);
            if (cells.Count == 0)
                return;
            Place(new Axis { width = false }, isColumn, y, height, childMinHeight, childMaxHeight, stretchCountY);
        }

        void Place(Axis axis, bool shares, float start, float size, float childMin, float childMax, int stretchCount)
        {
            if (placeAtOrigin)
                start = 0;
            RectOffset padding = m_Style.padding;
            bool styled = !ReferenceEquals(m_Style, GUIStyle.none);
            if (!shares)
            {
                float start0 = start - axis.Near(ownMargin), size0 = size + axis.Near(ownMargin) + axis.Far(ownMargin);
                foreach (GUILayoutCell child in cells)
                {
                    RectOffset m = child.outerMargin;
                    float at, length;
                    if (styled)
                    {
                        int near = Math.Max(axis.Near(m), axis.Near(padding));
                        at = start + near;
                        length = size - Math.Max(axis.Far(m), axis.Far(padding)) - near;
                    }
                    else
                    {
                        at = start0 + axis.Near(m);
                        length = size0 - axis.Near(m) - axis.Far(m);
                    }
                    if (axis.Stretch(child) == 0)
                        length = Mathf.Clamp(length, axis.Min(child), axis.Max(child));
                    PlaceChild(axis, child, at, length);
                }
                return;
            }
            if (styled)
            {
                int nearPad = axis.Near(padding), farPad = axis.Far(padding);
                if (cells.Count > 0)
                {
                    nearPad = Math.Max(nearPad, axis.Near(cells[0].outerMargin));
                    farPad = Math.Max(farPad, axis.Far(cells[cells.Count - 1].outerMargin));
                }
                start += nearPad;
                size -= nearPad + farPad;
            }
            float available = size - spacing * (cells.Count - 1);
            float t = 0;
            if (childMin != childMax)
                t = Mathf.Clamp((available - childMin) / (childMax - childMin), 0, 1);
            float extra = 0;
            if (available > childMax && stretchCount > 0)
                extra = (available - childMax) / stretchCount;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutCell child in cells)
            {
                float length = Mathf.Lerp(axis.Min(child), axis.Max(child), t) + extra * axis.Stretch(child);
                if (!child.isSpacer)
                {
                    RectOffset m = child.outerMargin;
                    int gap = first ? 0 : axis.Near(m);
                    start += Math.Max(lastMargin, gap);
                    lastMargin = axis.Far(m);
                    first = false;
                }
                PlaceChild(axis, child, Mathf.Round(start), Mathf.Round(length));
                start += length + spacing;
            }
        }

        static void PlaceChild(Axis axis, GUILayoutCell child, float at, float length)
        {
            if (axis.width)
                child.PlaceHorizontally(at, length);
            else
                child.PlaceVertically(at, length);
        }

        public override string ToString()
        {
            var text = new StringBuilder(base.ToString() + " " + childMinHeight + "\n");
            string indent = new string(' ', debugIndent);
            debugIndent += 4;
            foreach (GUILayoutCell child in cells)
                text.Append(child.ToString()).Append('\n');
            debugIndent -= 4;
            return text.Append(indent).Append(']').ToString();
        }
    }
}
