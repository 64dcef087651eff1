using System;
using System.Collections.Generic;
using System.Text;

// The texts of the five languages by key, each kept as the base64 form of its UTF-16 little-endian
// bytes and decoded anew at every fill. Every language holds the same keys in the same order.
public partial class TextTable
{
    public TextTable() {}

    public static void LoadKorean(Dictionary<string, string> texts) { Fill(texts, KoreanTexts); }

    public static void LoadEnglish(Dictionary<string, string> texts) { Fill(texts, EnglishTexts); }

    public static void LoadJapanese(Dictionary<string, string> texts) { Fill(texts, JapaneseTexts); }

    public static void LoadChineseA(Dictionary<string, string> texts) { Fill(texts, ChineseATexts); }

    public static void LoadChineseB(Dictionary<string, string> texts) { Fill(texts, ChineseBTexts); }

    static void Fill(Dictionary<string, string> texts, string[] stored)
    {
        texts.Clear();
        for (int i = 0; i < Keys.Length; i++)
            texts.Add(Keys[i], Encoding.Unicode.GetString(Convert.FromBase64String(stored[i])));
    }
}
