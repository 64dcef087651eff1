using qirn.Game;
using VarurIzorov;

// A ranking entry's name as the server joins it with plus signs: an identity part, the display
// name, the language code in decimal and further parts. Only the display name is ever shown.
public static class RankEntryName
{
    const int ShownParts = 4;
    const string RecordSeparator = " / ";

    public static string[] Parts(string name) { return (name ?? "").Split('+'); }

    // Null when the name has too few parts to be shown.
    public static string DisplayName(string[] parts) { return parts.Length < ShownParts ? null : parts[1]; }

    public static int Language(string[] parts)
    {
        int code;
        return parts.Length > 2 && int.TryParse(parts[2], out code) ? code : 0;
    }

    // A record packs two counts into the score: the upper half, and the lower half counted down
    // from 2^32 - 1.
    public static string Record(RankEntry entry)
    {
        if (!entry.PackedScore)
            return "0" + RecordSeparator + "0";
        uint high = (uint)(entry.Score >> 32);
        uint low = uint.MaxValue - (uint)(entry.Score & uint.MaxValue);
        return high + RecordSeparator + low;
    }

    // The cell of a name: the display name in its language's font, or empty in the current one.
    public static void Show(SpriteText cell, string name)
    {
        if (cell == null)
            return;
        string[] parts = Parts(name);
        string shown = DisplayName(parts);
        LanguageFonts.Apply(cell, shown == null ? LanguageManager.GetLanguage() : Language(parts));
        cell.Text = shown ?? "";
    }
}
