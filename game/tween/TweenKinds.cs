using System.Collections;
using VarurIzorov;

// The kinds of tween: at its first pass a tween's (kind, variant) pair picks a set-up step, which
// takes the start from the object and the end from the arguments into the work slots, and the
// apply step that eases between them every frame.
//
// Vector slots: 0 start, 1 end (for jitter and impulse the amount per axis), 2 this frame's value,
// 3 the value applied on the previous frame (or the orientation saved for a jitter's facing guard),
// 4 the orientation saved at set-up.
public partial class TweenEngine
{
    const int kVectorSlots = 5;

    void PrepareKind()
    {
        if (kind == null)
            return;
        switch (kind)
        {
        case "freeValue":
            switch (variant)
            {
            case "scalar": Prepare(SetUpScalar, ApplyScalar); break;
            case "vector2": Prepare(SetUpVector2, ApplyVector2); break;
            case "vector3": Prepare(SetUpVector3, ApplyVector3); break;
            case "tint": Prepare(SetUpTintValue, ApplyTintValue); break;
            case "rectangle": Prepare(SetUpRectangle, ApplyRectangle); break;
            }
            break;
        case "tint":
            if (variant == "goal")
                Prepare(SetUpTint, ApplyTint);
            break;
        case "soundLevels":
            if (variant == "goal")
                Prepare(SetUpSoundLevels, ApplySoundLevels);
            break;
        case "soundClip": Prepare(SetUpSoundClip, ApplySoundClip); break;
        case "travel":
            switch (variant)
            {
            case "goal":
                if (args.Contains("path"))
                    Prepare(SetUpTravelPath, ApplyTravelPath);
                else
                    Prepare(SetUpTravelGoal, ApplyTravelGoal);
                break;
            case "offset":
            case "factor": Prepare(SetUpTravelOffset, ApplyTravelOffset); break;
            }
            break;
        case "scale":
            switch (variant)
            {
            case "goal": Prepare(SetUpScaleGoal, ApplyScale); break;
            case "factor": Prepare(SetUpScaleFactor, ApplyScale); break;
            case "offset": Prepare(SetUpScaleOffset, ApplyScale); break;
            }
            break;
        case "turn":
            switch (variant)
            {
            case "goal": Prepare(SetUpTurnGoal, ApplyTurnGoal); break;
            case "offset": Prepare(SetUpTurnOffset, ApplyTurnOffset); break;
            case "factor": Prepare(SetUpTurnFactor, ApplyTurnOffset); break;
            }
            break;
        case "face":
            if (variant == "goal")
                Prepare(SetUpFace, ApplyFace);
            break;
        case "jitter":
            switch (variant)
            {
            case "position": Prepare(SetUpJitterPosition, ApplyJitterPosition); break;
            case "scale": Prepare(SetUpJitterScale, ApplyJitterScale); break;
            case "rotation": Prepare(SetUpJitterRotation, ApplyJitterRotation); break;
            }
            break;
        case "impulse":
            switch (variant)
            {
            case "position": Prepare(SetUpImpulsePosition, ApplyImpulsePosition); break;
            case "rotation": Prepare(SetUpImpulseRotation, ApplyImpulseRotation); break;
            case "scale": Prepare(SetUpImpulseScale, ApplyImpulseScale); break;
            }
            break;
        }
    }

    void Prepare(ApplyStep setUp, ApplyStep apply)
    {
        setUp();
        applyFn = apply;
    }

    // The end of a goal variant: a Transform's value, a vector, or per axis x, y, z; a value of any
    // other type leaves the end at the start.
    static Vector3 GoalTarget(Hashtable table, string key, Vector3 start, System.Func<Transform, Vector3> valueOf)
    {
        if (table.Contains(key))
        {
            object goal = table[key];
            if (goal != null && goal.GetType() == typeof(Transform))
                return valueOf((Transform)goal);
            if (goal != null && goal.GetType() == typeof(Vector3))
                return (Vector3)goal;
            return start;
        }
        return ReadAxes(table, start, (baseline, value) => value);
    }

    // The end or amount from amount, combined with the baseline per axis; without amount, each of
    // x, y, z that is present combines with its own axis.
    Vector3 ReadAmount(Vector3 baseline, System.Func<float, float, float> combine)
    {
        if (args.Contains("amount"))
        {
            var amount = (Vector3)args["amount"];
            return new Vector3(combine(baseline.x, amount.x), combine(baseline.y, amount.y),
                               combine(baseline.z, amount.z));
        }
        return ReadAxes(args, baseline, combine);
    }

    static Vector3 ReadAxes(Hashtable table, Vector3 baseline, System.Func<float, float, float> combine)
    {
        if (table.Contains("x"))
            baseline.x = combine(baseline.x, (float)table["x"]);
        if (table.Contains("y"))
            baseline.y = combine(baseline.y, (float)table["y"]);
        if (table.Contains("z"))
            baseline.z = combine(baseline.z, (float)table["z"]);
        return baseline;
    }

    // A speed gives the duration from the distance; one that is not positive would never arrive.
    void DurationFromSpeed(float distance)
    {
        if (!args.Contains("speed"))
            return;
        var speed = (float)args["speed"];
        if (speed > 0f)
            duration = Mathf.Abs(distance) / speed;
        else
            Debug.LogWarning("Tween " + tweenId + ": speed " + speed + " is not positive; keeping the duration");
    }

    void FaceTravelGoal()
    {
        if (args.Contains("facetravel") && (bool)args["facetravel"])
            args["facetarget"] = vecTrack[1];
    }

    // Each axis of the end is moved by a whole turn at most, so the turn goes the short way.
    void ShortestTurn()
    {
        Vector3 start = vecTrack[0], end = vecTrack[1];
        vecTrack[1] = new Vector3(WrapAngleLerp(start.x, end.x, 1f), WrapAngleLerp(start.y, end.y, 1f),
                                  WrapAngleLerp(start.z, end.z, 1f));
    }

    void StartVectors(Vector3 start, Vector3 end)
    {
        vecTrack = new Vector3[kVectorSlots];
        vecTrack[0] = start;
        vecTrack[1] = end;
        vecTrack[2] = start;
        vecTrack[3] = start;
    }

    void SetUpTravelGoal()
    {
        Transform t = hostTransform;
        Vector3 start = useLocal ? t.localPosition : t.position;
        StartVectors(start, GoalTarget(args, "position", start, target => target.position));
        FaceTravelGoal();
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    // The amount is a world vector for the end, also when the moves themselves go in Self space.
    void SetUpTravelOffset()
    {
        Transform t = hostTransform;
        Vector3 start = t.position;
        StartVectors(start, ReadAmount(start, (baseline, amount) => baseline + amount));
        vecTrack[4] = t.eulerAngles;
        FaceTravelGoal();
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void SetUpScaleGoal()
    {
        Vector3 start = hostTransform.localScale;
        StartVectors(start, GoalTarget(args, "scale", start, target => target.localScale));
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void SetUpScaleFactor()
    {
        Vector3 start = hostTransform.localScale;
        StartVectors(start, ReadAmount(start, (baseline, amount) => baseline * amount));
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void SetUpScaleOffset()
    {
        Vector3 start = hostTransform.localScale;
        StartVectors(start, ReadAmount(start, (baseline, amount) => baseline + amount));
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void SetUpTurnGoal()
    {
        Transform t = hostTransform;
        Vector3 start = useLocal ? t.localEulerAngles : t.eulerAngles;
        StartVectors(start, GoalTarget(args, "rotation", start, target => target.eulerAngles));
        ShortestTurn();
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void SetUpTurnOffset()
    {
        Vector3 start = hostTransform.eulerAngles;
        StartVectors(start, ReadAmount(start, (baseline, amount) => baseline + amount));
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    // The amount counts whole turns.
    void SetUpTurnFactor()
    {
        Vector3 start = hostTransform.eulerAngles;
        StartVectors(start, ReadAmount(start, (baseline, amount) => baseline + 360f * amount));
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    // The end is the orientation that faces the target; the object does not turn during the set-up.
    void SetUpFace()
    {
        Transform t = hostTransform;
        Vector3 start = t.eulerAngles;
        if (args.Contains("facetarget"))
            TurnToward(t, args["facetarget"], UpVector(args));
        else
        {
            Debug.LogError("Tween " + tweenId + ": the face kind needs a facetarget");
            Finish();
        }
        StartVectors(start, t.eulerAngles);
        t.eulerAngles = start;
        if (args["axis"] is string)
            vecTrack[1] = KeepAxis(vecTrack[0], vecTrack[1], (string)args["axis"]);
        ShortestTurn();
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    static Vector3 UpVector(Hashtable table)
    {
        return table.Contains("upvector") ? (Vector3)table["upvector"] : TweenDefaults.upVector;
    }

    // A Transform or a point; any other value turns nothing.
    static void TurnToward(Transform t, object target, Vector3 up)
    {
        if (target == null)
            return;
        if (target.GetType() == typeof(Transform))
            t.LookAt((Transform)target, up);
        else if (target.GetType() == typeof(Vector3))
            t.LookAt((Vector3)target, up);
    }

    // The turned angles restricted to one axis, the others taken from the angles before the turn;
    // any other text keeps every axis.
    static Vector3 KeepAxis(Vector3 before, Vector3 turned, string axis)
    {
        switch (axis)
        {
        case "x": return new Vector3(turned.x, before.y, before.z);
        case "y": return new Vector3(before.x, turned.y, before.z);
        case "z": return new Vector3(before.x, before.y, turned.z);
        default: return turned;
        }
    }

    Vector3 ReadDisturbance() { return ReadAmount(Vector3.zero, (baseline, amount) => amount); }

    void SetUpJitterPosition()
    {
        Transform t = hostTransform;
        StartVectors(t.position, ReadDisturbance());
        vecTrack[3] = t.eulerAngles;
    }

    void SetUpJitterScale() { StartVectors(hostTransform.localScale, ReadDisturbance()); }

    void SetUpJitterRotation() { StartVectors(hostTransform.eulerAngles, ReadDisturbance()); }

    void SetUpImpulsePosition()
    {
        Transform t = hostTransform;
        StartVectors(t.position, ReadDisturbance());
        vecTrack[2] = Vector3.zero;
        vecTrack[3] = Vector3.zero;
        vecTrack[4] = t.eulerAngles;
    }

    void SetUpImpulseRotation()
    {
        StartVectors(hostTransform.eulerAngles, ReadDisturbance());
        vecTrack[2] = Vector3.zero;
        vecTrack[3] = Vector3.zero;
    }

    void SetUpImpulseScale()
    {
        StartVectors(hostTransform.localScale, ReadDisturbance());
        vecTrack[2] = Vector3.zero;
    }
}
