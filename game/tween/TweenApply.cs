using VarurIzorov;

// The apply steps of the transform kinds: each eases this frame's value from the work slots by
// the progress and writes it to the transform. An object that had a rigid body when the tween woke
// is moved by the body, so its transform shows no jump within the frame.
public partial class TweenEngine
{
    Vector3 Ease(Vector3 start, Vector3 end)
    {
        return new Vector3(curveFn(start.x, end.x, progress), curveFn(start.y, end.y, progress),
                           curveFn(start.z, end.z, progress));
    }

    void EaseVectors() { vecTrack[2] = Ease(vecTrack[0], vecTrack[1]); }

    // The value before this frame's write, which only the hand-over to a rigid body needs.
    void KeepPrePosition()
    {
        if (usesPhysics)
            prePosition = hostTransform.position;
    }

    void KeepPreAngles()
    {
        if (usesPhysics)
            prePosition = hostTransform.eulerAngles;
    }

    // The transform goes back to its value before the write and the body moves to the written one;
    // a body removed mid-tween leaves the written transform where it is.
    void HandOverPosition()
    {
        if (!usesPhysics)
            return;
        postPosition = hostTransform.position;
        Rigidbody body = rigidbody;
        if (!body)
            return;
        hostTransform.position = prePosition;
        body.MovePosition(postPosition);
    }

    void HandOverRotation()
    {
        if (!usesPhysics)
            return;
        postPosition = hostTransform.eulerAngles;
        Rigidbody body = rigidbody;
        if (!body)
            return;
        hostTransform.eulerAngles = prePosition;
        body.MoveRotation(Quaternion.Euler(postPosition));
    }

    void WritePosition(Vector3 position)
    {
        if (useLocal)
            hostTransform.localPosition = position;
        else
            hostTransform.position = position;
    }

    void WriteRotation(Vector3 eulerAngles)
    {
        if (useLocal)
            hostTransform.localRotation = Quaternion.Euler(eulerAngles);
        else
            hostTransform.rotation = Quaternion.Euler(eulerAngles);
    }

    // A move in Self space follows the orientation saved at set-up while the late facing step turns
    // the object.
    void TranslateGuarded(Vector3 translation, Vector3 savedOrientation)
    {
        Transform t = hostTransform;
        if (!args.Contains("facetarget"))
        {
            t.Translate(translation, space);
            return;
        }
        Vector3 current = t.eulerAngles;
        t.eulerAngles = savedOrientation;
        t.Translate(translation, space);
        t.eulerAngles = current;
    }

    void ApplyTravelGoal()
    {
        KeepPrePosition();
        EaseVectors();
        WritePosition(vecTrack[2]);
        if (progress == 1f)
            WritePosition(vecTrack[1]);
        HandOverPosition();
    }

    void ApplyTravelOffset()
    {
        KeepPrePosition();
        EaseVectors();
        TranslateGuarded(vecTrack[2] - vecTrack[3], vecTrack[4]);
        vecTrack[3] = vecTrack[2];
        HandOverPosition();
    }

    void ApplyScale()
    {
        EaseVectors();
        hostTransform.localScale = vecTrack[2];
        if (progress == 1f)
            hostTransform.localScale = vecTrack[1];
    }

    void ApplyFace()
    {
        EaseVectors();
        WriteRotation(vecTrack[2]);
    }

    void ApplyTurnGoal()
    {
        KeepPreAngles();
        EaseVectors();
        WriteRotation(vecTrack[2]);
        if (progress == 1f)
            WriteRotation(vecTrack[1]);
        HandOverRotation();
    }

    void ApplyTurnOffset()
    {
        KeepPreAngles();
        EaseVectors();
        hostTransform.Rotate(vecTrack[2] - vecTrack[3], space);
        vecTrack[3] = vecTrack[2];
        HandOverRotation();
    }

    // A random offset within ± the amount, fading to nothing at the end of the pass.
    Vector3 JitterAmount()
    {
        Vector3 amount = vecTrack[1];
        float decay = 1f - progress;
        return new Vector3(Random.Range(-amount.x * decay, amount.x * decay),
                           Random.Range(-amount.y * decay, amount.y * decay),
                           Random.Range(-amount.z * decay, amount.z * decay));
    }

    void ApplyJitterPosition()
    {
        Transform t = hostTransform;
        KeepPrePosition();
        bool guarded = args.Contains("facetarget");
        Vector3 current = guarded ? t.eulerAngles : Vector3.zero;
        if (guarded)
            t.eulerAngles = vecTrack[3];
        t.position = vecTrack[0];
        vecTrack[2] = JitterAmount();
        t.Translate(vecTrack[2], space);
        if (guarded)
            t.eulerAngles = current;
        HandOverPosition();
    }

    void ApplyJitterScale()
    {
        Transform t = hostTransform;
        t.localScale = vecTrack[0];
        vecTrack[2] = JitterAmount();
        t.localScale = t.localScale + vecTrack[2];
    }

    void ApplyJitterRotation()
    {
        Transform t = hostTransform;
        KeepPreAngles();
        t.eulerAngles = vecTrack[0];
        vecTrack[2] = JitterAmount();
        t.Rotate(vecTrack[2], space);
        HandOverRotation();
    }

    static float ImpulseAxis(float amount, float t, float unchanged)
    {
        if (amount > 0f)
            return ImpulseCurve(amount, t);
        if (amount < 0f)
            return -ImpulseCurve(-amount, t);
        return unchanged;
    }

    void ImpulseIntoSlot()
    {
        Vector3 amount = vecTrack[1], last = vecTrack[2];
        vecTrack[2] = new Vector3(ImpulseAxis(amount.x, progress, last.x), ImpulseAxis(amount.y, progress, last.y),
                                  ImpulseAxis(amount.z, progress, last.z));
    }

    void ApplyImpulsePosition()
    {
        KeepPrePosition();
        ImpulseIntoSlot();
        TranslateGuarded(vecTrack[2] - vecTrack[3], vecTrack[4]);
        vecTrack[3] = vecTrack[2];
        HandOverPosition();
    }

    void ApplyImpulseRotation()
    {
        KeepPreAngles();
        ImpulseIntoSlot();
        hostTransform.Rotate(vecTrack[2] - vecTrack[3], space);
        vecTrack[3] = vecTrack[2];
        HandOverRotation();
    }

    void ApplyImpulseScale()
    {
        ImpulseIntoSlot();
        hostTransform.localScale = vecTrack[0] + vecTrack[2];
    }
}
