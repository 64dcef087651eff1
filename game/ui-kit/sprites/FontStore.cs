using VarurIzorov;

// Parses each font text asset once and hands the same definition to every text that asks for it.
// Outside play mode a request parses again, so that edits of the asset show.
public static class FontStore
{
    static GlyphFont[] fonts = new GlyphFont[0];

    // None for no asset and for a font refused for its sizes (its error was logged at its parse).
    public static GlyphFont GetFont(TextAsset asset)
    {
        if (asset == null)
            return null;
        for (int i = 0; i < fonts.Length; ++i)
            if (fonts[i].SourceAsset == asset)
            {
                if (!Application.isPlaying)
                    fonts[i] = new GlyphFont(asset);
                return Usable(fonts[i]);
            }
        var font = new GlyphFont(asset);
        AddFont(font);
        return Usable(font);
    }

    // No spare capacity: the array grows by one, in the order of the requests.
    public static void AddFont(GlyphFont font)
    {
        var grown = new GlyphFont[fonts.Length + 1];
        fonts.CopyTo(grown, 0);
        grown[fonts.Length] = font;
        fonts = grown;
    }

    static GlyphFont Usable(GlyphFont font)
    {
        return font.Refused ? null : font;
    }
}
