// Texts that other players wrote, made fit for a label: the openers of the text component's two
// colour tags ("[#" and "RGBA(") in them are taken apart by a space, so a name or a chat line cannot
// colour or hide what follows it. The colours of the game's own tags are here too.
public static class LabelText
{
    public const string LocalColour = "[#7FFF7F]";
    public const string OtherColour = "[#FFFFFF]";
    public const string HighlightColour = "[#FFD24A]";
    // The text component has no end tag: the labels' own white follows a coloured run.
    public const string ColourEnd = OtherColour;
    static readonly string[] Openers = { "[#", "RGBA(" };
    static readonly string[] Broken = { "[ #", "RGBA (" };

    public static string Escape(string text)
    {
        if (text == null)
            return "";
        for (int i = 0; i < Openers.Length; i++)
            text = text.Replace(Openers[i], Broken[i]);
        return text;
    }

    public static string Coloured(string colour, string text) { return colour + Escape(text) + ColourEnd; }
}
