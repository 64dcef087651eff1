using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Text;
using VarurIzorov;

// A bitmap font read from a text asset in the AngelCode BMFont text format ("info", "common",
// "chars", "char", "kernings" and "kerning" lines of key=value items): one glyph per character
// with its texture rectangle, offsets, advance and kerning. Measures are in the font's pixels times
// its pixel scale.
//
// The file is outside input: every number is read in the invariant culture, and one that does not
// read is reported as its key missing; the glyph array is never longer than the lines that follow;
// codes outside 0 to 65,535 are skipped with an error; a font whose size or texture size is not
// positive is refused (Refused), so that nothing divides by it.
public class GlyphFont
{
    const string FaceKeyword = "info";
    const string MetricsKeyword = "common";
    const string GlyphCountKeyword = "chars";
    const string GlyphKeyword = "char";
    const string KerningCountKeyword = "kernings";
    const string KerningKeyword = "kerning";
    const int MaxCode = 65535;
    // Codes below this are looked up in a table: nearly every character a label lays out is one.
    const int TableCodes = 256;

    TextAsset sourceAsset;
    readonly Dictionary<char, int> glyphIndex = new Dictionary<char, int>();
    readonly GlyphInfo[] tableGlyphs = new GlyphInfo[TableCodes];
    GlyphInfo[] glyphs;
    string faceName;
    Vector2 uvInset;
    Vector2 uvSizeAdjust;
    int lineHeight;
    int baseline;
    int textureWidth;
    int textureHeight;
    int fontSize;
    float pixelScale = 1.0f;
    int kerningCount;
    bool refused;

    string[] lines;
    int lineIndex;

    public GlyphFont(TextAsset asset) { Load(asset); }

    public TextAsset SourceAsset
    {
        get {
            return sourceAsset;
        }
    }
    public string FaceName
    {
        get {
            return faceName;
        }
    }
    public int LineHeight
    {
        get {
            return lineHeight;
        }
        set {
            lineHeight = value;
        }
    }
    public int Baseline
    {
        get {
            return baseline;
        }
    }
    public int FontSize
    {
        get {
            return fontSize;
        }
    }
    public float PixelScale
    {
        get {
            return pixelScale;
        }
    }
    public int TextureWidth
    {
        get {
            return textureWidth;
        }
    }
    public int TextureHeight
    {
        get {
            return textureHeight;
        }
    }
    public int GlyphCount
    {
        get {
            return glyphIndex.Count;
        }
    }
    // True when the font's sizes make it unusable; it then has no glyphs.
    public bool Refused
    {
        get {
            return refused;
        }
    }

    public void Load(TextAsset asset)
    {
        if (asset == null)
            return;
        sourceAsset = asset;
        lines = asset.text.Split('\n');
        lineIndex = -1;
        bool described = RunSection(FaceKeyword, ReadFace) && RunSection(MetricsKeyword, ReadMetrics);
        if (fontSize <= 0 || textureWidth <= 0 || textureHeight <= 0)
        {
            Refuse("its font size " + fontSize + " or texture size " + textureWidth + " x " + textureHeight +
                   " is not positive");
            return;
        }
        if (!described)
        {
            Finish();
            return;
        }
        if (!RunSection(GlyphCountKeyword, ReadGlyphCount))
        {
            Finish();
            return;
        }
        uvInset = new Vector2(0f / textureWidth, 0f / textureHeight);
        uvSizeAdjust = -2 * uvInset;

        int filled = 0;
        for (++lineIndex; lineIndex < lines.Length && filled < glyphs.Length; ++lineIndex)
        {
            string[] tokens = Tokenise(lines[lineIndex]);
            if (tokens.Length == 0 || tokens[0] != GlyphKeyword)
                break;
            bool skipped;
            if (!ReadGlyph(tokens, filled, out skipped))
            {
                Finish();
                return;
            }
            if (!skipped)
                ++filled;
        }

        --lineIndex;
        if (RunSection(KerningCountKeyword, ReadKerningCount))
        {
            int read = 0;
            for (++lineIndex; lineIndex < lines.Length && read < kerningCount; ++lineIndex)
            {
                string[] tokens = Tokenise(lines[lineIndex]);
                if (tokens.Length == 0 || tokens[0] != KerningKeyword)
                    continue;
                if (!ReadKerning(tokens))
                    break;
                ++read;
            }
        }
        Finish();
    }

    public bool HasGlyph(char c) { return GetGlyph(c) != null; }

    // Inlined into the layout's loop, which asks once a glyph.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public GlyphInfo GetGlyph(char c)
    {
        if (c < TableCodes)
            return tableGlyphs[c];
        int index;
        return glyphIndex.TryGetValue(c, out index) ? glyphs[index] : null;
    }

    public float GetAdvance(char c)
    {
        GlyphInfo glyph = GetGlyph(c);
        return glyph != null ? glyph.advance : 0;
    }

    public float GetPairAdvance(char previous, char c)
    {
        GlyphInfo glyph = GetGlyph(c);
        return glyph != null ? glyph.advance + glyph.GetKerning(previous) : 0;
    }

    public float MeasureString(string s)
    {
        if (string.IsNullOrEmpty(s))
            return 0;
        return Measure(new StringChars(s), 0, s.Length - 1);
    }

    public float MeasureRange(string s, int start, int end) { return MeasureRangeOf(new StringChars(s), start, end); }

    public float MeasureRange(StringBuilder s, int start, int end)
    {
        return MeasureRangeOf(new BuilderChars(s), start, end);
    }

    // The characters of s the font has, and those the text's markup and line breaks need.
    public string FilterSupported(string s)
    {
        int whole = 0;
        while (whole < s.Length && Keeps(s[whole]))
            ++whole;
        if (whole == s.Length)
            return s;
        var kept = new StringBuilder(s, 0, whole, s.Length);
        for (int i = whole + 1; i < s.Length; ++i)
            if (Keeps(s[i]))
                kept.Append(s[i]);
        return kept.ToString();
    }

    // The table is read here, not through HasGlyph: a label's text passes through this once a character.
    bool Keeps(char c) { return (c < TableCodes ? tableGlyphs[c] != null : HasGlyph(c)) || IsAlwaysKept(c); }

    static bool IsAlwaysKept(char c)
    {
        return c == '\n' || c == '\t' || c == '#' || c == '[' || c == ']' || c == '(' || c == ')' || c == ',';
    }

    float MeasureRangeOf<TChars>(TChars s, int start, int end)
        where TChars : struct, ICharSource
    {
        if (start >= s.Length || end < start)
            return 0;
        end = Mathf.Clamp(end, 0, s.Length - 1);
        return Measure(s, start, end);
    }

    float Measure<TChars>(TChars s, int start, int end)
        where TChars : struct, ICharSource
    {
        float width = GetAdvance(s[start]);
        for (int i = start + 1; i <= end; ++i)
        {
            GlyphInfo glyph = GetGlyph(s[i]);
            if (glyph != null)
                width += glyph.advance + glyph.GetKerning(s[i - 1]);
        }
        return width;
    }

    // Finds the next line after the last one found whose keyword is the given one, and reads it.
    // False when none is found or the reader fails.
    bool RunSection(string keyword, Func<string[], bool> reader)
    {
        for (++lineIndex; lineIndex < lines.Length; ++lineIndex)
        {
            string[] tokens = Tokenise(lines[lineIndex].Trim());
            if (tokens.Length > 0 && tokens[0] == keyword)
                return reader(tokens);
        }
        lineIndex = lines.Length - 1;
        return false;
    }

    bool ReadFace(string[] tokens)
    {
        int at = 0;
        string face;
        int size;
        if (!ReadText(tokens, ref at, "face", out face) || !ReadInt(tokens, ref at, "size", out size))
            return false;
        faceName = face.Trim('"');
        fontSize = Math.Abs(size);
        int probe = at;
        if (FindValue(tokens, ref probe, "scale") < 0)
            return true;
        float scale;
        if (!ReadFloat(tokens, ref at, "scale", out scale))
            return false;
        pixelScale = Math.Abs(scale);
        return true;
    }

    bool ReadMetrics(string[] tokens)
    {
        int at = 0, pages;
        if (!ReadInt(tokens, ref at, "lineHeight", out lineHeight) || !ReadInt(tokens, ref at, "base", out baseline) ||
            !ReadInt(tokens, ref at, "scaleW", out textureWidth) ||
            !ReadInt(tokens, ref at, "scaleH", out textureHeight) || !ReadInt(tokens, ref at, "pages", out pages))
            return false;
        if (pages >= 2)
            Fail("its face \"" + faceName + "\" has " + pages + " texture pages; only the first is drawn");
        return true;
    }

    // A count larger than the lines after it cannot be filled: the array is never longer.
    bool ReadGlyphCount(string[] tokens)
    {
        int count;
        if (!ReadCount(tokens, out count))
            return false;
        glyphs = new GlyphInfo[Math.Min(count, lines.Length - lineIndex - 1)];
        return true;
    }

    bool ReadKerningCount(string[] tokens) { return ReadCount(tokens, out kerningCount); }

    bool ReadCount(string[] tokens, out int count)
    {
        int at = 0;
        if (!ReadInt(tokens, ref at, "count", out count))
            return false;
        if (count < 0)
        {
            Fail("its " + tokens[0] + " count " + count + " is negative");
            return false;
        }
        return true;
    }

    bool ReadGlyph(string[] tokens, int position, out bool skipped)
    {
        skipped = false;
        int at = 0, code, advance;
        float x, y, w, h, offsetX, offsetY;
        if (!ReadInt(tokens, ref at, "id", out code) || !ReadFloat(tokens, ref at, "x", out x) ||
            !ReadFloat(tokens, ref at, "y", out y) || !ReadFloat(tokens, ref at, "width", out w) ||
            !ReadFloat(tokens, ref at, "height", out h) || !ReadFloat(tokens, ref at, "xoffset", out offsetX) ||
            !ReadFloat(tokens, ref at, "yoffset", out offsetY) || !ReadInt(tokens, ref at, "xadvance", out advance))
            return false;
        if (code < 0 || code > MaxCode)
        {
            Debug.LogError("Font \"" + sourceAsset.name + "\": the character code " + code +
                           " is outside 0 to 65535; its glyph is skipped");
            skipped = true;
            return true;
        }
        char c = (char)code;
        if (glyphIndex.ContainsKey(c))
        {
            Fail("the character " + code + " is declared twice");
            return false;
        }
        float W = textureWidth, H = textureHeight;
        float xMin = x / W + uvInset.x, yMin = 1 - y / H - h / H + uvInset.y;
        float xMax = x / W + w / W + uvSizeAdjust.x, yMax = 1 - y / H + uvSizeAdjust.y;
        glyphs[position] = new GlyphInfo {
            code = code,       texCoords = new Rect(xMin, yMin, xMax - xMin, yMax - yMin),
            offsetX = offsetX, offsetY = -offsetY,
            advance = advance,
        };
        glyphIndex[c] = position;
        if (c < TableCodes)
            tableGlyphs[c] = glyphs[position];
        return true;
    }

    bool ReadKerning(string[] tokens)
    {
        int at = 0, first, second, amount;
        if (!ReadInt(tokens, ref at, "first", out first) || !ReadInt(tokens, ref at, "second", out second) ||
            !ReadInt(tokens, ref at, "amount", out amount))
            return false;
        if (second < 0 || second > MaxCode || first < 0 || first > MaxCode)
            return true;
        GlyphInfo glyph = GetGlyph((char)second);
        if (glyph == null)
            return true;
        glyph.AddKerning((char)first, amount);
        return true;
    }

    // The scale is taken and applied once, also when it is 1.
    void Finish()
    {
        lines = null;
        // A load that stopped early leaves the array's tail unfilled.
        if (glyphs == null)
            glyphs = new GlyphInfo[0];
        else if (glyphs.Length > glyphIndex.Count)
            Array.Resize(ref glyphs, glyphIndex.Count);
        float scale = pixelScale;
        pixelScale = 0;
        ApplyPixelScale(scale);
    }

    void ApplyPixelScale(float scale)
    {
        if (scale == pixelScale)
            return;
        pixelScale = scale;
        foreach (GlyphInfo glyph in glyphs)
        {
            glyph.advance *= scale;
            if (glyph.kerning != null)
                foreach (KeyValuePair<char, float> pair in glyph.kerningRaw)
                    glyph.kerning[pair.Key] = pair.Value * scale;
        }
    }

    void Refuse(string why)
    {
        Fail(why + "; the font is refused");
        refused = true;
        glyphs = new GlyphInfo[0];
        glyphIndex.Clear();
        Array.Clear(tableGlyphs, 0, TableCodes);
        lines = null;
    }

    void Fail(string why) { Debug.LogError("Font \"" + sourceAsset.name + "\": " + why); }

    // Blanks and equals signs separate tokens; a quoted value ("DejaVu Sans") stays one token.
    static string[] Tokenise(string line)
    {
        var tokens = new List<string>();
        int i = 0;
        while (i < line.Length)
        {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '=')
            {
                ++i;
                continue;
            }
            int start = i;
            if (c == '"')
            {
                int close = line.IndexOf('"', i + 1);
                i = close < 0 ? line.Length : close + 1;
            }
            else
            {
                while (i < line.Length && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '=')
                    ++i;
            }
            tokens.Add(line.Substring(start, i - start));
        }
        return tokens.ToArray();
    }

    // The position of the key's value, searching from at (which then stands after the key), or -1.
    static int FindValue(string[] tokens, ref int at, string key)
    {
        for (int i = at; i < tokens.Length - 1; ++i)
            if (tokens[i] == key)
            {
                at = i + 1;
                return i + 1;
            }
        return -1;
    }

    bool ReadText(string[] tokens, ref int at, string key, out string value)
    {
        int position = FindValue(tokens, ref at, key);
        value = position >= 0 ? tokens[position] : null;
        if (value == null)
            ReportMissing(tokens, key);
        return value != null;
    }

    bool ReadInt(string[] tokens, ref int at, string key, out int value)
    {
        string text;
        value = 0;
        if (!ReadText(tokens, ref at, key, out text))
            return false;
        if (int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            return true;
        ReportMissing(tokens, key);
        return false;
    }

    bool ReadFloat(string[] tokens, ref int at, string key, out float value)
    {
        string text;
        value = 0;
        if (!ReadText(tokens, ref at, key, out text))
            return false;
        if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value) &&
            !float.IsInfinity(value))
            return true;
        ReportMissing(tokens, key);
        return false;
    }

    void ReportMissing(string[] tokens, string key)
    {
        Debug.LogError("Font \"" + sourceAsset.name + "\": a \"" + tokens[0] + "\" line lacks a readable \"" + key +
                       "\" value");
    }

    interface ICharSource
    {
        int Length { get; }
        char this[int index] { get; }
    }

    struct StringChars : ICharSource
    {
        readonly string s;
        public StringChars(string s) { this.s = s; }
        public int Length
        {
            get {
                return s.Length;
            }
        }
        public char this[int index]
        {
            get { return s[index]; }
        }
    }

    struct BuilderChars : ICharSource
    {
        readonly StringBuilder s;
        public BuilderChars(StringBuilder s) { this.s = s; }
        public int Length
        {
            get {
                return s.Length;
            }
        }
        public char this[int index]
        {
            get { return s[index]; }
        }
    }
}
