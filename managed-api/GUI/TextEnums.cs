namespace VarurIzorov
{
    // Which point of a text block sits at the text's position.
    public enum TextAnchor
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    }

    // How the lines of a text block line up within it.
    public enum TextAlignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    }

    // The style a dynamic font renders its glyphs in.
    public enum FontStyle
    {
        Normal = 0,
        Bold = 1,
        Italic = 2,
        BoldAndItalic = 3,
    }
}
