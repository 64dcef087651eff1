using System.Collections.Generic;
using VarurIzorov;

// One glyph of a bitmap font: where it lies on the font texture, how it is placed against the pen
// and how far it moves the pen, with the kerning after each preceding character.
public class GlyphInfo
{
    // Scaled by the font's pixel scale; none until the first pair.
    public Dictionary<char, float> kerning;
    // As read.
    public Dictionary<char, float> kerningRaw;
    public int code;
    // Its rectangle on the texture, kept as the edges and sizes each of its quads reads: a field
    // read costs the layout less than a rectangle's derived edge.
    internal float uMin, vMin, uMax, vMax, uvWidth, uvHeight;
    public Rect texCoords
    {
        get { return new Rect(uMin, vMin, uvWidth, uvHeight); }
        set
        {
            uMin = value.x;
            vMin = value.y;
            uvWidth = value.width;
            uvHeight = value.height;
            uMax = uMin + uvWidth;
            vMax = vMin + uvHeight;
        }
    }
    public float offsetX;
    // Upwards: the file's downward offset negated.
    public float offsetY;
    public float advance;

    public float GetKerning(char previous)
    {
        float amount;
        if (kerning != null && kerning.TryGetValue(previous, out amount))
            return amount;
        return 0;
    }
}
