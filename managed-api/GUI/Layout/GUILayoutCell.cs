using System;

namespace VarurIzorov
{
    // One cell of a layout tree: the sizes a control accepts and wants, how strongly it stretches, and
    // the rectangle it was placed at. Widths are measured and placed before heights.
    public class GUILayoutCell
    {
        public GUIStyle m_Style;
        public float minWidth, maxWidth, minHeight, maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        public int stretchWidth, stretchHeight;

        internal static readonly Rect placeholderRect = new Rect(0, 0, 1, 1);
        internal static int debugIndent;

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style ?? GUIStyle.none;
        }

        public GUILayoutCell(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                             GUISizeOption[] options)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            this.style = style;
            ApplySizeOptions(options);
        }

        public GUIStyle style
        {
            get {
                return m_Style;
            }
            set {
                m_Style = value;
                ApplyStyleDefaults(value);
            }
        }

        public virtual RectOffset outerMargin
        {
            get {
                return m_Style.margin;
            }
        }

        internal bool isSpacer
        {
            get {
                return ReferenceEquals(m_Style, GUILayoutUtility.spacerStyle);
            }
        }

        public virtual void ApplySizeOptions(GUISizeOption[] options)
        {
            if (options == null)
                return;
            foreach (GUISizeOption option in options)
            {
                switch (option.kind)
                {
                case GUISizeOption.Kind.FixedWidth:
                    minWidth = maxWidth = (float)option.value;
                    stretchWidth = 0;
                    break;
                case GUISizeOption.Kind.FixedHeight:
                    minHeight = maxHeight = (float)option.value;
                    stretchHeight = 0;
                    break;
                case GUISizeOption.Kind.MinWidth:
                    minWidth = (float)option.value;
                    if (maxWidth < minWidth)
                        maxWidth = minWidth;
                    break;
                case GUISizeOption.Kind.MaxWidth:
                    maxWidth = (float)option.value;
                    if (minWidth > maxWidth)
                        minWidth = maxWidth;
                    stretchWidth = 0;
                    break;
                case GUISizeOption.Kind.MinHeight:
                    minHeight = (float)option.value;
                    if (maxHeight < minHeight)
                        maxHeight = minHeight;
                    break;
                case GUISizeOption.Kind.MaxHeight:
                    maxHeight = (float)option.value;
                    if (minHeight > maxHeight)
                        minHeight = maxHeight;
                    stretchHeight = 0;
                    break;
                case GUISizeOption.Kind.StretchWidth: stretchWidth = (int)option.value; break;
                case GUISizeOption.Kind.StretchHeight: stretchHeight = (int)option.value; break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        public virtual void ApplyStyleDefaults(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void MeasureWidth() {}
        public virtual void MeasureHeight() {}

        public virtual void PlaceHorizontally(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        public virtual void PlaceVertically(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public override string ToString()
        {
            string indent = new string(' ', debugIndent);
            return string.Format("{0}{1} {2} x: {3}-{4}, y: {5}-{6}   w: {7}-{8}{9}, h: {10}-{11}{12}", indent,
                                 m_Style != null ? m_Style.name : "NULL", GetType().Name, rect.x, rect.xMax, rect.y,
                                 rect.yMax, minWidth, maxWidth, stretchWidth != 0 ? "+" : "", minHeight, maxHeight,
                                 stretchHeight != 0 ? "+" : "");
        }
    }
}
