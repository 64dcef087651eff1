using System;
using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Argument tables and the launchers. A tween is described by one table of lower-case text keys
// and boxed values; a launcher cleans the caller's table, prepares what its member needs, names
// the kind and variant, and launches: the table goes into the registry and the component onto
// the host.
public partial class TweenEngine
{
    const string kIdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    const int kIdLength = 15;

    // Sets up what a member needs; false launches nothing.
    delegate bool Preparation(GameObject host, Hashtable args);

    // Alternating keys and values; a key given twice raises the table's duplicate-key error.
    public static Hashtable ArgsFromPairs(params object[] items)
    {
        var table = new Hashtable(items.Length / 2);
        if (items.Length % 2 != 0)
        {
            Debug.LogError("ArgsFromPairs needs whole pairs of keys and values, not " + items.Length + " items");
            return null;
        }
        for (int i = 0; i < items.Length - 1; i += 2)
            table.Add(items[i], items[i + 1]);
        return table;
    }

    // A copy with lower-case keys. The caller's own table has its integers and doubles turned into
    // floats as well; two keys that differ only in case raise the duplicate-key error.
    public static Hashtable CleanArgs(Hashtable table)
    {
        // The numbers' keys are gathered first: a table cannot change under its own walk.
        List<object> numbers = null;
        foreach (DictionaryEntry entry in table)
            if (entry.Value is int || entry.Value is double)
                (numbers ?? (numbers = new List<object>())).Add(entry.Key);
        if (numbers != null)
            foreach (object key in numbers)
            {
                object value = table[key];
                table[key] = value is int ? (float)(int)value : (float)(double)value;
            }
        var clean = new Hashtable(table.Count);
        foreach (DictionaryEntry entry in table)
            clean.Add(entry.Key.ToString().ToLowerInvariant(), entry.Value);
        return clean;
    }

    // The last character of the alphabet is never drawn.
    public static string MakeTweenId()
    {
        var id = new char[kIdLength];
        for (int i = 0; i < kIdLength; ++i)
            id[i] = kIdAlphabet[VarurIzorov.Random.Range(0, 60)];
        return new string(id);
    }

    public static void Launch(GameObject host, Hashtable table)
    {
        if (!host)
        {
            Debug.LogError("A tween needs a live host");
            return;
        }
        if (!table.Contains("tweenid"))
            table["tweenid"] = MakeTweenId();
        if (!table.Contains("host"))
            table["host"] = host;
        registry.Add(table);
        // By its type: a name finds only the scripts the data packs, and no data packs the engine.
        host.AddComponent(typeof(TweenEngine));
    }

    static void LaunchKind(GameObject host, Hashtable table, string kind, string variant, Preparation prepare)
    {
        if (table == null)
        {
            Debug.LogError("A " + kind + " tween needs an argument table");
            return;
        }
        if (!host)
        {
            Debug.LogError("A " + kind + " tween needs a live host");
            return;
        }
        Hashtable args = CleanArgs(table);
        if (prepare != null && !prepare(host, args))
            return;
        args["kind"] = kind;
        if (variant != null)
            args["variant"] = variant;
        Launch(host, args);
    }

    static bool AddLinearCurve(GameObject host, Hashtable args)
    {
        if (!args.Contains("curve"))
            args["curve"] = CurveKind.Linear;
        return true;
    }

    static bool ForceImpulseCurve(GameObject host, Hashtable args)
    {
        args["curve"] = CurveKind.Impulse;
        return true;
    }

    // A Transform goal is fixed at launch: the table keeps copies of its values, not the Transform.
    static Preparation TransformGoal(string key)
    {
        return (host, args) =>
        {
            var goal = args[key] as Transform;
            if (goal != null && args[key].GetType() == typeof(Transform))
            {
                args["position"] = goal.position;
                args["rotation"] = goal.eulerAngles;
                args["scale"] = goal.localScale;
            }
            return true;
        };
    }

    public static void TweenFreeValue(GameObject host, Hashtable table)
    {
        if (table == null)
        {
            Debug.LogError("TweenFreeValue needs an argument table");
            return;
        }
        Hashtable args = CleanArgs(table);
        if (!args.Contains("onstep") || !args.Contains("origin") || !args.Contains("goal"))
        {
            Debug.LogError("TweenFreeValue needs onstep, origin and goal");
            return;
        }
        string variant = FreeValueVariant(args["origin"]);
        if (variant == null)
        {
            Debug.LogError("TweenFreeValue cannot tween an origin of type " +
                           (args["origin"] == null ? "null" : args["origin"].GetType().Name));
            return;
        }
        LaunchKind(host, args, "freeValue", variant, AddLinearCurve);
    }

    static string FreeValueVariant(object origin)
    {
        Type type = origin != null ? origin.GetType() : null;
        if (type == typeof(float))
            return "scalar";
        if (type == typeof(Vector2))
            return "vector2";
        if (type == typeof(Vector3))
            return "vector3";
        if (type == typeof(Rect))
            return "rectangle";
        if (type == typeof(Color))
            return "tint";
        return null;
    }

    public static void SoundLevelsGoal(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "soundLevels", "goal", AddLinearCurve);
    }

    public static void SoundLevelsGoal(GameObject host, float volume, float pitch, float duration)
    {
        SoundLevelsGoal(host, ArgsFromPairs("volume", volume, "pitch", pitch, "duration", duration));
    }

    // The source jumps to the given levels and fades back to its own.
    public static void SoundLevelsReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "soundLevels", "goal",
                   (h, args) =>
                   {
                       AudioSource source = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : h.audio;
                       if (!source)
                       {
                           Debug.LogError(h.name + " has no audio source to fade");
                           return false;
                       }
                       float volume = source.volume, pitch = source.pitch;
                       if (args.Contains("volume"))
                           source.volume = (float)args["volume"];
                       if (args.Contains("pitch"))
                           source.pitch = (float)args["pitch"];
                       args["volume"] = volume;
                       args["pitch"] = pitch;
                       return AddLinearCurve(h, args);
                   });
    }

    public static void SoundLevelsReturn(GameObject host, float volume, float pitch, float duration)
    {
        SoundLevelsReturn(host, ArgsFromPairs("volume", volume, "pitch", pitch, "duration", duration));
    }

    public static void PlaySoundClip(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "soundClip", null, null);
    }

    public static void PlaySoundClip(GameObject host, AudioClip clip, float delay)
    {
        PlaySoundClip(host, ArgsFromPairs("clip", clip, "delay", delay));
    }

    public static void FaceGoal(GameObject host, Hashtable table) { LaunchKind(host, table, "face", "goal", null); }

    public static void FaceGoal(GameObject host, Vector3 facetarget, float duration)
    {
        FaceGoal(host, ArgsFromPairs("facetarget", facetarget, "duration", duration));
    }

    // The host snaps to face the target and turns back to its former orientation.
    public static void FaceReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "turn", "goal",
                   (h, args) =>
                   {
                       if (!args.Contains("facetarget"))
                       {
                           Debug.LogError("FaceReturn needs a facetarget");
                           return false;
                       }
                       Transform t = h.transform;
                       Vector3 saved = t.eulerAngles;
                       TurnToward(t, args["facetarget"], UpVector(args));
                       if (args["axis"] is string)
                           t.eulerAngles = KeepAxis(saved, t.eulerAngles, (string)args["axis"]);
                       args["rotation"] = saved;
                       return true;
                   });
    }

    public static void FaceReturn(GameObject host, Vector3 facetarget, float duration)
    {
        FaceReturn(host, ArgsFromPairs("facetarget", facetarget, "duration", duration));
    }

    public static void TravelGoal(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "travel", "goal", TransformGoal("position"));
    }

    public static void TravelGoal(GameObject host, Vector3 position, float duration)
    {
        TravelGoal(host, ArgsFromPairs("position", position, "duration", duration));
    }

    // The host jumps to the given start and travels back to where it was.
    public static void TravelReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "travel", "goal",
                   (h, args) =>
                   {
                       Transform t = h.transform;
                       bool local = UseLocal(args);
                       if (args.Contains("path"))
                       {
                           Vector3[] points = PathPoints(args["path"]);
                           if (points.Length == 0)
                           {
                               Debug.LogError("TravelReturn needs a path of at least one point");
                               return false;
                           }
                           if (points[points.Length - 1] != t.position)
                           {
                               Array.Resize(ref points, points.Length + 1);
                               points[points.Length - 1] = local ? t.localPosition : t.position;
                           }
                           if (local)
                               t.localPosition = points[0];
                           else
                               t.position = points[0];
                           args["path"] = points;
                           return true;
                       }
                       Vector3 former = local ? t.localPosition : t.position;
                       Vector3 start = GoalTarget(args, "position", former, target => target.position);
                       if (local)
                           t.localPosition = start;
                       else
                           t.position = start;
                       args["position"] = former;
                       return true;
                   });
    }

    public static void TravelReturn(GameObject host, Vector3 position, float duration)
    {
        TravelReturn(host, ArgsFromPairs("position", position, "duration", duration));
    }

    public static void TravelOffset(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "travel", "offset", null);
    }

    public static void TravelOffset(GameObject host, Vector3 amount, float duration)
    {
        TravelOffset(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void TravelFactor(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "travel", "factor", null);
    }

    public static void TravelFactor(GameObject host, Vector3 amount, float duration)
    {
        TravelFactor(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void ScaleGoal(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "scale", "goal", TransformGoal("scale"));
    }

    public static void ScaleGoal(GameObject host, Vector3 scale, float duration)
    {
        ScaleGoal(host, ArgsFromPairs("scale", scale, "duration", duration));
    }

    public static void ScaleReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "scale", "goal",
                   (h, args) =>
                   {
                       Transform t = h.transform;
                       Vector3 former = t.localScale;
                       t.localScale = GoalTarget(args, "scale", former, target => target.localScale);
                       args["scale"] = former;
                       return true;
                   });
    }

    public static void ScaleReturn(GameObject host, Vector3 scale, float duration)
    {
        ScaleReturn(host, ArgsFromPairs("scale", scale, "duration", duration));
    }

    public static void ScaleOffset(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "scale", "offset", null);
    }

    public static void ScaleOffset(GameObject host, Vector3 amount, float duration)
    {
        ScaleOffset(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void ScaleFactor(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "scale", "factor", null);
    }

    public static void ScaleFactor(GameObject host, Vector3 amount, float duration)
    {
        ScaleFactor(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void TurnGoal(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "turn", "goal", TransformGoal("rotation"));
    }

    public static void TurnGoal(GameObject host, Vector3 rotation, float duration)
    {
        TurnGoal(host, ArgsFromPairs("rotation", rotation, "duration", duration));
    }

    public static void TurnReturn(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "turn", "goal",
                   (h, args) =>
                   {
                       Transform t = h.transform;
                       bool local = UseLocal(args);
                       Vector3 former = local ? t.localEulerAngles : t.eulerAngles;
                       Vector3 start = GoalTarget(args, "rotation", former, target => target.eulerAngles);
                       if (local)
                           t.localEulerAngles = start;
                       else
                           t.eulerAngles = start;
                       args["rotation"] = former;
                       return true;
                   });
    }

    public static void TurnReturn(GameObject host, Vector3 rotation, float duration)
    {
        TurnReturn(host, ArgsFromPairs("rotation", rotation, "duration", duration));
    }

    public static void TurnOffset(GameObject host, Hashtable table) { LaunchKind(host, table, "turn", "offset", null); }

    public static void TurnOffset(GameObject host, Vector3 amount, float duration)
    {
        TurnOffset(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void TurnFactor(GameObject host, Hashtable table) { LaunchKind(host, table, "turn", "factor", null); }

    public static void TurnFactor(GameObject host, Vector3 amount, float duration)
    {
        TurnFactor(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void JitterPosition(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "jitter", "position", null);
    }

    public static void JitterPosition(GameObject host, Vector3 amount, float duration)
    {
        JitterPosition(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void JitterScale(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "jitter", "scale", null);
    }

    public static void JitterScale(GameObject host, Vector3 amount, float duration)
    {
        JitterScale(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void JitterRotation(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "jitter", "rotation", null);
    }

    public static void JitterRotation(GameObject host, Vector3 amount, float duration)
    {
        JitterRotation(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void ImpulsePosition(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "impulse", "position", ForceImpulseCurve);
    }

    public static void ImpulsePosition(GameObject host, Vector3 amount, float duration)
    {
        ImpulsePosition(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void ImpulseRotation(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "impulse", "rotation", ForceImpulseCurve);
    }

    public static void ImpulseRotation(GameObject host, Vector3 amount, float duration)
    {
        ImpulseRotation(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    public static void ImpulseScale(GameObject host, Hashtable table)
    {
        LaunchKind(host, table, "impulse", "scale", ForceImpulseCurve);
    }

    public static void ImpulseScale(GameObject host, Vector3 amount, float duration)
    {
        ImpulseScale(host, ArgsFromPairs("amount", amount, "duration", duration));
    }

    // A tween of no amount and no duration, so the first real one meets warm code.
    public static void Prewarm(GameObject host) { TravelFactor(host, Vector3.zero, 0f); }

    static bool UseLocal(Hashtable args)
    {
        return args.Contains("uselocal") ? (bool)args["uselocal"] : TweenDefaults.useLocal;
    }
}
