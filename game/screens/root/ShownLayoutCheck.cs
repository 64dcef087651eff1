using System.Collections.Generic;
using VarurIzorov;
using Object = VarurIzorov.Object;

// What a play script's shot shows wrong beyond a missing text: two texts over each other, a text
// cut by the screen's edge, running past the sprite it sits on or onto its border, a control's
// caption wrapped, a text partly under another panel's sprite, the timed notice over a text, a table's heading with no value, a dialog with something
// of another screen (a sprite, a text, a figure) drawn over it or its frame past the screen's edge,
// a dialog left up without its blocker, a control on the very plane of the panel behind it, a
// character's figure the UI camera draws with no screen holding it, the menu's figure across a
// panel, a small sprite cut by the screen's edge, a sprite stretching a texel or two of its texture
// where a picture belongs, a turned sprite whose picture reads the same turned, a gauge's back
// drawn with no fill, the UI root's labels over actors that are gone or dead, a battle's played
// character out of its camera's view or hidden behind a wall it is not seen through, a text in
// nearly the colour of the sprite it is written on, the wants of labels of ShownLayoutLabels.cs and
// the cards of ShownLayoutCards.cs.
// Each is logged as an error, which fails the play.
public static partial class ShownLayoutCheck
{
    const string OverlapFormat = "The shot {0} shows two texts over each other: \"{1}\" on {2} and \"{3}\" on {4}";
    const string ScreenEdgeFormat = "The shot {0} shows a text cut by the screen's edge: \"{1}\" on {2}";
    const string FrameEdgeFormat = "The shot {0} shows a text's frame cut by the screen's edge: \"{1}\" on {2}, in {3}";
    const string FrameFormat = "The shot {0} shows a text cut by its frame: \"{1}\" on {2}, past {3}";
    const string WrappedFormat = "The shot {0} shows a caption wrapped to fit its control: \"{1}\" on {2}";
    const string BorderFormat = "The shot {0} shows a text on its frame's border: \"{1}\" on {2}, in {3}";
    const string PanelOverFormat =
        "The shot {0} shows a text with another panel's sprite drawn over part of it: \"{1}\" on {2}, under {3}";
    const string ClipFormat = "The shot {0} shows a text cut by its clipping: \"{1}\" on {2}";
    const string UnderFormat = "The shot {0} shows the dialog {1} under {2}";
    const string NoBlockerFormat = "The shot {0} shows the dialog {1} up without its blocker";
    const string DialogEdgeFormat = "The shot {0} shows the dialog {1} cut by the screen's edge: {2}";
    const string BuriedFormat =
        "The shot {0} shows a text with a sprite beside it drawn over it: \"{1}\" on {2}, under {3}";
    const string NoticeFormat = "The shot {0} shows the timed notice \"{1}\" over a text: \"{2}\" on {3}";
    const string HeadingFormat = "The shot {0} shows a heading with no value: \"{1}\" on {2}";
    const string LooseFigureFormat = "The shot {0} shows the figure {1} on the UI camera, held by no screen";
    const string SpriteEdgeFormat = "The shot {0} shows a sprite cut by the screen's edge: {1}";
    const string PlaneFormat =
        "The shot {0} shows a control on the plane of the panel behind it, which may be drawn over it: {1} on {2}";
    const string GaugeBackFormat = "The shot {0} shows a gauge's back with nothing to fill it: {1}";
    const string FigureFormat = "The shot {0} shows the figure's {1} across the panel {2}";
    const string TurnFormat =
        "The shot {0} shows a sprite turned by {1} degrees whose picture reads the same turned: {2}";
    const string FlatFormat =
        "The shot {0} shows a sprite of one flat colour where its picture should be: {1}, {2} x {3} texels of {4}";
    const string FadedFormat =
        "The shot {0} shows a text in nearly the colour it is written on: \"{1}\" on {2}, over {3}";
    // Pixels two rectangles may share, or a text may stand out of its frame, before a person sees
    // it: the font's leading and the rounding of a block to the pixel.
    const float Slack = 2f;
    // Screen pixels of a control's border, less the slack a text may stand out.
    const float ControlBorder = 3f;
    // Distances nearer than this draw in no order a layout can count on.
    const float DepthSlack = 0.001f;
    // Every picture of the kit's atlases is more texels across than this: a sprite drawing fewer
    // both ways, over more screen pixels than a dot, shows coordinates meant for another texture.
    const float FewestTexels = 3f;
    const float DotPixels = 8f;
    // The contrast of luminances below which a text stands out of what it is written on no more
    // than a faded watermark: white on the kit's yellow frame still reads, at about 1.8.
    const float LeastContrast = 1.5f;
    // Steps of a colour channel alike enough to count as one colour of a background.
    const int ColourSteps = 16;

    // A text or a sprite as the shot draws it: its screen rectangle, whole and as drawn after its
    // clipping, and its camera and distance, which order it among the others.
    sealed class Drawn
    {
        public Component component;
        public string text;
        public Camera camera;
        public Rect whole, shown;
        public float distance;
    }

    public static void Check(string shot)
    {
        var texts = new List<Drawn>();
        var sprites = new List<Drawn>();
        foreach (Object found in Object.FindObjectsOfType(typeof(MonoBehaviour)))
        {
            Drawn drawn = DrawnText(found as SpriteText) ?? DrawnSprite(found as SpriteRoot);
            if (drawn != null)
                (drawn.text != null ? texts : sprites).Add(drawn);
        }
        // In the order of their places in the scene, so that each shot tells its faults the same way.
        texts.Sort((a, b) => string.CompareOrdinal(LanguageManager.PathOf(a.component.transform),
                                                   LanguageManager.PathOf(b.component.transform)));
        var allTexts = new List<Drawn>(texts);
        Transform dialog = UIRootController.ShownDialog;
        Drawn blocker = dialog == null ? null : Placed(UIRootController.blocker);
        // Dialogs shown over each other are read on the last: those below it are its backing, as
        // the screen behind the blocker is.
        List<Transform> below = UIRootController.StackedOver(dialog);
        if (below.Count > 0)
        {
            below.Insert(0, dialog);
            dialog = below[below.Count - 1];
            below.RemoveAt(below.Count - 1);
        }
        // While a dialog is shown, only its texts are read: the screen behind is the dialog's backing.
        // A text a sprite in front covers whole is not seen at all.
        texts.RemoveAll(text => dialog != null && !Under(text.component.transform, dialog));
        CheckNotice(shot, allTexts);
        foreach (Drawn text in texts)
            CheckBuried(shot, text, sprites);
        CheckTables(shot, texts, sprites);
        texts.RemoveAll(text => Covered(text, sprites));
        CheckContrast(shot, texts, allTexts, sprites);
        CheckLabels(shot, dialog, texts, sprites);
        CheckCards(shot, dialog, texts, sprites);
        for (int i = 0; i < texts.Count; ++i)
        {
            Drawn text = texts[i];
            CheckPanelOver(shot, text, sprites);
            // A list's rows are cut by the list as it scrolls, as they should be: where the list
            // stands is its own frame's matter. A field cuts its line to its width as the caret
            // scrolls it: what the field shows of it must stand on the screen.
            if (InTextField(text.component.transform))
            {
                if (!Inside(text.shown, text.camera.pixelRect))
                    Log(ScreenEdgeFormat, shot, text.text, LanguageManager.PathOf(text.component.transform));
            }
            else if (!InScrollingList(text.component.transform))
            {
                if (!Inside(text.whole, text.camera.pixelRect))
                    Log(ScreenEdgeFormat, shot, text.text, LanguageManager.PathOf(text.component.transform));
                else if (Smaller(text.shown, text.whole))
                    Log(ClipFormat, shot, text.text, LanguageManager.PathOf(text.component.transform));
            }
            Drawn frame = FrameOf(text, sprites);
            if (frame != null && !Inside(text.shown, CaptionRoom(frame, text)))
                Log(FrameFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                    LanguageManager.PathOf(frame.component.transform));
            else
            {
                if (frame != null)
                    CheckCaption(shot, text, frame);
                CheckBorder(shot, text, sprites);
            }
            if (frame != null && AtTheEdge(frame.shown, text.camera.pixelRect))
                Log(FrameEdgeFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                    LanguageManager.PathOf(frame.component.transform));
            for (int j = i + 1; j < texts.Count; ++j)
            {
                Drawn other = texts[j];
                if (other.camera == text.camera && other.text != text.text && Overlap(text.shown, other.shown) &&
                    !MeetHidden(text, other, sprites))
                    Log(OverlapFormat, shot, text.text, LanguageManager.PathOf(text.component.transform), other.text,
                        LanguageManager.PathOf(other.component.transform));
            }
        }
        List<Drawn> figures = Figures();
        // Behind a dialog's blocker the screen is the dialog's backing, whose figure is its own matter.
        if (blocker != null)
            CheckDialog(shot, dialog, below, blocker, allTexts, sprites, figures);
        else
            CheckFigure(shot, allTexts, sprites);
        CheckLooseFigures(shot, figures);
        foreach (Transform unblocked in UIRootController.DialogsWithoutBlocker())
            Log(NoBlockerFormat, shot, LanguageManager.PathOf(unblocked));
        List<SpriteRoot> backs = GaugeBacks();
        foreach (Drawn sprite in sprites)
        {
            CheckPicture(shot, sprite);
            CheckSpriteEdge(shot, sprite, backs);
            CheckPanelPlane(shot, sprite, sprites);
            CheckGaugeBack(shot, sprite, backs);
            CheckTurn(shot, sprite);
        }
        foreach (Object found in Object.FindObjectsOfType(typeof(UIRootController)))
            ((UIRootController)found).CheckShownLabels(shot);
        CameraView.CheckPlayedCharacter(shot);
    }

    // A sprite turned on its screen points somewhere (an arrow towards an actor off the screen): a
    // picture that reads the same turned, as a square does, points nowhere. Its texels are read where
    // the texture keeps them; one the graphics device alone holds is not told.
    static void CheckTurn(string shot, Drawn drawn)
    {
        var sprite = (SpriteRoot)drawn.component;
        var texture = sprite.Geometry.Texture as Texture2D;
        Transform place = sprite.transform;
        Vector3 at = drawn.camera.WorldToScreenPoint(place.position);
        Vector3 up = drawn.camera.WorldToScreenPoint(place.position + place.up) - at;
        float turn = Mathf.Atan2(-up.x, up.y) * Mathf.Rad2Deg;
        if (texture == null || Mathf.Abs(Mathf.DeltaAngle(0f, turn)) < 1f)
            return;
        float cos = Mathf.Cos(turn * Mathf.Deg2Rad), sin = Mathf.Sin(turn * Mathf.Deg2Rad);
        Rect cell = sprite.CurrentFrame.texRect;
        try
        {
            // Five by five points across the cell, each beside the one the turn brings it to.
            for (int i = 0; i < 25; ++i)
            {
                float u = 0.1f + 0.2f * (i % 5), v = 0.1f + 0.2f * (i / 5);
                float tu = 0.5f + (u - 0.5f) * cos - (v - 0.5f) * sin, tv = 0.5f + (u - 0.5f) * sin + (v - 0.5f) * cos;
                if (tu >= 0f && tu <= 1f && tv >= 0f && tv <= 1f &&
                    !Alike(Texel(texture, cell, u, v), Texel(texture, cell, tu, tv)))
                    return;
            }
        }
        catch (ZiruzException)
        {
            return;
        }
        Log(TurnFormat, shot, Mathf.RoundToInt(turn), LanguageManager.PathOf(place));
    }

    static Color Texel(Texture2D texture, Rect cell, float u, float v)
    {
        return texture.GetPixel(Mathf.FloorToInt((cell.x + u * cell.width) * texture.width),
                                Mathf.FloorToInt((cell.y + v * cell.height) * texture.height));
    }

    static bool Alike(Color a, Color b)
    {
        return Mathf.Abs(a.r - b.r) < 0.1f && Mathf.Abs(a.g - b.g) < 0.1f && Mathf.Abs(a.b - b.b) < 0.1f &&
               Mathf.Abs(a.a - b.a) < 0.1f;
    }

    // The remainder bars of the meters about: what a gauge draws where it is not filled.
    static List<SpriteRoot> GaugeBacks()
    {
        var backs = new List<SpriteRoot>();
        foreach (Object found in Object.FindObjectsOfType(typeof(UIMeterBar)))
        {
            var meter = (UIMeterBar)found;
            if (meter.RemainderBar != null && meter.RemainderBar.Geometry != null)
                backs.Add(meter.RemainderBar);
        }
        return backs;
    }

    // A sprite of no meter drawing a meter's remainder picture is a gauge that nothing fills: a
    // person sees an empty box.
    static void CheckGaugeBack(string shot, Drawn drawn, List<SpriteRoot> backs)
    {
        var sprite = (SpriteRoot)drawn.component;
        if (sprite is UIMeterBar || backs.Contains(sprite) || sprite.Geometry.Texture == null)
            return;
        foreach (SpriteRoot back in backs)
            if (back.Geometry.Texture == sprite.Geometry.Texture &&
                back.CurrentFrame.texRect == sprite.CurrentFrame.texRect)
            {
                Log(GaugeBackFormat, shot, LanguageManager.PathOf(sprite.transform));
                return;
            }
    }

    // A control's caption the kit wrapped to the control's width: a person reads it broken.
    static void CheckCaption(string shot, Drawn text, Drawn frame)
    {
        var control = frame.component as SpriteControlBase;
        if (control != null && control.Label == text.component && !InTextField(text.component.transform) &&
            control.Label.CountLines() > Lines(text.text).Length)
            Log(WrappedFormat, shot, text.text, LanguageManager.PathOf(text.component.transform));
    }

    // A sprite of another panel than the text's own frame drawn in front of a part of it, as a
    // panel laid over the end of a label: the text reads cut where the panel begins. A control
    // without a caption may be a clear touch area, and the timed notice is told on its own.
    static void CheckPanelOver(string shot, Drawn text, List<Drawn> sprites)
    {
        Drawn frame = FrameOf(text, sprites);
        TimedNotice notice = TimedNotice.Instance;
        foreach (Drawn sprite in sprites)
        {
            Transform over = sprite.component.transform;
            var control = sprite.component as SpriteControlBase;
            if (sprite.camera != text.camera || sprite.distance >= text.distance - DepthSlack ||
                sprite.component.gameObject == UIRootController.blocker ||
                (control != null && string.IsNullOrEmpty(control.Text)) || Under(text.component.transform, over) ||
                (frame != null && Under(over, frame.component.transform)) ||
                (notice != null && Under(over, notice.transform)) || !Overlap(text.shown, sprite.shown))
                continue;
            Log(PanelOverFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                LanguageManager.PathOf(over));
            return;
        }
    }

    // A control standing at the very depth of a plain panel holding it whole draws before or after
    // the panel as the renderers happen to be ordered: a tap or a scroll elsewhere can put the panel
    // over the control's frame, leaving its caption on nothing.
    static void CheckPanelPlane(string shot, Drawn control, List<Drawn> sprites)
    {
        if (!(control.component is SpriteControlBase))
            return;
        Transform own = control.component.transform;
        foreach (Drawn panel in sprites)
        {
            Transform back = panel.component.transform;
            if (panel.component is SpriteControlBase || panel.camera != control.camera ||
                Mathf.Abs(panel.distance - control.distance) > DepthSlack || !Inside(control.shown, panel.shown) ||
                Under(own, back) || Under(back, own))
                continue;
            Log(PlaneFormat, shot, LanguageManager.PathOf(own), LanguageManager.PathOf(back));
            return;
        }
    }

    // A small plain sprite (an arrow, a badge) standing partly past the screen's edge is cut there;
    // a panel or a backdrop may reach past it, a list's rows are its window's matter, and a box
    // holding a text is told with its text. A gauge's remainder is a part of its meter, a control.
    static void CheckSpriteEdge(string shot, Drawn sprite, List<SpriteRoot> backs)
    {
        Rect screen = sprite.camera.pixelRect;
        if (sprite.component is SpriteControlBase || backs.Contains((SpriteRoot)sprite.component) ||
            sprite.shown.width > screen.width / 4 || sprite.shown.height > screen.height / 4 ||
            Inside(sprite.shown, screen) || !Overlap(sprite.shown, screen) ||
            InScrollingList(sprite.component.transform))
            return;
        Log(SpriteEdgeFormat, shot, LanguageManager.PathOf(sprite.component.transform));
    }

    // The timed notice comes and goes over whatever screen shows: a text under its box, seen
    // through it as it fades or beside it where the box ends, reads as one with the notice.
    // It is drawn while it is active itself, whatever the root it hangs under.
    static void CheckNotice(string shot, List<Drawn> texts)
    {
        TimedNotice notice = TimedNotice.Instance;
        if (notice == null || notice.box == null || !notice.gameObject.active || notice.box.Tint.a <= 0)
            return;
        Rect box = notice.BoxRect;
        foreach (Drawn text in texts)
            if (text.camera == notice.Camera && !Under(text.component.transform, notice.transform) &&
                Overlap(text.shown, box))
                Log(NoticeFormat, shot, notice.box.Text, text.text, LanguageManager.PathOf(text.component.transform));
    }

    // A table is a column of names beside the nearest column of values, both of several lines and
    // their first lines on one row: each name has its value, and a text standing on the table's
    // rows past its values reads as one more column's heading whose values are missing.
    static void CheckTables(string shot, List<Drawn> texts, List<Drawn> sprites)
    {
        foreach (Drawn names in texts)
        {
            string[] named = Lines(names.text);
            if (named.Length < 2)
                continue;
            Drawn values = null;
            foreach (Drawn other in texts)
                if (other != names && other.camera == names.camera && Lines(other.text).Length >= 2 &&
                    Mathf.Abs(other.shown.yMax - names.shown.yMax) <= Slack &&
                    other.shown.xMin >= names.shown.xMax - Slack &&
                    FrameOf(other, sprites) == FrameOf(names, sprites) &&
                    (values == null || other.shown.xMin < values.shown.xMin))
                    values = other;
            if (values == null)
                continue;
            string[] valued = Lines(values.text);
            for (int line = 0; line < named.Length; ++line)
                if (named[line].Trim().Length > 0 && (line >= valued.Length || valued[line].Trim().Length == 0))
                    Log(HeadingFormat, shot, named[line], LanguageManager.PathOf(names.component.transform));
            foreach (Drawn beside in texts)
                if (beside != names && beside != values && beside.camera == names.camera &&
                    beside.shown.xMin >= values.shown.xMax - Slack && beside.shown.center.y <= names.shown.yMax &&
                    beside.shown.center.y >= names.shown.yMin && FrameOf(beside, sprites) == FrameOf(names, sprites))
                    Log(HeadingFormat, shot, beside.text, LanguageManager.PathOf(beside.component.transform));
        }
    }

    static string[] Lines(string text) { return text.Split('\n'); }

    // A text written on a sprite shows against the colour most of its box is drawn in there, read
    // from the frame as the cameras draw it without the texts: a caption in nearly that colour is
    // not read.
    static void CheckContrast(string shot, List<Drawn> texts, List<Drawn> allTexts, List<Drawn> sprites)
    {
        List<Drawn> written = texts.FindAll(text => FrameOf(text, sprites) != null);
        if (written.Count == 0)
            return;
        Texture2D drawn = DrawnFrame(allTexts);
        try
        {
            foreach (Drawn text in written)
            {
                var label = (SpriteText)text.component;
                Color back, ink = label.Color;
                if (!Background(drawn, text.shown, out back))
                    continue;
                if (Contrast(Color.Lerp(back, ink, ink.a), back) < LeastContrast)
                    Log(FadedFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                        LanguageManager.PathOf(FrameOf(text, sprites).component.transform));
            }
        }
        finally
        {
            Object.DestroyImmediate(drawn);
        }
    }

    // The frame the screen's cameras draw, each over the ones before it, read back without those
    // texts: a glyph's strokes are all of one colour where a frame's blurred border is of many.
    static Texture2D DrawnFrame(List<Drawn> hidden)
    {
        var shown = new List<Renderer>();
        foreach (Drawn text in hidden)
        {
            Renderer part = text.component.renderer;
            if (part != null && part.enabled)
            {
                part.enabled = false;
                shown.Add(part);
            }
        }
        var screen = new Rect(0, 0, Camera.GetScreenWidth(), Camera.GetScreenHeight());
        var target = new RenderTexture((int)screen.width, (int)screen.height, 16);
        // A camera drawing into a texture of its own shows on the screen through that texture.
        var cameras = new List<Camera>(Camera.allCameras).FindAll(camera => camera.targetTexture == null);
        cameras.Sort((a, b) => a.depth.CompareTo(b.depth));
        foreach (Camera camera in cameras)
        {
            camera.targetTexture = target;
            camera.Render();
            camera.targetTexture = null;
        }
        foreach (Renderer part in shown)
            part.enabled = true;
        var read = new Texture2D(target.width, target.height, TextureFormat.RGB24, false);
        RenderTexture.active = target;
        read.ReadPixels(screen, 0, 0, false);
        RenderTexture.active = null;
        Object.DestroyImmediate(target);
        return read;
    }

    // The colour most pixels of the box share.
    static bool Background(Texture2D drawn, Rect box, out Color back)
    {
        back = Color.black;
        int x = Mathf.Max(0, Mathf.CeilToInt(box.xMin)), y = Mathf.Max(0, Mathf.CeilToInt(box.yMin));
        int width = Mathf.Min(drawn.width, Mathf.FloorToInt(box.xMax)) - x,
            height = Mathf.Min(drawn.height, Mathf.FloorToInt(box.yMax)) - y;
        if (width <= 0 || height <= 0)
            return false;
        Color[] pixels = drawn.GetPixels(x, y, width, height);
        var counts = new Dictionary<int, int>();
        var sums = new Dictionary<int, Color>();
        int most = -1;
        foreach (Color pixel in pixels)
        {
            int bin = Step(pixel.r) * ColourSteps * ColourSteps + Step(pixel.g) * ColourSteps + Step(pixel.b);
            int count;
            counts.TryGetValue(bin, out count);
            counts[bin] = count + 1;
            Color sum;
            sums.TryGetValue(bin, out sum);
            sums[bin] = sum + pixel;
            if (most < 0 || counts[bin] > counts[most])
                most = bin;
        }
        back = sums[most] / counts[most];
        return true;
    }

    static int Step(float channel) { return Mathf.Clamp((int)(channel * ColourSteps), 0, ColourSteps - 1); }

    // The ratio of the lighter colour's luminance to the darker's, each lit a little as a screen is.
    static float Contrast(Color a, Color b)
    {
        float la = Luminance(a), lb = Luminance(b);
        return (Mathf.Max(la, lb) + 0.05f) / (Mathf.Min(la, lb) + 0.05f);
    }

    static float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

    static float Linear(float channel)
    {
        return channel <= 0.04045f ? channel / 12.92f : Mathf.Pow((channel + 0.055f) / 1.055f, 2.4f);
    }

    static void CheckPicture(string shot, Drawn drawn)
    {
        var sprite = (SpriteRoot)drawn.component;
        Texture texture = sprite.Geometry.Texture;
        if (texture == null || drawn.shown.width < DotPixels || drawn.shown.height < DotPixels)
            return;
        float across = Mathf.Abs(sprite.ShownUV.width) * texture.width,
              down = Mathf.Abs(sprite.ShownUV.height) * texture.height;
        if (across < FewestTexels && down < FewestTexels)
            Log(FlatFormat, shot, LanguageManager.PathOf(sprite.transform), Mathf.CeilToInt(across),
                Mathf.CeilToInt(down), texture.name);
    }

    // The menu's character stands on its stand between the screens' panels, drawn by the world's
    // camera behind them, or wholly on a panel of a screen that holds it: one reaching across a
    // panel's edge shows its blade over the panel, or its parts round a panel drawn over it. Off its
    // stand and drawn by the world's camera, it is in a battle's world, under the HUD.
    static void CheckFigure(string shot, List<Drawn> texts, List<Drawn> sprites)
    {
        Transform figure = FlowLinks.Characters == null ? null : FlowLinks.Characters.LocalCharacter;
        // The title's backdrop covers the whole menu scene loading behind it, the figure with it.
        if (figure == null || Object.FindObjectOfType(typeof(TitleScreen)) != null)
            return;
        bool onStand = GameFlowController.CharacterOnStand();
        var panels = new List<Drawn>();
        foreach (Drawn text in texts)
        {
            Drawn frame = FrameOf(text, sprites);
            if (frame != null && !panels.Contains(frame))
                panels.Add(frame);
        }
        foreach (Component found in figure.GetComponentsInChildren(typeof(Renderer)))
        {
            var part = (Renderer)found;
            Camera camera = part.enabled && part.gameObject.active ? DrawingCamera(part.gameObject) : null;
            Drawn drawn = camera == null || (!onStand && !camera.orthographic) ? null : Figure(part, camera);
            // Wholly before the camera and on its screen.
            if (drawn == null || drawn.distance <= 0f || !Overlap(drawn.shown, camera.pixelRect))
                continue;
            foreach (Drawn panel in panels)
                if (Overlap(drawn.shown, panel.shown) && (panel.camera != camera || !Inside(drawn.shown, panel.shown)))
                {
                    Log(FigureFormat, shot, part.name, LanguageManager.PathOf(panel.component.transform));
                    return;
                }
        }
    }

    // The last drawn of the cameras that draw the object's layer.
    static Camera DrawingCamera(GameObject shown)
    {
        Camera found = null;
        foreach (Camera camera in Camera.allCameras)
            if (camera.enabled && camera.gameObject.active && (camera.cullingMask & (1 << shown.layer)) != 0 &&
                (found == null || camera.depth > found.depth))
                found = camera;
        return found;
    }

    // What a UI camera draws that is neither a kit sprite nor a text: a character's boxes shown
    // on a screen, which reach deeper than the flat sprites around them.
    static List<Drawn> Figures()
    {
        var figures = new List<Drawn>();
        foreach (Object found in Object.FindObjectsOfType(typeof(Renderer)))
        {
            var part = found as Renderer;
            if (part == null || !part.enabled || !part.gameObject.active ||
                part.GetComponent(typeof(SpriteRoot)) != null || part.GetComponent(typeof(SpriteText)) != null)
                continue;
            Camera camera = CameraOf(part.gameObject, null);
            if (camera != null)
                figures.Add(Figure(part, camera));
        }
        return figures;
    }

    // The UI camera draws a character only as a screen holds it: one standing free, let go by a screen
    // that left it on the UI camera's layers, is drawn over whatever panel shows next.
    static void CheckLooseFigures(string shot, List<Drawn> figures)
    {
        var told = new List<Transform>();
        foreach (Drawn figure in figures)
        {
            Transform root = figure.component.transform.root;
            if (told.Contains(root) || root.GetComponent(typeof(ActorController)) == null)
                continue;
            told.Add(root);
            Log(LooseFigureFormat, shot, LanguageManager.PathOf(root));
        }
    }

    // A part of a figure as the camera draws it, its distance that of its nearest corner.
    static Drawn Figure(Renderer part, Camera camera)
    {
        // A mesh's own box, turned with it: the world's axes would swell a plate facing a turned
        // camera (the battle's UI camera looks the battle camera's way) toward the viewer.
        var filter = part.GetComponent(typeof(MeshFilter)) as MeshFilter;
        Mesh mesh = filter == null ? null : filter.sharedMesh;
        Bounds box = mesh != null ? mesh.bounds : part.bounds;
        Transform place = mesh != null ? part.transform : null;
        Rect rect = new Rect();
        float nearest = float.MaxValue;
        for (int corner = 0; corner < 8; ++corner)
        {
            var at = new Vector3((corner & 1) == 0 ? box.min.x : box.max.x, (corner & 2) == 0 ? box.min.y : box.max.y,
                                 (corner & 4) == 0 ? box.min.z : box.max.z);
            Vector3 point = camera.WorldToScreenPoint(place != null ? place.TransformPoint(at) : at);
            var spot = new Rect(point.x, point.y, 0, 0);
            rect = corner == 0 ? spot : Union(rect, spot);
            nearest = Mathf.Min(nearest, point.z);
        }
        return new Drawn { component = part, camera = camera, whole = rect, shown = rect, distance = nearest };
    }

    // Whatever is not the dialog's own yet is drawn in front of its blocker, over the dialog.
    static void CheckDialog(string shot, Transform dialog, List<Transform> below, Drawn blocker, List<Drawn> texts,
                            List<Drawn> sprites, List<Drawn> figures)
    {
        Rect area = new Rect();
        bool any = false;
        foreach (List<Drawn> drawn in new[] { sprites, texts })
            foreach (Drawn part in drawn)
                if (part.component.gameObject != UIRootController.blocker && Under(part.component.transform, dialog))
                {
                    area = any ? Union(area, part.shown) : part.shown;
                    any = true;
                }
        if (!any)
            return;
        // A dialog is read whole: its frame past the screen's edge hides its border or its button.
        foreach (Drawn part in sprites)
            if (part.component.gameObject != UIRootController.blocker && Under(part.component.transform, dialog) &&
                !Inside(part.shown, part.camera.pixelRect))
                Log(DialogEdgeFormat, shot, LanguageManager.PathOf(dialog),
                    LanguageManager.PathOf(part.component.transform));
        foreach (List<Drawn> drawn in new[] { sprites, texts, figures })
            foreach (Drawn part in drawn)
                if (!Under(part.component.transform, dialog) && !Behind(part, blocker) &&
                    !below.Exists(lower => Under(part.component.transform, lower)) && Overlap(part.shown, area))
                    Log(UnderFormat, shot, LanguageManager.PathOf(dialog),
                        LanguageManager.PathOf(part.component.transform));
    }

    // Where the blocker stands among what is drawn: what its camera draws behind it, it shades.
    static Drawn Placed(GameObject blocker)
    {
        Camera camera = CameraOf(blocker, null);
        if (camera == null)
            return null;
        return new Drawn { component = blocker.transform, camera = camera,
                           distance = camera.WorldToScreenPoint(blocker.transform.position).z };
    }

    static Drawn DrawnText(SpriteText text)
    {
        if (text == null || !text.enabled || text.IsHidden || !LanguageManager.Shown(text.transform) ||
            text.Color.a <= 0 || text.PlainText == null || text.PlainText.Trim().Length == 0)
            return null;
        Camera camera = CameraOf(text.gameObject, text.RenderCamera);
        // Clipped away whole, a text's corners cross over: nothing of it is drawn.
        if (camera == null || text.TopLeft.x > text.BottomRight.x || text.TopLeft.y < text.BottomRight.y)
            return null;
        return new Drawn {
            component = text,
            text = text.PlainText,
            camera = camera,
            whole = ScreenRect(camera, text.transform, text.UnclippedTopLeft, text.UnclippedBottomRight),
            shown = ScreenRect(camera, text.transform, text.TopLeft, text.BottomRight),
            distance = camera.WorldToScreenPoint(text.transform.position).z,
        };
    }

    static Drawn DrawnSprite(SpriteRoot sprite)
    {
        if (sprite == null || !sprite.enabled || sprite.Hidden || !LanguageManager.Shown(sprite.transform) ||
            sprite.Tint.a <= 0 || sprite.Geometry == null || (sprite.renderer != null && !sprite.renderer.enabled))
            return null;
        Camera camera = CameraOf(sprite.gameObject, sprite.ViewCamera);
        if (camera == null)
            return null;
        Rect rect = ScreenRect(camera, sprite.transform, sprite.TopLeftVertex, sprite.BottomRightVertex);
        if (rect.width <= 0 || rect.height <= 0)
            return null;
        return new Drawn {
            component = sprite,
            camera = camera,
            whole = rect,
            shown = rect,
            distance = camera.WorldToScreenPoint(sprite.transform.position).z,
        };
    }

    // The UI camera that draws the object: the one given when it draws the object's layer, else the
    // first UI camera (where a kit text without a camera of its own measures itself), else the last
    // drawn of those that do; none for an object only the world's cameras draw, whose labels float
    // with their actors and may meet.
    static Camera CameraOf(GameObject shown, Camera given)
    {
        int layer = 1 << shown.layer;
        if (Draws(given, layer))
            return given;
        if (Draws(KitUIManagerLink.FirstUICamera, layer))
            return KitUIManagerLink.FirstUICamera;
        Camera found = null;
        foreach (Camera camera in Camera.allCameras)
            if (Draws(camera, layer) && (found == null || camera.depth > found.depth))
                found = camera;
        return found;
    }

    static bool Draws(Camera camera, int layer)
    {
        return camera != null && camera.enabled && camera.gameObject.active && camera.orthographic &&
               (camera.cullingMask & layer) != 0;
    }

    // The first sprite above a text or a sprite that holds its own point: what it is written on.
    static Drawn FrameOf(Drawn shown, List<Drawn> sprites)
    {
        Vector3 point = shown.camera.WorldToScreenPoint(shown.component.transform.position);
        for (Transform t = shown.component.transform.parent; t != null; t = t.parent)
        {
            Drawn sprite = Find(sprites, t);
            if (sprite != null && sprite.camera == shown.camera && sprite.shown.Contains(new Vector2(point.x, point.y)))
                return sprite;
        }
        return null;
    }

    // Under a sprite nearer its camera than itself that holds all of it: the shared blocker, clear
    // and only there to take the taps, covers nothing.
    static bool Covered(Drawn text, List<Drawn> sprites)
    {
        foreach (Drawn sprite in sprites)
            if (sprite.camera == text.camera && sprite.distance < text.distance &&
                sprite.component.gameObject != UIRootController.blocker && Inside(text.shown, sprite.shown))
                return true;
        return false;
    }

    // Two texts meet where a person sees neither under the other: a sprite drawn in front of the
    // farther, as a window's frame over the screen it opened on, hides it there.
    static bool MeetHidden(Drawn a, Drawn b, List<Drawn> sprites)
    {
        Drawn farther = a.distance >= b.distance ? a : b;
        Rect meet = Rect.MinMaxRect(Mathf.Max(a.shown.xMin, b.shown.xMin), Mathf.Max(a.shown.yMin, b.shown.yMin),
                                    Mathf.Min(a.shown.xMax, b.shown.xMax), Mathf.Min(a.shown.yMax, b.shown.yMax));
        foreach (Drawn sprite in sprites)
            if (sprite.camera == farther.camera && sprite.distance < farther.distance - DepthSlack &&
                sprite.component.gameObject != UIRootController.blocker && Inside(meet, sprite.shown))
                return true;
        return false;
    }

    // A sprite of the text's own frame drawn over all of it, or as near as it so that either may be
    // drawn last, or a plain sprite or a captioned control beside it over a part of it: a person
    // sees the text through a shaded middle, or cut. A control without a caption may be a clear
    // touch area.
    static void CheckBuried(string shot, Drawn text, List<Drawn> sprites)
    {
        Drawn frame = FrameOf(text, sprites);
        if (frame == null)
            return;
        foreach (Drawn sprite in sprites)
        {
            if (sprite == frame || sprite.camera != text.camera || sprite.distance > text.distance + DepthSlack ||
                !Under(sprite.component.transform, frame.component.transform) ||
                Under(text.component.transform, sprite.component.transform))
                continue;
            var control = sprite.component as SpriteControlBase;
            bool draws = control == null || !string.IsNullOrEmpty(control.Text);
            if (Inside(text.shown, sprite.shown) || (draws && Overlap(text.shown, sprite.shown)))
            {
                Log(BuriedFormat, shot, text.text, LanguageManager.PathOf(text.component.transform),
                    LanguageManager.PathOf(sprite.component.transform));
                return;
            }
        }
    }

    static Drawn Find(List<Drawn> drawn, Transform owner)
    {
        foreach (Drawn part in drawn)
            if (part.component.transform == owner)
                return part;
        return null;
    }

    // Behind the shown dialog's blocker, where the blocker shades it.
    static bool Behind(Drawn part, Drawn blocker)
    {
        if (blocker == null)
            return false;
        if (part.camera != blocker.camera)
            return part.camera.depth < blocker.camera.depth;
        return part.distance >= blocker.distance;
    }

    static bool InScrollingList(Transform shown)
    {
        for (Transform t = shown; t != null; t = t.parent)
            if (t.GetComponent(typeof(UIScrollingList)) != null)
                return true;
        return false;
    }

    static bool InTextField(Transform shown)
    {
        return shown.parent != null && shown.parent.GetComponent(typeof(UITextField)) != null;
    }

    public static Rect ScreenRect(Camera camera, Transform owner, Vector3 topLeft, Vector3 bottomRight)
    {
        Vector3 a = camera.WorldToScreenPoint(owner.TransformPoint(topLeft));
        Vector3 b = camera.WorldToScreenPoint(owner.TransformPoint(bottomRight));
        return Rect.MinMaxRect(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y));
    }

    static bool Inside(Rect inner, Rect outer)
    {
        return inner.xMin >= outer.xMin - Slack && inner.xMax <= outer.xMax + Slack &&
               inner.yMin >= outer.yMin - Slack && inner.yMax <= outer.yMax + Slack;
    }

    // Where a text may stand on its frame: a control's caption wrapped to more lines than the
    // control holds inside the control's border, which it crosses.
    static Rect CaptionRoom(Drawn frame, Drawn text)
    {
        var control = frame.component as SpriteControlBase;
        if (control == null || control.Label != text.component || control.Label.CountLines() < 2)
            return frame.shown;
        Rect room = frame.shown;
        return Rect.MinMaxRect(room.xMin + ControlBorder, room.yMin + ControlBorder, room.xMax - ControlBorder,
                               room.yMax - ControlBorder);
    }

    // A small box (a currency's, a badge's) out to an edge of the screen, or past it: the edge takes
    // its border, which a person reads as cut. A panel or a dialog may stand at the edge.
    static bool AtTheEdge(Rect frame, Rect screen)
    {
        if (frame.width > screen.width / 4 || frame.height > screen.height / 4)
            return false;
        bool across = frame.xMin <= screen.xMin + Slack && frame.xMax >= screen.xMax - Slack;
        bool down = frame.yMin <= screen.yMin + Slack && frame.yMax >= screen.yMax - Slack;
        return (!across && (frame.xMin < screen.xMin + Slack || frame.xMax > screen.xMax - Slack)) ||
               (!down && (frame.yMin < screen.yMin + Slack || frame.yMax > screen.yMax - Slack));
    }

    static bool Smaller(Rect shown, Rect whole)
    {
        return shown.width < whole.width - Slack || shown.height < whole.height - Slack;
    }

    public static bool Overlap(Rect a, Rect b)
    {
        return Mathf.Min(a.xMax, b.xMax) - Mathf.Max(a.xMin, b.xMin) > Slack &&
               Mathf.Min(a.yMax, b.yMax) - Mathf.Max(a.yMin, b.yMin) > Slack;
    }

    static Rect Union(Rect a, Rect b)
    {
        return Rect.MinMaxRect(Mathf.Min(a.xMin, b.xMin), Mathf.Min(a.yMin, b.yMin), Mathf.Max(a.xMax, b.xMax),
                               Mathf.Max(a.yMax, b.yMax));
    }

    static bool Under(Transform shown, Transform root)
    {
        for (Transform t = shown; t != null; t = t.parent)
            if (t == root)
                return true;
        return false;
    }

    static void Log(string format, params object[] values) { GameLog.LogError(string.Format(format, values)); }
}
