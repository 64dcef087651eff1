using System;
using System.Collections.Generic;

// Small helpers for plug-in code: random letters, epoch times and query texts.
public static class RkUtil
{
    static Random s_Random;
    static readonly object s_RandomLock = new object();

    // Upper-case letters A to Z.
    public static string RandomLetters(int length)
    {
        char[] letters = new char[length];
        lock (s_RandomLock)
        {
            if (s_Random == null)
                s_Random = new Random();
            for (int i = 0; i < length; ++i)
                letters[i] = (char)(65 + (int)(26 * s_Random.NextDouble()));
        }
        return new string(letters);
    }

    public static DateTime EpochSecondsToLocalTime(double seconds)
    {
        return new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).AddSeconds(seconds).ToLocalTime();
    }

    // The pairs of the part after the "?" when the text holds exactly one, else of the whole text;
    // pieces without "=" are skipped, the value runs from the first "=" and a key given twice keeps
    // its last value.
    public static Dictionary<string, string> SplitQueryText(string text)
    {
        int question = text.IndexOf('?');
        if (question >= 0 && text.IndexOf('?', question + 1) < 0)
            text = text.Substring(question + 1);
        Dictionary<string, string> pairs = new Dictionary<string, string>();
        foreach (string piece in text.Split('&'))
        {
            int equals = piece.IndexOf('=');
            if (equals >= 0)
                pairs[piece.Substring(0, equals)] = piece.Substring(equals + 1);
        }
        return pairs;
    }
}
