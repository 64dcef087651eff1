using System;
using System.Collections.Generic;
using System.Text;

// The texts of the five languages by key, each kept as the base64 form of its UTF-16 little-endian
// bytes and decoded anew at every fill. Every language holds the same keys in the same order.
public class TextTable
{
    public TextTable()
    {
    }

    public static void LoadKorean(Dictionary<string, string> texts)
    {
        Fill(texts, Korean);
    }

    public static void LoadEnglish(Dictionary<string, string> texts)
    {
        Fill(texts, English);
    }

    public static void LoadJapanese(Dictionary<string, string> texts)
    {
        Fill(texts, Japanese);
    }

    public static void LoadChineseA(Dictionary<string, string> texts)
    {
        Fill(texts, ChineseA);
    }

    public static void LoadChineseB(Dictionary<string, string> texts)
    {
        Fill(texts, ChineseB);
    }

    static void Fill(Dictionary<string, string> texts, string[] stored)
    {
        texts.Clear();
        for (int i = 0; i < Keys.Length; i++)
            texts.Add(Keys[i], Encoding.Unicode.GetString(Convert.FromBase64String(stored[i])));
    }

    static readonly string[] Keys = {
        "Language",
        "R_Warrior",
        "R_Ranger",
        "item_100000",
        "item_110000",
        "item_120000",
        "item_130000",
        "item_140000",
        "Loading",
    };

    static readonly string[] Korean = {
        "uMW0xQ==",
        "BMiswA==",
        "CLh4xwDI",
        "obBAxyAAgKw=",
        "obBAxyAALNJsrQ==",
        "obBAxyAAEaw3xg==",
        "obBAxyAApccRrA==",
        "obBAxyAApcdU1g==",
        "iL3styTGlLIgABHJXABuAKDH3MLMuSAAMK7ksqy5OMGUxg==",
    };

    static readonly string[] English = {
        "TABhAG4AZwB1AGEAZwBlAA==",
        "VwBhAHIAcgBpAG8AcgA=",
        "UgBhAG4AZwBlAHIA",
        "VwBvAHIAbgAgAFMAdwBvAHIAZAA=",
        "VwBvAHIAbgAgAEgAZQBsAG0AZQB0AA==",
        "VwBvAHIAbgAgAEEAcgBtAG8AdQByAA==",
        "VwBvAHIAbgAgAEcAbABvAHYAZQBzAA==",
        "VwBvAHIAbgAgAEIAbwBvAHQAcwA=",
        "TABvAGEAZABpAG4AZwBcAG4AUABsAGUAYQBzAGUAIAB3AGEAaQB0AA==",
    };

    static readonly string[] Japanese = {
        "AIqeig==",
        "JmLrWA==",
        "7DDzMLgw4zD8MA==",
        "5FNzMF8wY1I=",
        "5FNzMF8wXFE=",
        "5FNzMF8wp5M=",
        "5FNzMF8wS2KLiA==",
        "5FNzMF8wdJc=",
        "rYp/MLyPfzAtTlwAbgBKMIVfYTBPMGAwVTBEMA==",
    };

    static readonly string[] ChineseA = {
        "7YsAig==",
        "GGLrWA==",
        "OG6gTw==",
        "52VRUg==",
        "52U0WdR2",
        "52XglDJ1",
        "52VLYldZ",
        "52V0l1Bb",
        "oFJ9jy1OXABuAPeLDXoZUA==",
    };

    static readonly string[] ChineseB = {
        "nooAig==",
        "MGLrWA==",
        "SpDgTw==",
        "CoKNUg==",
        "CoItmNR2",
        "CoKnkzJ1",
        "CoJLYldZ",
        "CoJ0l1Bb",
        "CY9lUS1OXABuAMuKDXoZUA==",
    };
}
