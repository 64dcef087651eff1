using System;
using System.Globalization;
using VarurIzorov;

// Turns the text into what is drawn: colour tags taken out and their colours given to the
// characters after them, line breaks added by word wrapping, passwords masked, a single-line text
// cut to its width. A decimal tag is the text form of a Color, "RGBA(r, g, b, a)"; a hexadecimal tag
// is "[#RRGGBB]" or "[#RRGGBBAA]". Tags are written and read in the invariant culture.
public partial class SpriteText
{
    static readonly string[] s_colorTagOpeners = { "RGBA(", "[#", "[", "]" };
    static readonly char[] s_newlineSeparator = { '\n' };
    static readonly char[] s_commaSeparator = { ',' };
    const char DecimalTagEnd = ')';
    const char HexTagEnd = ']';
    const string TruncationSuffix = "...";

    float fullWidth;
    float remaining;
    int breakDisplayPos;
    int breakTextPos;

    // The decimal colour tag of a colour, as the layout reads it under any culture.
    public static string ColorTag(Color c)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0}{1:F3}, {2:F3}, {3:F3}, {4:F3}{5}", s_colorTagOpeners[0],
                             c.r, c.g, c.b, c.a, DecimalTagEnd);
    }

    public void LayoutText(string value)
    {
        // Warned of and measured before the shared lists are cleared: what listens to the log, or a
        // scale the measure reads, may lay out another text.
        if (value != null && value.Length > MaxCharacters)
        {
            Debug.LogWarning("Text \"" + name + "\" has " + value.Length + " characters; only its first " +
                             MaxCharacters + " are shown");
            value = value.Substring(0, MaxCharacters);
        }
        fullWidth = maxWidthInPixels ? maxWidth * LocalUnitsPerScreenPixelX : maxWidth;
        // Split into lines at the next rebuild, also when one of the empty text came between (the
        // camera's at Start).
        layoutPending = true;
        s_colorStarts.Clear();
        s_colorTagPositions.Clear();
        s_tagColors.Clear();
        if (newlineInserts != null)
            newlineInserts.Clear();
        remaining = fullWidth;
        breakDisplayPos = breakTextPos = -1;
        text = value;
        if (string.IsNullOrEmpty(value) || font == null)
        {
            plainText = displayString = "";
            return;
        }
        if (parseColorTags)
            FindTagOpeners(value);
        if (string.IsNullOrEmpty(maskCharacter))
            maskCharacter = DefaultMask;
        if (s_colorTagPositions.Count == 0)
            LayoutPlain(value);
        else
            LayoutTagged(value);
        // Wrapping breaks inside words may add characters past what the indices address.
        if (displayString.Length > MaxCharacters)
            displayString = displayString.Substring(0, MaxCharacters);
    }

    // Where a decimal or a hexadecimal tag opens, in one pass in order: most texts have neither,
    // and a search for each opener costs a label's layout more than looking at its characters.
    static void FindTagOpeners(string value)
    {
        string decimalOpener = s_colorTagOpeners[0], hexOpener = s_colorTagOpeners[1];
        for (int at = 0; at < value.Length; ++at)
        {
            char c = value[at];
            if ((c == decimalOpener[0] && StartsAt(value, at, decimalOpener)) ||
                (c == hexOpener[0] && StartsAt(value, at, hexOpener)))
                s_colorTagPositions.Add(at);
        }
    }

    static bool StartsAt(string value, int at, string opener)
    {
        return string.CompareOrdinal(value, at, opener, 0, opener.Length) == 0;
    }

    void LayoutPlain(string value)
    {
        plainText = value;
        if (multiline && !(maxWidth > 0) && !password)
        {
            // A text shown as it is, as most are, is its own display string: no copy is built.
            displayString = value;
        }
        else
        {
            s_displayBuilder.Length = 0;
            if (maxWidth > 0 && multiline)
            {
                for (int p = 0; p < value.Length; ++p)
                    WrapStep(value, p, false);
            }
            else if (password)
            {
                s_displayBuilder.Append(maskCharacter[0], value.Length);
            }
            else
            {
                s_displayBuilder.Append(value);
            }
            if (!multiline)
                TruncateToOneLine();
            displayString = s_displayBuilder.ToString();
        }
        colorsTagged = false;
        plainColor = color;
    }

    void LayoutTagged(string value)
    {
        s_colorTagPositions.Sort();
        s_colorTagPositions.Add(-1);
        s_plainBuilder.Length = 0;
        s_displayBuilder.Length = 0;
        int pos = 0, t = 0;
        while (pos < value.Length)
        {
            if (s_colorTagPositions[t] == pos)
            {
                if (StartsAt(value, pos, s_colorTagOpeners[0]))
                    pos = ReadTag(value, pos, s_colorTagOpeners[0], DecimalTagEnd, true);
                else if (StartsAt(value, pos, s_colorTagOpeners[1]))
                    pos = ReadTag(value, pos, s_colorTagOpeners[1], HexTagEnd, false);
                ++t;
                // A tag inside another's content was passed over with it.
                while (s_colorTagPositions[t] != -1 && s_colorTagPositions[t] < pos)
                    ++t;
            }
            else if (maxWidth > 0 && multiline)
            {
                s_plainBuilder.Append(value[pos]);
                WrapStep(value, pos, true);
                ++pos;
            }
            else
            {
                int run = (s_colorTagPositions[t] == -1 ? value.Length : s_colorTagPositions[t]) - pos;
                s_plainBuilder.Append(value, pos, run);
                if (password)
                {
                    for (int i = pos; i < pos + run; ++i)
                        if (font.HasGlyph(value[i]))
                            s_displayBuilder.Append(maskCharacter[0]);
                }
                else
                {
                    s_displayBuilder.Append(value, pos, run);
                }
                pos += run;
            }
        }
        if (s_colorStarts.Count == 0)
        {
            s_colorStarts.Add(0);
            s_tagColors.Add(color);
        }
        if (!multiline)
            TruncateToOneLine();
        plainText = s_plainBuilder.ToString();
        displayString = s_displayBuilder.ToString();
        GrowCharColors();
        colorsTagged = true;
        Color current = color;
        for (int i = 0, k = 0; i < displayString.Length; ++i)
        {
            if (i == s_colorStarts[k])
            {
                current = s_tagColors[k];
                k = (k + 1) % s_colorStarts.Count;
            }
            charColors[i] = current;
        }
    }

    // The position after the tag; without a terminator the tag takes the rest of the text.
    int ReadTag(string value, int at, string opener, char terminator, bool isDecimal)
    {
        int start = at + opener.Length;
        int end = value.IndexOf(terminator, at);
        if (end < 0)
            end = value.Length;
        string content = value.Substring(start, end - start);
        s_colorStarts.Add(s_displayBuilder.Length);
        s_tagColors.Add(isDecimal ? ParseDecimalColorTag(content) : ParseHexColorTag(content));
        return Math.Min(value.Length, end + 1);
    }

    void GrowCharColors()
    {
        if (charColors == null || charColors.Length < displayString.Length)
            charColors = new Color[displayString.Length];
    }

    float Scaled(float texels) { return texels * worldUnitsPerTexel * characterSpacing; }

    void WrapStep(string value, int p, bool tagged)
    {
        char c = value[p];
        if (char.IsWhiteSpace(c))
        {
            if (c == '\n')
                remaining = fullWidth;
            breakDisplayPos = s_displayBuilder.Length;
            breakTextPos = p;
        }
        s_displayBuilder.Append(password && c != '\n' ? maskCharacter[0] : c);
        remaining -=
            Scaled(p == 0 || p == breakTextPos + 1 ? font.GetAdvance(c) : font.GetPairAdvance(value[p - 1], c));
        if (remaining >= 0)
            return;
        if (p == (tagged ? breakTextPos : breakDisplayPos))
            remaining = fullWidth;
        else
            remaining = fullWidth - Scaled(font.MeasureRange(s_displayBuilder, breakDisplayPos + 1, p));
        if (remaining >= 0 && breakDisplayPos >= 0)
        {
            s_displayBuilder[breakDisplayPos] = '\n';
            NewlineInserts.Add(new NewlineInsertInfo(breakTextPos, 0));
        }
        if (remaining < 0 && s_displayBuilder.Length > 0)
        {
            s_displayBuilder.Insert(s_displayBuilder.Length - 1, '\n');
            remaining = fullWidth - Scaled(font.GetAdvance(c));
            var insert = new NewlineInsertInfo(tagged ? s_plainBuilder.Length - 1 : p, 1);
            NewlineInserts.Add(insert);
            if (tagged)
                for (int k = s_colorStarts.Count - 1; k >= 0 && s_colorStarts[k] > insert.index; --k)
                    ++s_colorStarts[k];
        }
    }

    void TruncateToOneLine()
    {
        string content = s_displayBuilder.ToString();
        int n = content.IndexOf('\n');
        if (n >= 0)
        {
            s_displayBuilder.Length = n;
            s_displayBuilder.Append(TruncationSuffix);
        }
        if (maxWidth > 0)
        {
            float width = Scaled(font.MeasureRange(s_displayBuilder, 0, s_displayBuilder.Length - 1));
            float limit = maxWidthInPixels ? maxWidth * LocalUnitsPerScreenPixelX : maxWidth;
            if (width > limit)
            {
                float suffix = Scaled(font.MeasureString(TruncationSuffix));
                int cut = 1;
                for (;; ++cut)
                {
                    width = Scaled(font.MeasureRange(s_displayBuilder, 0, s_displayBuilder.Length - 1 - cut));
                    if (width + suffix <= limit || width == 0)
                        break;
                }
                cut = Mathf.Clamp(cut, 0, s_displayBuilder.Length);
                s_displayBuilder.Length -= cut;
                s_displayBuilder.Append(TruncationSuffix);
            }
        }
        if (password)
            for (int i = 0; i < s_displayBuilder.Length; ++i)
                s_displayBuilder[i] = maskCharacter[0];
    }

    // Four numbers read in the invariant culture; any other count, or a number that does not read,
    // gives the base colour.
    public Color ParseDecimalColorTag(string content)
    {
        string[] parts = content.Split(s_commaSeparator);
        if (parts.Length != 4)
            return color;
        var channels = new float[4];
        for (int i = 0; i < 4; ++i)
            if (!float.TryParse(parts[i].Trim(), NumberStyles.Float, CultureInfo.InvariantCulture, out channels[i]))
                return color;
        return new Color(channels[0], channels[1], channels[2], channels[3]) * color;
    }

    public Color ParseHexColorTag(string content)
    {
        if (content.Length <= 5)
            return color;
        int r, g, b, a = 255;
        if (!Hex(content, 0, out r) || !Hex(content, 2, out g) || !Hex(content, 4, out b) ||
            (content.Length == 8 && !Hex(content, 6, out a)))
            return color;
        return new Color(r / 255f, g / 255f, b / 255f, a / 255f) * color;
    }

    static bool Hex(string content, int at, out int value)
    {
        return int.TryParse(content.Substring(at, 2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture,
                            out value);
    }
}
