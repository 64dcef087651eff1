using System;

namespace VarurIzorov
{
    // The content of a scroll view: it may be larger than the view along the axes that scroll, and a
    // shown scrollbar takes its room from the view.
    public class GUIScrollingCellGroup : GUICellGroup
    {
        public GUIStyle horizontalScrollbar, verticalScrollbar;
        public float contentMinWidth, contentMaxWidth, contentMinHeight, contentMaxHeight;
        public float viewWidth, viewHeight;
        public bool allowHorizontalScroll = true, allowVerticalScroll = true;
        public bool showHorizontalScrollbar, showVerticalScrollbar;

        public override void MeasureWidth()
        {
            float givenMin = minWidth, givenMax = maxWidth;
            if (allowHorizontalScroll)
                minWidth = maxWidth = 0;
            base.MeasureWidth();
            contentMinWidth = minWidth;
            contentMaxWidth = maxWidth;
            if (allowHorizontalScroll)
                minWidth = Math.Min(minWidth, 32);
            LimitTo(givenMin, givenMax, ref minWidth, ref maxWidth, ref stretchWidth);
        }

        public override void MeasureHeight()
        {
            float givenMin = minHeight, givenMax = maxHeight;
            if (allowVerticalScroll)
                minHeight = maxHeight = 0;
            base.MeasureHeight();
            contentMinHeight = minHeight;
            contentMaxHeight = maxHeight;
            if (showHorizontalScrollbar)
            {
                float bar = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (allowVerticalScroll)
                minHeight = Math.Min(minHeight, 32);
            LimitTo(givenMin, givenMax, ref minHeight, ref maxHeight, ref stretchHeight);
        }

        // What the options gave wins over what the content measured.
        static void LimitTo(float givenMin, float givenMax, ref float min, ref float max, ref int stretch)
        {
            if (givenMin != 0)
                min = givenMin;
            if (givenMax != 0)
            {
                max = givenMax;
                stretch = 0;
            }
        }

        public override void PlaceHorizontally(float x, float width)
        {
            float available = width;
            if (showVerticalScrollbar)
                available -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
            if (allowHorizontalScroll && available < contentMinWidth)
            {
                showHorizontalScrollbar = true;
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
                base.PlaceHorizontally(x, contentMinWidth);
                rect.width = width;
                viewWidth = contentMinWidth;
                return;
            }
            showHorizontalScrollbar = false;
            if (allowHorizontalScroll)
            {
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
            }
            base.PlaceHorizontally(x, available);
            rect.width = width;
            viewWidth = available;
        }

        public override void PlaceVertically(float y, float height)
        {
            float available = height;
            if (showHorizontalScrollbar)
                available -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            if (allowVerticalScroll && available < contentMinHeight)
            {
                if (!showHorizontalScrollbar && !showVerticalScrollbar)
                {
                    // Room for a vertical scrollbar: the width is placed again without it.
                    float width = rect.width;
                    viewWidth = Math.Max(rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left,
                                         contentMinWidth);
                    PlaceHorizontally(rect.x, viewWidth);
                    MeasureHeight();
                    rect.width = width;
                }
                float min = minHeight, max = maxHeight;
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
                base.PlaceVertically(y, contentMinHeight);
                minHeight = min;
                maxHeight = max;
                rect.height = height;
                viewHeight = contentMinHeight;
                return;
            }
            if (allowVerticalScroll)
            {
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
            }
            base.PlaceVertically(y, available);
            rect.height = height;
            viewHeight = available;
        }
    }
}
