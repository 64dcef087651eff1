using System.Collections;
using VarurIzorov;

// The tint kind: the colours of what the object carries fade from their own to the arguments'.
// colorTrack holds one row per coloured target: column 0 the start, 1 the end, 2 this frame's.
public partial class TweenEngine
{
    static readonly Color NoColor = new Color(0f, 0f, 0f, 0f);
    static readonly System.Type[] TintHolderTypes = { typeof(GUITexture), typeof(GUIText), typeof(Renderer),
                                                      typeof(Light) };

    // What a tint colours, the first the object has: a screen picture, a screen text (its material's
    // main colour), a renderer (a row per material, the colour slot's property), a light; null for none. The
    // choice is made anew by every read and write.
    static Component FindTintHolder(GameObject host)
    {
        foreach (System.Type type in TintHolderTypes)
        {
            Component holder = host.GetComponent(type);
            if (holder != null)
                return holder;
        }
        return null;
    }

    static int TintRows(Component holder)
    {
        var renderer = holder as Renderer;
        return renderer != null ? renderer.materials.Length : 1;
    }

    // A screen text without a material, or a renderer's empty slot, reads as no colour.
    static Color ReadTint(Component holder, int row, string property)
    {
        var picture = holder as GUITexture;
        if (picture != null)
            return picture.color;
        var text = holder as GUIText;
        if (text != null)
        {
            Material material = text.material;
            return material != null ? material.color : NoColor;
        }
        var renderer = holder as Renderer;
        if (renderer != null)
        {
            Material[] materials = renderer.materials;
            return row < materials.Length && materials[row] != null ? materials[row].GetColor(property) : NoColor;
        }
        var light = holder as Light;
        return light != null ? light.color : NoColor;
    }

    // The renderer's material list is fetched for each row: it may have shrunk meanwhile.
    static void WriteTintRow(Component holder, int row, string property, Color colour)
    {
        var picture = holder as GUITexture;
        if (picture != null)
        {
            picture.color = colour;
            return;
        }
        var text = holder as GUIText;
        if (text != null)
        {
            Material material = text.material;
            if (material != null)
                material.color = colour;
            return;
        }
        var renderer = holder as Renderer;
        if (renderer != null)
        {
            Material[] materials = renderer.materials;
            if (row < materials.Length && materials[row] != null)
                materials[row].SetColor(property, colour);
            return;
        }
        var light = holder as Light;
        if (light != null)
            light.color = colour;
    }

    static readonly string MainColor = ((ColorSlot)0).ToString();

    // A whole tint, else the channels given in place of the own colour's.
    static Color ChannelsOf(Hashtable args, Color own)
    {
        if (args.Contains("tint"))
            return (Color)args["tint"];
        if (args.Contains("red"))
            own.r = (float)args["red"];
        if (args.Contains("green"))
            own.g = (float)args["green"];
        if (args.Contains("blue"))
            own.b = (float)args["blue"];
        if (args.Contains("alpha"))
            own.a = (float)args["alpha"];
        return own;
    }

    // The key that sets the alpha over the channels: amount, else opacity; null for neither.
    static string AlphaKey(Hashtable args)
    {
        return args.Contains("amount") ? "amount" : args.Contains("opacity") ? "opacity" : null;
    }

    static Color TintGoalOf(Hashtable args, Color own)
    {
        Color end = ChannelsOf(args, own);
        string alpha = AlphaKey(args);
        if (alpha != null)
            end.a = (float)args[alpha];
        return end;
    }

    // The launchers' and the chase functions' colour: the main colour of the first row.
    static Color OwnColor(Component holder) { return ReadTint(holder, 0, MainColor); }

    // An object with nothing coloured runs the tween without visible effect.
    void SetUpTint()
    {
        Component holder = FindTintHolder(gameObject);
        int rows = TintRows(holder);
        colorTrack = new Color[rows, 3];
        string property = colorSlot.ToString();
        for (int row = 0; row < rows; ++row)
        {
            Color own = ReadTint(holder, row, property);
            colorTrack[row, 0] = own;
            colorTrack[row, 1] = TintGoalOf(args, own);
        }
    }

    // The holder is chosen anew every frame; rows its material list no longer has are skipped.
    void ApplyTint()
    {
        int rows = colorTrack.GetLength(0);
        for (int row = 0; row < rows; ++row)
        {
            Color start = colorTrack[row, 0], end = colorTrack[row, 1];
            colorTrack[row, 2] = new Color(curveFn(start.r, end.r, progress), curveFn(start.g, end.g, progress),
                                           curveFn(start.b, end.b, progress), curveFn(start.a, end.a, progress));
        }
        WriteTint(2);
        if (progress == 1f)
            WriteTint(1);
    }

    void WriteTint(int column)
    {
        Component holder = FindTintHolder(gameObject);
        if (holder == null)
            return;
        string property = colorSlot.ToString();
        int rows = System.Math.Min(colorTrack.GetLength(0), TintRows(holder));
        for (int row = 0; row < rows; ++row)
            WriteTintRow(holder, row, property, colorTrack[row, column]);
    }

    // The host's tween and, with withchildren, a silent copy on every child and so on down.
    static Preparation TintPreparation(System.Action<GameObject, Hashtable> launcher, bool returning)
    {
        return (host, args) =>
        {
            if (args.Contains("withchildren") && (bool)args["withchildren"])
                foreach (Transform child in host.transform)
                {
                    var copy = (Hashtable)args.Clone();
                    copy["childcopy"] = true;
                    launcher(child.gameObject, copy);
                }
            AddLinearCurve(host, args);
            if (returning)
                PrepareTintReturn(host, args);
            return true;
        };
    }

    // The object jumps to the given colour and fades back to its own.
    static void PrepareTintReturn(GameObject host, Hashtable args)
    {
        Component holder = FindTintHolder(host);
        Color own = OwnColor(holder);
        Color start = TintGoalOf(args, own);
        string alpha = AlphaKey(args);
        if (alpha != null)
            args.Remove(alpha);
        if (holder != null)
            WriteTintRow(holder, 0, MainColor, start);
        args["tint"] = own;
    }

    public static void TintGoal(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "tint", "goal", TintPreparation(TintGoal, false));
    }

    public static void TintGoal(GameObject host, Color tint, float duration)
    {
        TintGoal(host, ArgsFromPairs("tint", tint, "duration", duration));
    }

    public static void TintReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "tint", "goal", TintPreparation(TintReturn, true));
    }

    public static void TintReturn(GameObject host, Color tint, float duration)
    {
        TintReturn(host, ArgsFromPairs("tint", tint, "duration", duration));
    }

    public static void OpacityGoal(GameObject host, Hashtable table) { TintGoal(host, table); }

    public static void OpacityGoal(GameObject host, float opacity, float duration)
    {
        TintGoal(host, ArgsFromPairs("opacity", opacity, "duration", duration));
    }

    public static void OpacityReturn(GameObject host, Hashtable table) { TintReturn(host, table); }

    public static void OpacityReturn(GameObject host, float opacity, float duration)
    {
        TintReturn(host, ArgsFromPairs("opacity", opacity, "duration", duration));
    }

    // One damped step of the main colour toward the tint or channels given, children first unless
    // withchildren is false.
    public static void ChaseTint(GameObject target, Hashtable table)
    {
        Hashtable args = CleanArgs(table);
        if (!args.Contains("withchildren") || (bool)args["withchildren"])
            foreach (Transform child in target.transform)
                ChaseTint(child.gameObject, args);
        float smoothing = SmoothingTime(args);
        Component holder = FindTintHolder(target);
        if (holder == null)
            return;
        Color own = OwnColor(holder);
        Color goal = ChannelsOf(args, own);
        WriteTintRow(holder, 0, MainColor,
                     new Color(Damp(own.r, goal.r, smoothing), Damp(own.g, goal.g, smoothing),
                               Damp(own.b, goal.b, smoothing), Damp(own.a, goal.a, smoothing)));
    }

    public static void ChaseTint(GameObject target, Color tint, float duration)
    {
        ChaseTint(target, ArgsFromPairs("tint", tint, "duration", duration));
    }

    // The opacity is read before the keys are cleaned, so it is spelt in lower case.
    public static void ChaseOpacity(GameObject target, Hashtable table)
    {
        if (!table.Contains("opacity"))
        {
            Debug.LogError("ChaseOpacity needs an opacity");
            return;
        }
        table["alpha"] = table["opacity"];
        ChaseTint(target, table);
    }

    public static void ChaseOpacity(GameObject target, float opacity, float duration)
    {
        ChaseOpacity(target, ArgsFromPairs("opacity", opacity, "duration", duration));
    }
}
