using System.Collections.Generic;
using VarurIzorov;

// A text standing on the border of the picture it is written on, on any of its four sides: inside
// the picture though it is, a person reads it printed across the border's line or cut where the
// border begins.
public static partial class ShownLayoutCheck
{
    // What a text is written on is the nearest sprite drawn behind it that holds it whole and shows
    // something there: a control under its caption, a panel under its heading, or a title's band of
    // its own in front of the panel. A field keeps its line to its own inset as it scrolls, and a
    // list's window cuts its rows, the frames with them. Of a list's card the caption alone is read
    // here: its other parts are read with the card.
    static void CheckBorder(string shot, Drawn text, List<Drawn> sprites)
    {
        if (InTextField(text.component.transform) || Smaller(text.shown, text.whole))
            return;
        Drawn frame = WrittenOn(text, sprites);
        if (frame == null || CutShort(frame) ||
            (IsCard(frame.component.transform) && ((SpriteControlBase)frame.component).Label != text.component))
            return;
        if (!Inside(text.shown, InsideBorder(frame)))
            Log(BorderFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                LanguageManager.PathOf(frame.component.transform));
    }

    // A sprite over the whole screen is a backdrop or a shade, which frames nothing. Of sprites on
    // one plane, the smaller is the one in front a person reads the text on: a band laid on its
    // panel at the panel's own depth.
    static Drawn WrittenOn(Drawn text, List<Drawn> sprites)
    {
        Drawn found = null;
        foreach (Drawn sprite in sprites)
        {
            if (sprite.camera != text.camera || sprite.distance < text.distance - DepthSlack ||
                sprite.component.gameObject == UIRootController.blocker || !Inside(text.shown, sprite.shown) ||
                Inside(text.camera.pixelRect, sprite.shown) || ShowsNothing(sprite))
                continue;
            if (found == null || sprite.distance < found.distance - DepthSlack ||
                (sprite.distance <= found.distance + DepthSlack && Area(sprite.shown) < Area(found.shown)))
                found = sprite;
        }
        return found;
    }

    static float Area(Rect rect) { return rect.width * rect.height; }

    // A picture clear along its middle row and column, as a touch area's: nothing is written on it.
    static bool ShowsNothing(Drawn frame)
    {
        Color[][] lines = MiddleLines(frame);
        foreach (Color[] line in lines)
            foreach (Color texel in line)
                if (texel.a > 0)
                    return false;
        return lines.Length > 0;
    }

    // A sprite drawn smaller than its own size, as a list's window cuts a row: its border is
    // where the window cuts it.
    static bool CutShort(Drawn frame)
    {
        var sprite = (SpriteRoot)frame.component;
        Rect whole =
            ScreenRect(frame.camera, sprite.transform, Vector3.zero, new Vector3(sprite.width, sprite.height, 0));
        return Smaller(frame.shown, whole);
    }

    // Where the sprite's picture shows within its border.
    static Rect InsideBorder(Drawn frame)
    {
        Vector2 border = Border(frame);
        return Rect.MinMaxRect(frame.shown.xMin + border.x, frame.shown.yMin + border.y, frame.shown.xMax - border.x,
                               frame.shown.yMax - border.y);
    }

    // Screen pixels across and down of the border of a sprite's picture: the texels from the cell's
    // edges inwards, along its middle row and column, in the edge's own colour. A picture of one
    // colour has none.
    static Vector2 Border(Drawn frame)
    {
        Color[][] lines = MiddleLines(frame);
        if (lines.Length == 0)
            return Vector2.zero;
        return new Vector2(EdgeRun(lines[0]) * frame.shown.width / lines[0].Length,
                           EdgeRun(lines[1]) * frame.shown.height / lines[1].Length);
    }

    // The texels of the middle row and the middle column of the sprite's cell, none where the
    // texture keeps no texels of its own.
    static Color[][] MiddleLines(Drawn frame)
    {
        var sprite = (SpriteRoot)frame.component;
        var texture = sprite.Geometry.Texture as Texture2D;
        if (texture == null)
            return new Color[0][];
        Rect uv = sprite.ShownUV;
        int left = Mathf.RoundToInt(Mathf.Min(uv.xMin, uv.xMax) * texture.width),
            bottom = Mathf.RoundToInt(Mathf.Min(uv.yMin, uv.yMax) * texture.height),
            across = Mathf.RoundToInt(Mathf.Abs(uv.width) * texture.width),
            down = Mathf.RoundToInt(Mathf.Abs(uv.height) * texture.height);
        if (across < 1 || down < 1)
            return new Color[0][];
        return new[] { texture.GetPixels(left, bottom + down / 2, across, 1),
                       texture.GetPixels(left + across / 2, bottom, 1, down) };
    }

    // The texels from either end of a line in its end's colour, the fewer of the two ends.
    static int EdgeRun(Color[] line)
    {
        int first = 0, last = 0;
        while (first < line.Length / 2 && line[first] == line[0])
            ++first;
        while (last < line.Length / 2 && line[line.Length - 1 - last] == line[line.Length - 1])
            ++last;
        int run = Mathf.Min(first, last);
        return run >= line.Length / 2 ? 0 : run;
    }
}
