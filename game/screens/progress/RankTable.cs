using System;
using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;
using Object = VarurIzorov.Object;

// What the lobby's and the tower's ranking tables share: pages counted from the capped total, the
// rows of a page, the time to the period's reset and the reward rows with their price labels.
public static class RankTable
{
    public const string PriceLabelName = "Price";
    const string PageSeparator = " / ";
    const string ResetFormatKey = "rank_reset_format";

    public static int PageCount(int total, int perPage) { return total / perPage + (total % perPage != 0 ? 1 : 0); }

    public static string PageText(int page, int total, int perPage)
    {
        return page + PageSeparator + Math.Max(1, PageCount(total, perPage));
    }

    public static void Write(SpriteText text, string value)
    {
        if (text != null)
            text.Text = value;
    }

    public static void Caption(SpriteText text, string key) { Write(text, GameState.GetText(key)); }

    // Keeps a page's answer unless the page has one already, and takes its entries and the total,
    // capped; true when the answer is the page's first.
    public static bool TakePage(RankRangeAns answer, int page, Dictionary<int, RankRangeAns> cache,
                                List<RankEntry> entries, int maxEntries, out int total)
    {
        bool fresh = !cache.ContainsKey(page);
        if (fresh)
            cache[page] = answer;
        entries.Clear();
        entries.AddRange(answer.Entries);
        total = (int)Math.Min(answer.Count, (uint)maxEntries);
        return fresh;
    }

    // One page back or on; false when there is none that way.
    public static bool Step(ref int page, int delta, int total, int perPage)
    {
        if (delta < 0 ? page <= 1 : page >= PageCount(total, perPage))
            return false;
        page += delta;
        return true;
    }

    // Turns one page back or on. A page that came before shows again from the cache through onPage,
    // then onCached when given; one on that never came is asked of the server for that ranking, and
    // true says so: the screen waits for it. A page that cannot be asked for leaves the page as it was.
    public static bool Turn(ref int page, int delta, int total, int perPage, Dictionary<int, RankRangeAns> cache,
                            uint ranking, Action<RankRangeAns> onPage, Action onCached)
    {
        if (!Step(ref page, delta, total, perPage))
            return false;
        RankRangeAns cached;
        if (cache.TryGetValue(page, out cached))
        {
            onPage(cached);
            if (onCached != null)
                onCached();
            return false;
        }
        if (delta < 0)
            return false;
        if (RequestPage(ranking, page, perPage, false, onPage))
            return true;
        page -= delta;
        return false;
    }

    public static void ShowWaiting(GameObject indicator, bool waiting)
    {
        if (indicator != null)
            indicator.SetActiveRecursively(waiting);
    }

    // The first rank and the last of a page, asked of the server for that ranking. With the server
    // gone the request cannot go out: the player is told so, and false says that no answer will come
    // to wait for.
    public static bool RequestPage(uint ranking, int page, int perPage, bool first, Action<RankRangeAns> onPage)
    {
        NetManager net = NetManager.Instance;
        if (net != null &&
            net.RequestRankRange(ranking, (uint)((page - 1) * perPage + 1), (uint)(page * perPage), first, onPage))
            return true;
        ShopScreen.ShowConnectionNotice();
        return false;
    }

    // A page's rows: each entry's rank, name, score and last column, the two last as the screen
    // writes them; the rows past the entries are cleared.
    public static void ShowPage(SpriteText pageText, int page, int total, int perPage, List<RankEntry> entries,
                                SpriteText[] ranks, SpriteText[] names, SpriteText[] scores,
                                Func<RankEntry, string> score, SpriteText[] last, Func<RankEntry, string> lastText)
    {
        Write(pageText, PageText(page, total, perPage));
        int shown = Math.Min(entries.Count, perPage);
        for (int i = 0; i < shown; i++)
        {
            RankEntry entry = entries[i];
            if (i < names.Length)
                RankEntryName.Show(names[i], entry.Name);
            if (i < ranks.Length)
                Write(ranks[i], entry.Rank.ToString());
            if (i < scores.Length)
                Write(scores[i], score(entry));
            if (i < last.Length)
                Write(last[i], lastText(entry));
        }
        ClearRows(shown, perPage, ranks, names, scores, last);
    }

    public static void ClearRows(int from, int to, params SpriteText[][] columns)
    {
        for (int i = from; i < to; i++)
            foreach (SpriteText[] column in columns)
                if (i < column.Length)
                    Write(column[i], "");
    }

    public static string ResetTime(uint seconds)
    {
        uint hours = seconds / 3600;
        return string.Format(GameState.GetText(ResetFormatKey), hours / 24, hours % 24);
    }

    // Each row's label is its English text in English, else its pattern filled with the rank word.
    public static void FillRewards(SpriteText[] rows, uint[] amounts, string[] english, string[] patterns,
                                   Action<PriceLabel, uint> show)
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
