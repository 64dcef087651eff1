using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VarurIzorov;

// One glyph of a bitmap font: where it lies on the font texture, how it is placed against the pen
// and how far it moves the pen, with the kerning after each preceding character.
public class GlyphInfo
{
    // Scaled by the font's pixel scale; none until the first pair.
    public Dictionary<char, float> kerning { get; private set; }
    // As read.
    public Dictionary<char, float> kerningRaw { get; private set; }
    public int code;
    // Its rectangle on the texture, kept as the edges and sizes each of its quads reads: a field
    // read costs the layout less than a rectangle's derived edge, and a corner copied whole less than
    // its two coordinates, each of which the runtime converts on its way through.
    internal float uMin, vMin, uvWidth, uvHeight;
    internal Vector2 uvTopLeft, uvBottomLeft, uvBottomRight, uvTopRight;
    public Rect texCoords
    {
        get {
            return new Rect(uMin, vMin, uvWidth, uvHeight);
        }
        set {
            uMin = value.x;
            vMin = value.y;
            uvWidth = value.width;
            uvHeight = value.height;
            float uMax = uMin + uvWidth, vMax = vMin + uvHeight;
            uvTopLeft = new Vector2(uMin, vMax);
            uvBottomLeft = new Vector2(uMin, vMin);
            uvBottomRight = new Vector2(uMax, vMin);
            uvTopRight = new Vector2(uMax, vMax);
        }
    }
    public float offsetX;
    // Upwards: the file's downward offset negated.
    public float offsetY;
    public float advance;

    // The Latin-1 characters a pair starts with, a bit each: most characters make no pair with the
    // one before, and a look-up in the dictionary costs a label's layout more than the rest of a glyph.
    ulong[] latinFirsts;

    public void AddKerning(char previous, float amount)
    {
        if (kerning == null)
        {
            kerning = new Dictionary<char, float>();
            kerningRaw = new Dictionary<char, float>();
            latinFirsts = new ulong[4];
        }
        kerning[previous] = amount;
        kerningRaw[previous] = amount;
        if (previous < 256)
            latinFirsts[previous >> 6] |= 1UL << (previous & 63);
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public float GetKerning(char previous)
    {
        if (kerning == null || (previous < 256 && (latinFirsts[previous >> 6] & (1UL << (previous & 63))) == 0))
            return 0;
        float amount;
        return kerning.TryGetValue(previous, out amount) ? amount : 0;
    }
}
