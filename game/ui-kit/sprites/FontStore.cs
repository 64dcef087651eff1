using VarurIzorov;

// Parses each font text asset once and hands the same definition to every text that asks for it.
// Outside play mode a request parses again, so that edits of the asset show.
public static class FontStore
{
    static GlyphFont[] fonts = new GlyphFont[0];

    // None for no asset and for a font refused for its sizes (its error was logged at its parse).
    public static GlyphFont GetFont(TextAsset asset)
    {
        return asset != null ? GetFont(asset, Application.isPlaying) : null;
    }

    // For a caller that knows already whether the game is playing: asking is a call into the engine.
    public static GlyphFont GetFont(TextAsset asset, bool playing)
    {
        if (asset == null)
            return null;
        // The asset is alive, so a font of its instance ID is of this asset: a comparison of
        // objects would ask the engine once per font.
        int id = asset.GetInstanceID();
        for (int i = 0; i < fonts.Length; ++i)
            if ((object)fonts[i].SourceAsset != null && fonts[i].SourceAsset.GetInstanceID() == id)
            {
                if (!playing)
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

    static GlyphFont Usable(GlyphFont font) { return font.Refused ? null : font; }
}
