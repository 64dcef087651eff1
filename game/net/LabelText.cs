// Texts that other players wrote, made fit for a label: a colour-tag opener in them is doubled,
// which the labels show as the one character, so a name or a chat line cannot colour or hide what
// follows it. The colours of the game's own tags are here too.
public static class LabelText
{
    public const string LocalColour = "[#7FFF7F]";
    public const string OtherColour = "[#FFFFFF]";
    public const string HighlightColour = "[#FFD24A]";
    public const string ColourEnd = "[-]";
    const string Opener = "[";
    const string EscapedOpener = "[[";

    public static string Escape(string text)
    {
        return text == null ? "" : text.Replace(Opener, EscapedOpener);
    }

    public static string Coloured(string colour, string text)
    {
        return colour + Escape(text) + ColourEnd;
    }
}
