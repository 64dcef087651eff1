using VarurIzorov;

// The motions that return to where they started: a damped spring (punch) of the local position,
// scale or rotation, a decaying random jitter (crash) of the position, a decaying sine shake and an
// undamped sine oscillation of the position or rotation. Starting one ends any other of the same
// kind on the subject first; ending one puts the subject back at its start.
public abstract class KitReturningMotion : KitAnimation
{
    protected GameObject subject;
    protected Transform subjectTransform;
    protected Vector3 start;
    protected Vector3 magnitude;
    protected Vector3 oscillations;
    protected Vector3 applied;

    protected KitReturningMotion(ANIM_TYPE kind) { type = kind; }

    protected enum Channel
    {
        Position,
        Scale,
        Rotation,
    }

    protected abstract Channel Drives { get; }

    // The offset from the start at t in 0..1, per axis.
    protected abstract Vector3 Offset(float t);

    protected virtual bool UsesOscillations
    {
        get {
            return false;
        }
    }

    public override object GetSubject() { return subject; }

    Vector3 Read()
    {
        switch (Drives)
        {
        case Channel.Position: return subjectTransform.localPosition;
        case Channel.Scale: return subjectTransform.localScale;
        default: return subjectTransform.localEulerAngles;
        }
    }

    void Write(Vector3 value)
    {
        switch (Drives)
        {
        case Channel.Position: subjectTransform.localPosition = value; break;
        case Channel.Scale: subjectTransform.localScale = value; break;
        default: subjectTransform.localRotation = Quaternion.Euler(value); break;
        }
    }

    void Notify()
    {
        string notice = Drives == Channel.Position ? KitTranslation.PositionNotice
                        : Drives == Channel.Scale  ? KitScaleAnimation.ScaleNotice
                                                   : KitRotateEuler.RotationNotice;
        subjectTransform.BroadcastMessage(notice, SendMessageOptions.DontRequireReceiver);
    }

    // A negative setting asks for a random size between 1 and its absolute value, drawn once.
    static float Sized(float value) { return value < 0 ? Random.Range(1f, -value) : value; }

    static Vector3 Sized(Vector3 value) { return new Vector3(Sized(value.x), Sized(value.y), Sized(value.z)); }

    public void Start(GameObject target, Vector3 from, Vector3 size, Vector3 counts, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        subject = target;
        subjectTransform = target.transform;
        start = from;
        if (Drives == Channel.Rotation)
            subjectTransform.localEulerAngles = start;
        else
            Write(start);
        magnitude = Sized(size);
        oscillations = UsesOscillations ? Sized(counts) : counts;
        mode = ANIM_MODE.By;
        duration = time;
        delay = wait;
        onCompleted = completed;
        onStarted = started;
        ResetTiming();
        KitAnimationPump.Instance.StopAnimations(subject, type, true);
        KitAnimationPump.Instance.Add(this);
    }

    public void Start(GameObject target, Vector3 size, Vector3 counts, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (target == null)
            return;
        subjectTransform = target.transform;
        Start(target, Read(), size, counts, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Start(target, settings.vec, SettingsOscillations(settings), settings.duration, settings.delay, null,
              settings.OwnerEndHandler());
        return true;
    }

    protected virtual Vector3 SettingsOscillations(KitAnimationSettings settings) { return Vector3.zero; }

    protected override void OnBegin()
    {
        if (subjectTransform != null)
            start = Read();
    }

    protected override void DoAnim()
    {
        if (subjectTransform == null)
        {
            Stop();
            return;
        }
        float t = interval > 0 ? timeElapsed / interval : 1;
        applied = start + Offset(t);
        Write(applied);
        Notify();
    }

    public override void End()
    {
        if (subjectTransform != null)
        {
            Write(start);
            Notify();
        }
        base.End();
    }

    protected static float Sine(float t, float count) { return Mathf.Sin(2 * Mathf.PI * t * count); }

    protected Vector3 Punched(float t)
    {
        return new Vector3(Punch(magnitude.x, t), Punch(magnitude.y, t), Punch(magnitude.z, t));
    }

    protected Vector3 Shaken(float t)
    {
        float decay = 1 - t;
        return new Vector3(Sine(t, oscillations.x) * magnitude.x * decay, Sine(t, oscillations.y) * magnitude.y * decay,
                           Sine(t, oscillations.z) * magnitude.z * decay);
    }

    protected Vector3 Swung(float t) { return Sine(t, oscillations.x) * magnitude; }

    protected static T Take<T>(ANIM_TYPE kind)
        where T : KitReturningMotion { return (T)KitAnimationPump.Instance.GetAnimation(kind); }
}

public class KitPunchPosition : KitReturningMotion
{
    public KitPunchPosition() : base(ANIM_TYPE.PunchPosition) {}
    protected override Channel Drives
    {
        get {
            return Channel.Position;
        }
    }
    protected override Vector3 Offset(float t) { return Punched(t); }

    public static KitPunchPosition Launch(GameObject subject, Vector3 magnitude, float duration, float delay,
                                          CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitPunchPosition>(ANIM_TYPE.PunchPosition);
        anim.Start(subject, magnitude, Vector3.zero, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitPunchScale : KitReturningMotion
{
    public KitPunchScale() : base(ANIM_TYPE.PunchScale) {}
    protected override Channel Drives
    {
        get {
            return Channel.Scale;
        }
    }
    protected override Vector3 Offset(float t) { return Punched(t); }

    public static KitPunchScale Launch(GameObject subject, Vector3 magnitude, float duration, float delay,
                                       CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitPunchScale>(ANIM_TYPE.PunchScale);
        anim.Start(subject, magnitude, Vector3.zero, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitPunchRotation : KitReturningMotion
{
    public KitPunchRotation() : base(ANIM_TYPE.PunchRotation) {}
    protected override Channel Drives
    {
        get {
            return Channel.Rotation;
        }
    }
    protected override Vector3 Offset(float t) { return Punched(t); }

    public static KitPunchRotation Launch(GameObject subject, Vector3 magnitude, float duration, float delay,
                                          CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitPunchRotation>(ANIM_TYPE.PunchRotation);
        anim.Start(subject, magnitude, Vector3.zero, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitCrashPosition : KitReturningMotion
{
    public KitCrashPosition() : base(ANIM_TYPE.CrashPosition) {}
    protected override Channel Drives
    {
        get {
            return Channel.Position;
        }
    }

    protected override Vector3 Offset(float t)
    {
        Vector3 m = magnitude - t * magnitude;
        return new Vector3(Random.Range(-m.x, m.x), Random.Range(-m.y, m.y), Random.Range(-m.z, m.z));
    }

    public static KitCrashPosition Launch(GameObject subject, Vector3 magnitude, float duration, float delay,
                                          CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitCrashPosition>(ANIM_TYPE.CrashPosition);
        anim.Start(subject, magnitude, Vector3.zero, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitShakePosition : KitReturningMotion
{
    public KitShakePosition() : base(ANIM_TYPE.ShakePosition) {}
    protected override Channel Drives
    {
        get {
            return Channel.Position;
        }
    }
    protected override bool UsesOscillations
    {
        get {
            return true;
        }
    }
    protected override Vector3 Offset(float t) { return Shaken(t); }
    protected override Vector3 SettingsOscillations(KitAnimationSettings settings) { return settings.vec2; }

    public static KitShakePosition Launch(GameObject subject, Vector3 magnitude, Vector3 oscillations, float duration,
                                          float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitShakePosition>(ANIM_TYPE.ShakePosition);
        anim.Start(subject, magnitude, oscillations, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitShakeRotation : KitReturningMotion
{
    public KitShakeRotation() : base(ANIM_TYPE.ShakeRotation) {}
    protected override Channel Drives
    {
        get {
            return Channel.Rotation;
        }
    }
    protected override bool UsesOscillations
    {
        get {
            return true;
        }
    }
    protected override Vector3 Offset(float t) { return Shaken(t); }
    protected override Vector3 SettingsOscillations(KitAnimationSettings settings) { return settings.vec2; }

    public static KitShakeRotation Launch(GameObject subject, Vector3 magnitude, Vector3 oscillations, float duration,
                                          float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = Take<KitShakeRotation>(ANIM_TYPE.ShakeRotation);
        anim.Start(subject, magnitude, oscillations, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// One oscillation count for all axes (kept in the x of the counts), no decay.
public class KitSmoothShakePosition : KitReturningMotion
{
    public KitSmoothShakePosition() : base(ANIM_TYPE.SmoothShakePosition) {}
    protected override Channel Drives
    {
        get {
            return Channel.Position;
        }
    }
    protected override bool UsesOscillations
    {
        get {
            return true;
        }
    }
    protected override Vector3 Offset(float t) { return Swung(t); }
    protected override Vector3 SettingsOscillations(KitAnimationSettings settings)
    {
        return new Vector3(settings.floatVal, 0, 0);
    }

    public static KitSmoothShakePosition Launch(GameObject subject, Vector3 magnitude, float oscillations,
                                                float duration, float delay, CompletionDelegate onStarted,
                                                CompletionDelegate onCompleted)
    {
        var anim = Take<KitSmoothShakePosition>(ANIM_TYPE.SmoothShakePosition);
        anim.Start(subject, magnitude, new Vector3(oscillations, 0, 0), duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitSmoothShakeRotation : KitReturningMotion
{
    public KitSmoothShakeRotation() : base(ANIM_TYPE.SmoothShakeRotation) {}
    protected override Channel Drives
    {
        get {
            return Channel.Rotation;
        }
    }
    protected override bool UsesOscillations
    {
        get {
            return true;
        }
    }
    protected override Vector3 Offset(float t) { return Swung(t); }
    protected override Vector3 SettingsOscillations(KitAnimationSettings settings)
    {
        return new Vector3(settings.floatVal, 0, 0);
    }

    public static KitSmoothShakeRotation Launch(GameObject subject, Vector3 magnitude, float oscillations,
                                                float duration, float delay, CompletionDelegate onStarted,
                                                CompletionDelegate onCompleted)
    {
        var anim = Take<KitSmoothShakeRotation>(ANIM_TYPE.SmoothShakeRotation);
        anim.Start(subject, magnitude, new Vector3(oscillations, 0, 0), duration, delay, onStarted, onCompleted);
        return anim;
    }
}
