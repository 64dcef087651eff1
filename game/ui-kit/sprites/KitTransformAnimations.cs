using VarurIzorov;

// The transform kinds: a vector of the subject's transform eased from a start by a change over the
// interval; every write after the first is broadcast to the subject and its children.
public abstract class KitVectorAnimation : KitAnimation
{
    protected GameObject subject;
    protected Transform subjectTransform;
    protected Vector3 start;
    protected Vector3 delta;
    protected Vector3 end;
    protected Vector3 current;

    protected KitVectorAnimation(ANIM_TYPE kind)
    {
        type = kind;
    }

    protected abstract Vector3 Read();
    protected abstract void Write(Vector3 value);
    protected abstract string Notice { get; }

    // Mode By's change: an offset, or for the scale kind a factor.
    protected virtual Vector3 ChangeBy(Vector3 from, Vector3 value)
    {
        return value;
    }

    public override object GetSubject()
    {
        return subject;
    }

    public void Start(GameObject target, ANIM_MODE animMode, Vector3 from, Vector3 value, Interpolator easing, float time,
                      float wait, CompletionDelegate started, CompletionDelegate completed)
    {
        subject = target;
        subjectTransform = target.transform;
        start = from;
        mode = animMode;
        delta = animMode == ANIM_MODE.By ? ChangeBy(from, value) : value - from;
        end = start + delta;
        interpolator = easing;
        duration = time;
        delay = wait;
        onCompleted = completed;
        onStarted = started;
        ResetTiming();
        if (animMode == ANIM_MODE.FromTo && wait == 0)
            Write(start);
        KitAnimationPump.Instance.Add(this);
    }

    // A starter without a subject starts nothing.
    public void Start(GameObject target, ANIM_MODE animMode, Vector3 value, Interpolator easing, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (target == null)
            return;
        subjectTransform = target.transform;
        Start(target, animMode, Read(), value, easing, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Interpolator easing = GetInterpolator((EASING_TYPE)settings.easing);
        if (settings.mode == ANIM_MODE.FromTo)
            Start(target, settings.mode, settings.vec, settings.vec2, easing, settings.duration, settings.delay, null,
                  settings.OwnerEndHandler());
        else
            Start(target, settings.mode, settings.vec, easing, settings.duration, settings.delay, null, settings.OwnerEndHandler());
        return true;
    }

    protected override void OnBegin()
    {
        if (mode == ANIM_MODE.FromTo || subjectTransform == null)
            return;
        // Mode To keeps its target and takes its change from the start read now; mode By keeps its change.
        Vector3 target = end;
        start = Read();
        delta = mode == ANIM_MODE.To ? target - start : delta;
        end = start + delta;
    }

    protected override void OnRepeat()
    {
        if (mode != ANIM_MODE.By || restartOnRepeat)
            return;
        start = end;
        end = start + delta;
    }

    public override void End()
    {
        if (subjectTransform != null)
        {
            Write(end);
            subjectTransform.BroadcastMessage(Notice, SendMessageOptions.DontRequireReceiver);
        }
        base.End();
    }

    protected override void DoAnim()
    {
        if (subjectTransform == null)
        {
            Stop();
            return;
        }
        current.x = interpolator(timeElapsed, start.x, delta.x, interval);
        current.y = interpolator(timeElapsed, start.y, delta.y, interval);
        current.z = interpolator(timeElapsed, start.z, delta.z, interval);
        Write(current);
        subjectTransform.BroadcastMessage(Notice, SendMessageOptions.DontRequireReceiver);
    }

    public void Restart()
    {
        if (subject == null)
            return;
        direction = 1;
        timeElapsed = 0;
        wait = delay;
        if (mode == ANIM_MODE.By)
        {
            start = Read();
            end = start + delta;
        }
        KitAnimationPump.Instance.Add(this);
    }
}

public class KitTranslation : KitVectorAnimation
{
    public const string PositionNotice = "OnKitPositionChanged";

    public KitTranslation() : base(ANIM_TYPE.Translate)
    {
    }

    protected override Vector3 Read() { return subjectTransform.localPosition; }
    protected override void Write(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string Notice { get { return PositionNotice; } }

    public static KitTranslation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                        Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        var anim = (KitTranslation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Translate);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitTranslation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                        float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        var anim = (KitTranslation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Translate);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitScaleAnimation : KitVectorAnimation
{
    public const string ScaleNotice = "OnKitScaleChanged";

    public KitScaleAnimation() : base(ANIM_TYPE.Scale)
    {
    }

    protected override Vector3 Read() { return subjectTransform.localScale; }
    protected override void Write(Vector3 value) { subjectTransform.localScale = value; }
    protected override string Notice { get { return ScaleNotice; } }

    protected override Vector3 ChangeBy(Vector3 from, Vector3 value)
    {
        return Vector3.Scale(from, value) - from;
    }

    public static KitScaleAnimation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                           Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                           CompletionDelegate onCompleted)
    {
        var anim = (KitScaleAnimation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Scale);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitScaleAnimation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                           float duration, float delay, CompletionDelegate onStarted,
                                           CompletionDelegate onCompleted)
    {
        var anim = (KitScaleAnimation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Scale);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// Tweens the screen offset of the subject's positioner (x, y in pixels, z the depth) and repositions
// the subject after each write. A subject without a positioner is refused with an error.
public class KitTranslateScreen : KitVectorAnimation
{
    ScreenPositioner anchor;

    public KitTranslateScreen() : base(ANIM_TYPE.TranslateScreen)
    {
    }

    protected override Vector3 Read() { return anchor != null ? anchor.screenOffset : Vector3.zero; }

    protected override void Write(Vector3 value)
    {
        if (anchor == null)
            return;
        anchor.screenOffset = value;
        anchor.PositionNow();
    }

    protected override string Notice { get { return KitTranslation.PositionNotice; } }

    bool Bind(GameObject target)
    {
        if (target == null)
            return false;
        anchor = (ScreenPositioner)target.GetComponent(typeof(ScreenPositioner));
        if (anchor == null)
            Debug.LogError("A screen-position animation needs a ScreenPositioner on its subject: " + target.name);
        return anchor != null;
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        return Bind(target) && base.Start(target, settings);
    }

    public static KitTranslateScreen Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                            Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                            CompletionDelegate onCompleted)
    {
        var anim = (KitTranslateScreen)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.TranslateScreen);
        if (anim.Bind(subject))
            anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitTranslateScreen Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                            float duration, float delay, CompletionDelegate onStarted,
                                            CompletionDelegate onCompleted)
    {
        var anim = (KitTranslateScreen)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.TranslateScreen);
        if (anim.Bind(subject))
            anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitRotateEuler : KitVectorAnimation
{
    public const string RotationNotice = "OnKitRotationChanged";

    public KitRotateEuler() : base(ANIM_TYPE.RotateEuler)
    {
    }

    protected override Vector3 Read() { return subjectTransform.localEulerAngles; }
    protected override void Write(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override string Notice { get { return RotationNotice; } }

    public static KitRotateEuler Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                        Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        var anim = (KitRotateEuler)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.RotateEuler);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitRotateEuler Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                        float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        var anim = (KitRotateEuler)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.RotateEuler);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// Turns the subject's local rotation by spherical interpolation from a start to an end rotation,
// both given as Euler angles in degrees. Mode By ends at the rotation of (start angles + value), taken
// again from the subject's angles when the delay ends; mode To keeps its target rotation.
public class KitRotation : KitAnimation
{
    GameObject subject;
    Transform subjectTransform;
    Quaternion current;
    Vector3 byAngles;
    Quaternion start;
    Quaternion end;

    public KitRotation()
    {
        type = ANIM_TYPE.Rotate;
    }

    public override object GetSubject()
    {
        return subject;
    }

    public void Start(GameObject target, ANIM_MODE animMode, Vector3 fromAngles, Vector3 value, Interpolator easing, float time,
                      float wait, CompletionDelegate started, CompletionDelegate completed)
    {
        subject = target;
        subjectTransform = target.transform;
        mode = animMode;
        byAngles = value;
        start = Quaternion.Euler(fromAngles);
        end = animMode == ANIM_MODE.By ? Quaternion.Euler(fromAngles + value) : Quaternion.Euler(value);
        interpolator = easing;
        duration = time;
        delay = wait;
        onCompleted = completed;
        onStarted = started;
        ResetTiming();
        if (animMode == ANIM_MODE.FromTo && wait == 0)
            subjectTransform.localRotation = start;
        KitAnimationPump.Instance.Add(this);
    }

    public void Start(GameObject target, ANIM_MODE animMode, Vector3 value, Interpolator easing, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (target == null)
            return;
        Start(target, animMode, target.transform.localEulerAngles, value, easing, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Interpolator easing = GetInterpolator((EASING_TYPE)settings.easing);
        if (settings.mode == ANIM_MODE.FromTo)
            Start(target, settings.mode, settings.vec, settings.vec2, easing, settings.duration, settings.delay, null,
                  settings.OwnerEndHandler());
        else
            Start(target, settings.mode, settings.vec, easing, settings.duration, settings.delay, null, settings.OwnerEndHandler());
        return true;
    }

    protected override void OnBegin()
    {
        if (mode == ANIM_MODE.FromTo || subjectTransform == null)
            return;
        start = subjectTransform.localRotation;
        if (mode == ANIM_MODE.By)
            end = Quaternion.Euler(subjectTransform.localEulerAngles + byAngles);
    }

    protected override void OnRepeat()
    {
        if (mode != ANIM_MODE.By || restartOnRepeat)
            return;
        start = end;
        end = Quaternion.Euler(end.eulerAngles + byAngles);
    }

    public override void End()
    {
        if (subjectTransform != null)
        {
            subjectTransform.localRotation = end;
            subjectTransform.BroadcastMessage(KitRotateEuler.RotationNotice, SendMessageOptions.DontRequireReceiver);
        }
        base.End();
    }

    protected override void DoAnim()
    {
        if (subjectTransform == null)
        {
            Stop();
            return;
        }
        current = Quaternion.Slerp(start, end, interpolator(timeElapsed, 0, 1, interval));
        subjectTransform.localRotation = current;
        subjectTransform.BroadcastMessage(KitRotateEuler.RotationNotice, SendMessageOptions.DontRequireReceiver);
    }

    public void Restart()
    {
        if (subject == null)
            return;
        direction = 1;
        timeElapsed = 0;
        wait = delay;
        if (mode == ANIM_MODE.By)
        {
            start = subjectTransform.localRotation;
            end = Quaternion.Euler(subjectTransform.localEulerAngles + byAngles);
        }
        KitAnimationPump.Instance.Add(this);
    }

    public static KitRotation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value, Interpolator easing,
                                     float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitRotation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Rotate);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitRotation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing, float duration,
                                     float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitRotation)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.Rotate);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}
