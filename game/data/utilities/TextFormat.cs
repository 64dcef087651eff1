using System.Globalization;

// Names a counted thing (an item and how many of it) in the word order of the current language,
// its name coloured by kind: item lists, rewards and quest texts all call it.
public class TextFormat
{
    const int EnglishLanguage = 2;
    const string CounterWordKey = "counter_word";
    const string Closing = "[#FFFFFF]";
    const string PluralClosing = "s[#FFFFFF]";
    const char Separator = ' ';
    static readonly string[] Openings = { "[#FFFFFF]", "[#7FD0FF]", "[#C08CFF]", "[#FFD24A]" };

    public TextFormat() {}

    // kind 1 to 3 picks a grade's colour, any other the plain one.
    public static string FormatQuantity(int kind, string name, uint count, bool countFirst)
    {
        // A missing item name (an unknown item) reads as an empty one.
        name = name ?? string.Empty;
        string opening = Openings[kind >= 1 && kind <= 3 ? kind : 0];
        bool english = LanguageManager.GetLanguage() == EnglishLanguage;
        bool plural = english && !countFirst && count >= 2 && name.Length > 0 && name[name.Length - 1] != 's';
        string named = opening + name + (plural ? PluralClosing : Closing);
        if (count <= 1)
            return named;
        string number = count.ToString(CultureInfo.InvariantCulture);
        if (countFirst || english)
            return number + Separator + named;
        return named + Separator + number + GameState.GetText(CounterWordKey);
    }
}
