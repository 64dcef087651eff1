namespace VarurIzorov
{
    // The automatic-layout calls scripts use instead of rectangles.
    public partial class GUILayout
    {
        public static GUISizeOption FixedWidth(float width) { return Size(GUISizeOption.Kind.FixedWidth, width); }
        public static GUISizeOption MinWidth(float width) { return Size(GUISizeOption.Kind.MinWidth, width); }
        public static GUISizeOption MaxWidth(float width) { return Size(GUISizeOption.Kind.MaxWidth, width); }
        public static GUISizeOption FixedHeight(float height) { return Size(GUISizeOption.Kind.FixedHeight, height); }
        public static GUISizeOption MinHeight(float height) { return Size(GUISizeOption.Kind.MinHeight, height); }
        public static GUISizeOption MaxHeight(float height) { return Size(GUISizeOption.Kind.MaxHeight, height); }

        public static GUISizeOption StretchWidth(bool expand)
        {
            return new GUISizeOption(GUISizeOption.Kind.StretchWidth, expand ? 1 : 0);
        }

        public static GUISizeOption StretchHeight(bool expand)
        {
            return new GUISizeOption(GUISizeOption.Kind.StretchHeight, expand ? 1 : 0);
        }

        static GUISizeOption Size(GUISizeOption.Kind kind, float value)
        {
            return new GUISizeOption(kind, value);
        }
    }
}
