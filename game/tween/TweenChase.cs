using System.Collections;
using VarurIzorov;

// Functions a caller runs every frame to move a value one frame's worth toward a target that may
// change from frame to frame: no component, no registry, no callbacks. The object functions smooth
// by one critically damped step from rest, so with a fixed target and frame time each call closes
// the same fraction of what remains and never overshoots.
public partial class TweenEngine
{
    public static float ApproachFloat(float current, float target, float speed)
    {
        return current + (target - current) * speed * Time.deltaTime;
    }

    public static Vector2 ApproachVector2(Vector2 current, Vector2 target, float speed)
    {
        return new Vector2(ApproachFloat(current.x, target.x, speed), ApproachFloat(current.y, target.y, speed));
    }

    public static Vector3 ApproachVector3(Vector3 current, Vector3 target, float speed)
    {
        return new Vector3(ApproachFloat(current.x, target.x, speed), ApproachFloat(current.y, target.y, speed),
                           ApproachFloat(current.z, target.z, speed));
    }

    public static Rect ApproachRect(Rect current, Rect target, float speed)
    {
        return new Rect(ApproachFloat(current.x, target.x, speed), ApproachFloat(current.y, target.y, speed),
                        ApproachFloat(current.width, target.width, speed),
                        ApproachFloat(current.height, target.height, speed));
    }

    static float SmoothingTime(Hashtable args)
    {
        return args.Contains("duration") ? (float)args["duration"] * TweenDefaults.chaseTimeScale
                                         : TweenDefaults.chaseTime;
    }

    static float Damp(float current, float target, float smoothing)
    {
        float velocity = 0f;
        return Mathf.SmoothDamp(current, target, ref velocity, smoothing);
    }

    static float DampAngle(float current, float target, float smoothing)
    {
        float velocity = 0f;
        return Mathf.SmoothDampAngle(current, target, ref velocity, smoothing);
    }

    static Vector3 Damp(Vector3 current, Vector3 target, float smoothing)
    {
        return new Vector3(Damp(current.x, target.x, smoothing), Damp(current.y, target.y, smoothing),
                           Damp(current.z, target.z, smoothing));
    }

    static Vector3 DampAngles(Vector3 current, Vector3 target, float smoothing)
    {
        return new Vector3(DampAngle(current.x, target.x, smoothing), DampAngle(current.y, target.y, smoothing),
                           DampAngle(current.z, target.z, smoothing));
    }

    public static void ChaseSoundLevels(GameObject target, Hashtable table)
    {
        Hashtable args = CleanArgs(table);
        float smoothing = SmoothingTime(args);
        AudioSource source = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : target.audio;
        if (!source)
        {
            Debug.LogError(target.name + " has no audio source to change");
            return;
        }
        var current = new Vector2(source.volume, source.pitch);
        Vector2 goal = current;
        if (args.Contains("volume"))
            goal.x = (float)args["volume"];
        if (args.Contains("pitch"))
            goal.y = (float)args["pitch"];
        source.volume = DampAngle(current.x, goal.x, smoothing);
        source.pitch = DampAngle(current.y, goal.y, smoothing);
    }

    public static void ChaseSoundLevels(GameObject target, float volume, float pitch, float duration)
    {
        ChaseSoundLevels(target, ArgsFromPairs("volume", volume, "pitch", pitch, "duration", duration));
    }

    // Without rotation the target is no turn at all; there are no single-axis keys here.
    public static void ChaseTurn(GameObject target, Hashtable table)
    {
        Transform t = target.transform;
        Vector3 before = t.eulerAngles;
        Hashtable args = CleanArgs(table);
        float smoothing = SmoothingTime(args);
        bool local = UseLocal(args);
        Vector3 current = local ? t.localEulerAngles : before;
        Vector3 goal = Vector3.zero;
        if (args.Contains("rotation"))
        {
            object rotation = args["rotation"];
            if (rotation is Transform)
                goal = ((Transform)rotation).eulerAngles;
            else if (rotation is Vector3)
                goal = (Vector3)rotation;
        }
        Vector3 next = DampAngles(current, goal, smoothing);
        if (local)
            t.localEulerAngles = next;
        else
            t.eulerAngles = next;
        Rigidbody body = target.rigidbody;
        if (body)
        {
            Vector3 after = t.eulerAngles;
            t.eulerAngles = before;
            body.MoveRotation(Quaternion.Euler(after));
        }
    }

    public static void ChaseTurn(GameObject target, Vector3 rotation, float duration)
    {
        ChaseTurn(target, ArgsFromPairs("rotation", rotation, "duration", duration));
    }

    public static void ChaseScale(GameObject target, Hashtable table)
    {
        Hashtable args = CleanArgs(table);
        float smoothing = SmoothingTime(args);
        Transform t = target.transform;
        Vector3 current = t.localScale;
        t.localScale = Damp(current, GoalTarget(args, "scale", current, goal => goal.localScale), smoothing);
    }

    public static void ChaseScale(GameObject target, Vector3 scale, float duration)
    {
        ChaseScale(target, ArgsFromPairs("scale", scale, "duration", duration));
    }

    public static void ChaseTravel(GameObject target, Hashtable table)
    {
        Transform t = target.transform;
        Vector3 before = t.position;
        Hashtable args = CleanArgs(table);
        float smoothing = SmoothingTime(args);
        bool local = UseLocal(args);
        Vector3 current = local ? t.localPosition : before;
        Vector3 next = Damp(current, GoalTarget(args, "position", current, goal => goal.position), smoothing);
        if (args.Contains("facetravel") && (bool)args["facetravel"])
            args["facetarget"] = next;
        if (args.Contains("facetarget"))
            ChaseFacing(target, args);
        if (local)
            t.localPosition = next;
        else
            t.position = next;
        Rigidbody body = target.rigidbody;
        if (body)
        {
            Vector3 after = t.position;
            t.position = before;
            body.MovePosition(after);
        }
    }

    public static void ChaseTravel(GameObject target, Vector3 position, float duration)
    {
        ChaseTravel(target, ArgsFromPairs("position", position, "duration", duration));
    }

    public static void ChaseFacing(GameObject target, Hashtable table)
    {
        Hashtable args = CleanArgs(table);
        float smoothing = TweenDefaults.chaseTime;
        if (args.Contains("facetime"))
            smoothing = (float)args["facetime"] * TweenDefaults.chaseTimeScale;
        else if (args.Contains("duration"))
            smoothing = (float)((float)args["duration"] * 0.15f) * TweenDefaults.chaseTimeScale;
        Transform t = target.transform;
        Vector3 before = t.eulerAngles;
        if (!args.Contains("facetarget"))
        {
            Debug.LogError("Facing needs a facetarget");
            return;
        }
        TurnToward(t, args["facetarget"], UpVector(args));
        Vector3 facing = t.eulerAngles;
        t.eulerAngles = before;
        t.eulerAngles = DampAngles(before, facing, smoothing);
        if (args.Contains("axis"))
            t.eulerAngles = KeepAxis(before, t.eulerAngles, args["axis"] as string);
    }

    public static void ChaseFacing(GameObject target, Vector3 facetarget, float duration)
    {
        ChaseFacing(target, ArgsFromPairs("facetarget", facetarget, "duration", duration));
    }
}
