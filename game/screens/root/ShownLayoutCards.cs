using System.Collections.Generic;
using VarurIzorov;

// A list's card (a bag's slot) holds several parts, a name, a picture, figures and badges, each
// read whole and apart: a part on the card's border reads cut there, and two parts over each other
// or touching read as one. A card the list's window cuts is read when it scrolls in whole.
public static partial class ShownLayoutCheck
{
    const string CardBorderFormat = "The shot {0} shows a card's part on its border: {1} in {2}";
    const string CardPartsFormat = "The shot {0} shows two parts of a card meeting: {1} and {2}";

    // What a card shows of one of its children, each of the texts and sprites below it.
    sealed class CardPart
    {
        public Transform root;
        public string text;
        public Rect rect;
    }

    static void CheckCards(string shot, Transform dialog, List<Drawn> texts, List<Drawn> sprites)
    {
        foreach (Drawn card in sprites)
        {
            Transform shown = card.component.transform;
            if ((dialog != null && !Under(shown, dialog)) || !IsCard(shown) || CutShort(card))
                continue;
            List<CardPart> parts = PartsOf(card, texts, sprites);
            if (parts.Count < 2)
                continue;
            Rect inner = InsideBorder(card);
            for (int i = 0; i < parts.Count; ++i)
            {
                if (!Inside(parts[i].rect, inner))
                    Log(CardBorderFormat, shot, Named(parts[i]), LanguageManager.PathOf(shown));
                for (int j = i + 1; j < parts.Count; ++j)
                    if (Meet(parts[i].rect, parts[j].rect))
                        Log(CardPartsFormat, shot, Named(parts[i]), Named(parts[j]));
            }
        }
    }

    // A control of a list's row that no other control of the row holds.
    static bool IsCard(Transform shown)
    {
        if (shown.GetComponent(typeof(SpriteControlBase)) == null)
            return false;
        for (Transform t = shown.parent; t != null; t = t.parent)
        {
            if (t.GetComponent(typeof(UIScrollingList)) != null)
                return true;
            if (t.GetComponent(typeof(SpriteControlBase)) != null)
                return false;
        }
        return false;
    }

    // The card's children as drawn, each the whole of what is below it; a text as it would be
    // drawn unclipped, since the window that clips it holds the card whole.
    static List<CardPart> PartsOf(Drawn card, List<Drawn> texts, List<Drawn> sprites)
    {
        Transform own = card.component.transform;
        var parts = new List<CardPart>();
        foreach (List<Drawn> drawn in new[] { texts, sprites })
            foreach (Drawn piece in drawn)
            {
                Transform root = piece.component.transform;
                while (root != null && root.parent != own)
                    root = root.parent;
                if (root == null || piece.camera != card.camera)
                    continue;
                Rect rect = piece.text != null ? piece.whole : piece.shown;
                CardPart part = parts.Find(p => p.root == root);
                if (part == null)
                    parts.Add(new CardPart { root = root, text = piece.text, rect = rect });
                else
                {
                    part.rect = Union(part.rect, rect);
                    part.text = part.text ?? piece.text;
                }
            }
        return parts;
    }

    // Over each other, or nearer than a person sees a gap between them.
    static bool Meet(Rect a, Rect b)
    {
        return Mathf.Min(a.xMax, b.xMax) - Mathf.Max(a.xMin, b.xMin) > -Slack &&
               Mathf.Min(a.yMax, b.yMax) - Mathf.Max(a.yMin, b.yMin) > -Slack;
    }

    static string Named(CardPart part)
    {
        string path = LanguageManager.PathOf(part.root);
        return part.text == null ? path : "\"" + part.text + "\" on " + path;
    }
}
