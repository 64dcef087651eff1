namespace VarurIzorov
{
    // A cell of wrapping text: its height follows the width it was placed at.
    public class GUIWrappedTextCell : GUILayoutCell
    {
        readonly GUIContent content;
        readonly float forcedMinHeight, forcedMaxHeight;

        public GUIWrappedTextCell(GUIStyle style, GUIContent content, GUISizeOption[] options) : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplySizeOptions(options);
            forcedMinHeight = minHeight;
            forcedMaxHeight = maxHeight;
        }

        public override void MeasureWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            m_Style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        public override void MeasureHeight()
        {
            if (forcedMinHeight != 0 && forcedMaxHeight != 0)
                return;
            float h = m_Style.CalcHeight(content, rect.width);
            minHeight = forcedMinHeight != 0 ? forcedMinHeight : h;
            maxHeight = forcedMaxHeight != 0 ? forcedMaxHeight : h;
        }
    }
}
