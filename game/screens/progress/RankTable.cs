using System;
using VarurIzorov;
using Object = VarurIzorov.Object;

// What the lobby's and the tower's ranking tables share: pages counted from the capped total,
// the time to the period's reset and the reward rows with their price labels.
public static class RankTable
{
    public const string PriceLabelName = "Price";
    const string PageSeparator = " / ";
    const string ResetFormat = "{0}d {1}h";

    public static int PageCount(int total, int perPage)
    {
        return total / perPage + (total % perPage != 0 ? 1 : 0);
    }

    public static string PageText(int page, int total, int perPage)
    {
        return page + PageSeparator + Math.Max(1, PageCount(total, perPage));
    }

    public static string ResetTime(uint seconds)
    {
        uint hours = seconds / 3600;
        return string.Format(ResetFormat, hours / 24, hours % 24);
    }

    // Each row's label is its English text in English, else its pattern filled with the rank word.
    public static void FillRewards(SpriteText[] rows, uint[] amounts, string[] english, string[] patterns, Action<PriceLabel, uint> show)
    {
        string word = GameState.GetText("rank_label");
        bool inEnglish = LanguageManager.GetLanguage() == 2;
        for (int row = 0; row < rows.Length && row < amounts.Length; row++)
        {
            SpriteText text = rows[row];
            if (text == null)
                continue;
            text.Text = string.Format(inEnglish ? english[row] : patterns[row], word);
            Transform price = text.transform.Find(PriceLabelName);
            var label = price == null ? null : price.GetComponent(typeof(PriceLabel)) as PriceLabel;
            if (label != null)
                show(label, amounts[row]);
        }
    }

    // The reward popup of an ended period, made from its prefab, kept by the caller once loaded.
    public static void ShowReward(ref GameObject prefab, string path, bool tower, uint rank, uint third, uint second)
    {
        if (prefab == null)
            prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        var copy = prefab == null ? null : Object.Instantiate(prefab) as GameObject;
        var popup = copy == null ? null : copy.GetComponent(typeof(RankRewardPopup)) as RankRewardPopup;
        if (popup == null)
        {
            GameLog.LogError("The ranking reward popup cannot be made from " + path);
            return;
        }
        popup.Show(tower, rank, third, second);
    }
}
