// The game's side of the external check, as a game ships it in Assembly-CSharp: it answers whether
// the text's length lies between the two numbers, and keeps what it was asked.
public static class ExternalCheckReceiver
{
    public static string lastText;
    public static int lastFirst, lastSecond;

    public static bool Check(string text, int first, int second)
    {
        lastText = text;
        lastFirst = first;
        lastSecond = second;
        return text.Length >= first && text.Length <= second;
    }
}
