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
    public Rect texCoords;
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
