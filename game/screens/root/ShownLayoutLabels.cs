using System.Collections.Generic;
using VarurIzorov;

// What a shot shows that a person cannot read for want of a label: controls numbered with nothing
// naming them, two controls alike with nothing telling them apart, a table's heading over no
// column, a caption beside its empty value, and an empty bar in a dialog.
public static partial class ShownLayoutCheck
{
    // A column's first line stands within this many of its heading's lines below it.
    const float ColumnLines = 3f;
    // A box this many times wider than high is a bar; one lower than a line is a rule under a tab.
    const float BarShape = 4f;
    const float LinePixels = 12f;
    // A caption's value starts within this many of the caption's line heights past its end.
    const float ValueLines = 4f;

    static void CheckLabels(string shot, Transform dialog, List<Drawn> shownTexts, List<Drawn> shownSprites)
    {
        // What stands past the screen's edge names nothing and heads nothing.
        List<Drawn> texts = shownTexts.FindAll(Seen), sprites = shownSprites.FindAll(Seen);
        CheckNumberedRows(shot, texts);
        CheckAlike(shot, texts, sprites);
        CheckColumns(shot, texts, sprites);
        CheckEmptyValues(shot, texts, sprites);
        if (dialog != null)
            CheckEmptyBars(shot, dialog, texts, sprites);
    }

    // Controls captioned by figures alone (a skill's ranks) read as nothing unless a text on their
    // row, or just over it (a stage select's tabs), names what they count.
    static void CheckNumberedRows(string shot, List<Drawn> texts)
    {
        foreach (Drawn first in texts)
        {
            if (!IsCaption(first) || !AllDigits(first.text) ||
                texts.Exists(other => other != first && IsCaption(other) && AllDigits(other.text) &&
                                      OnRow(other, first) && other.shown.xMax <= first.shown.xMin))
                continue;
            List<Drawn> row = texts.FindAll(other => IsCaption(other) && AllDigits(other.text) && OnRow(other, first));
            Rect span = first.shown;
            foreach (Drawn other in row)
                span = Union(span, other.shown);
            bool named = texts.Exists(other => other.camera == first.camera && HasLetter(other.text) &&
                                               (OnLine(other, first) || JustAbove(other, span)));
            if (row.Count > 1 && !named)
                Log("The shot {0} shows a row of numbered controls with no text naming it: \"{1}\" on {2}", shot,
                    first.text, LanguageManager.PathOf(first.component.transform));
        }
    }

    // Two controls of one frame with one caption (one learn button a currency) are told apart only
    // by what stands by them: a price, an icon.
    static void CheckAlike(string shot, List<Drawn> texts, List<Drawn> sprites)
    {
        for (int i = 0; i < texts.Count; ++i)
            for (int j = i + 1; j < texts.Count; ++j)
            {
                Drawn a = ControlOf(texts[i], sprites), b = ControlOf(texts[j], sprites);
                if (a == null || b == null || texts[i].text != texts[j].text || a.camera != b.camera ||
                    FrameOf(a, sprites) != FrameOf(b, sprites) || HasBeside(a, texts, sprites) ||
                    HasBeside(b, texts, sprites))
                    continue;
                Log("The shot {0} shows two controls alike with nothing telling them apart: \"{1}\" on {2} and {3}",
                    shot, texts[i].text, LanguageManager.PathOf(a.component.transform),
                    LanguageManager.PathOf(b.component.transform));
            }
    }

    // A text or a small sprite over the control, or above or below it within its height, that is
    // not the control's own caption nor a frame holding it.
    static bool HasBeside(Drawn control, List<Drawn> texts, List<Drawn> sprites)
    {
        Rect room = Rect.MinMaxRect(control.shown.xMin, control.shown.yMin - control.shown.height, control.shown.xMax,
                                    control.shown.yMax + control.shown.height);
        foreach (List<Drawn> drawn in new[] { texts, sprites })
            foreach (Drawn part in drawn)
                if (part != control && part.camera == control.camera &&
                    part.component.transform.parent != control.component.transform &&
                    part.component.gameObject != UIRootController.blocker && !Inside(control.shown, part.shown) &&
                    room.Contains(part.shown.center))
                    return true;
        return false;
    }

    // Three headings or more side by side are a table's: each has its column's first line under
    // it, or a value beside it; one over nothing where another has its column heads a column that
    // is missing. A table with no rows yet has none under any.
    static void CheckColumns(string shot, List<Drawn> texts, List<Drawn> sprites)
    {
        foreach (Drawn heading in texts)
        {
            if (!IsHeading(heading) || HeadsColumn(heading, texts, sprites))
                continue;
            Drawn frame = FrameOf(heading, sprites);
            List<Drawn> row = texts.FindAll(other => other != heading && IsHeading(other) && OnRow(other, heading) &&
                                                     FrameOf(other, sprites) == frame);
            if (row.Count >= 2 && row.Exists(other => HeadsColumn(other, texts, sprites)))
                Log("The shot {0} shows a heading whose column is missing: \"{1}\" on {2}", shot, heading.text,
                    LanguageManager.PathOf(heading.component.transform));
        }
    }

    static bool HeadsColumn(Drawn heading, List<Drawn> texts, List<Drawn> sprites)
    {
        float reach = ColumnLines * heading.shown.height;
        Drawn frame = FrameOf(heading, sprites);
        foreach (List<Drawn> drawn in new[] { texts, sprites })
            foreach (Drawn part in drawn)
                if (part != heading && part.camera == heading.camera && part.shown.yMax <= heading.shown.yMin + Slack &&
                    heading.shown.yMin - part.shown.yMax <= reach && Across(part.shown.center.x, heading.shown) &&
                    FrameOf(part, sprites) == frame)
                    return true;
        Drawn next = NextOnRow(heading, texts, sprites);
        return next != null && HasDigit(next.text);
    }

    // A caption whose value has a label of its own beside it, on its row in its frame: that label
    // left empty shows the caption with nothing to read. A table's heading heads its column, and an
    // empty label beside it is the next column's heading.
    static void CheckEmptyValues(string shot, List<Drawn> texts, List<Drawn> sprites)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(SpriteText)))
        {
            Drawn value = EmptyLabel((SpriteText)found);
            if (value == null)
                continue;
            Vector2 start = value.shown.center;
            Drawn caption = null;
            foreach (Drawn text in texts)
                if (text.camera == value.camera && text.shown.xMax <= start.x + Slack && text.shown.yMin <= start.y &&
                    text.shown.yMax >= start.y && (caption == null || text.shown.xMax > caption.shown.xMax))
                    caption = text;
            if (caption != null && IsHeading(caption) &&
                start.x - caption.shown.xMax <= ValueLines * caption.shown.height &&
                FrameOf(caption, sprites) == FrameOf(value, sprites) && !HeadsColumn(caption, texts, sprites))
                Log("The shot {0} shows a caption beside its empty value: \"{1}\" on {2}, beside {3}", shot,
                    caption.text, LanguageManager.PathOf(caption.component.transform),
                    LanguageManager.PathOf(value.component.transform));
        }
    }

    // A shown label with no text, as the point its text would start from; a field's line and a
    // control's caption are their control's matter.
    static Drawn EmptyLabel(SpriteText label)
    {
        if (!label.enabled || label.IsHidden || !LanguageManager.Shown(label.transform) || label.Color.a <= 0 ||
            (label.PlainText != null && label.PlainText.Trim().Length > 0) || InTextField(label.transform) ||
            CarrierOf(new Drawn { component = label }) != null)
            return null;
        Camera camera = CameraOf(label.gameObject, label.RenderCamera);
        if (camera == null)
            return null;
        Vector3 point = camera.WorldToScreenPoint(label.transform.position);
        return new Drawn {
            component = label,
            camera = camera,
            whole = new Rect(point.x, point.y, 0, 0),
            shown = new Rect(point.x, point.y, 0, 0),
            distance = point.z,
        };
    }

    // A dialog is read whole: a bar of it with nothing drawn on it is a value that never came.
    static void CheckEmptyBars(string shot, Transform dialog, List<Drawn> texts, List<Drawn> sprites)
    {
        foreach (Drawn bar in sprites)
        {
            if (bar.component is SpriteControlBase || !Under(bar.component.transform, dialog) ||
                bar.shown.height < LinePixels || bar.shown.width < BarShape * bar.shown.height)
                continue;
            bool held = false;
            foreach (List<Drawn> drawn in new[] { texts, sprites })
                foreach (Drawn part in drawn)
                    if (part != bar && part.camera == bar.camera && part.distance < bar.distance &&
                        Overlap(part.shown, bar.shown) && !Inside(bar.shown, part.shown))
                        held = true;
            if (!held)
                Log("The shot {0} shows an empty bar: {1}", shot, LanguageManager.PathOf(bar.component.transform));
        }
    }

    // The control whose caption the text is.
    static SpriteControlBase CarrierOf(Drawn text)
    {
        Transform parent = text.component.transform.parent;
        var control = parent == null ? null : parent.GetComponent(typeof(SpriteControlBase)) as SpriteControlBase;
        return control != null && control.Label == text.component ? control : null;
    }

    static Drawn ControlOf(Drawn text, List<Drawn> sprites)
    {
        SpriteControlBase control = CarrierOf(text);
        return control == null ? null : Find(sprites, control.transform);
    }

    static bool IsCaption(Drawn text) { return CarrierOf(text) != null; }

    // A text of one line that no control carries: a heading, a name or a value of a table.
    static bool IsPlainLine(Drawn text) { return !IsCaption(text) && Lines(text.text).Length == 1; }

    static bool IsHeading(Drawn text) { return IsPlainLine(text) && HasLetter(text.text) && !HasDigit(text.text); }

    // The nearest text to the right on the text's row in its frame.
    static Drawn NextOnRow(Drawn text, List<Drawn> texts, List<Drawn> sprites)
    {
        Drawn next = null, frame = FrameOf(text, sprites);
        foreach (Drawn other in texts)
            if (other != text && OnRow(other, text) && other.shown.xMin >= text.shown.xMax - Slack &&
                (next == null || other.shown.xMin < next.shown.xMin) && FrameOf(other, sprites) == frame)
                next = other;
        return next;
    }

    static bool Seen(Drawn drawn) { return Overlap(drawn.shown, drawn.camera.pixelRect); }

    static bool OnLine(Drawn text, Drawn row)
    {
        return !IsCaption(text) && text.shown.yMin <= row.shown.center.y + Slack &&
               text.shown.yMax >= row.shown.center.y - Slack;
    }

    static bool JustAbove(Drawn text, Rect row)
    {
        return text.shown.yMin >= row.yMax - Slack && text.shown.yMin - row.yMax <= ColumnLines * row.height &&
               text.shown.xMax >= row.xMin && text.shown.xMin <= row.xMax;
    }

    static bool OnRow(Drawn a, Drawn b)
    {
        return a.camera == b.camera && Mathf.Abs(a.shown.center.y - b.shown.center.y) <= Slack;
    }

    static bool Across(float x, Rect span) { return x >= span.xMin - Slack && x <= span.xMax + Slack; }

    static bool AllDigits(string text)
    {
        string trimmed = text.Trim();
        foreach (char c in trimmed)
            if (!char.IsDigit(c))
                return false;
        return trimmed.Length > 0;
    }

    static bool HasDigit(string text)
    {
        foreach (char c in text)
            if (char.IsDigit(c))
                return true;
        return false;
    }

    static bool HasLetter(string text)
    {
        foreach (char c in text)
            if (char.IsLetter(c))
                return true;
        return false;
    }
}
