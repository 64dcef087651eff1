using VarurIzorov;

// The transform kinds: a vector of the subject's transform eased from a start by a change over the
// interval; every write after the first is broadcast to the subject and its children.
public abstract class KitVectorAnimation : KitValueTween<GameObject, Vector3>
{
    protected Transform subjectTransform;

    protected KitVectorAnimation(ANIM_TYPE kind) : base(kind) {}

    protected abstract string Notice { get; }

    protected override bool Alive
    {
        get {
            return subjectTransform != null;
        }
    }

    protected override void Bind(GameObject target)
    {
        subject = target;
        subjectTransform = target.transform;
    }

    protected override GameObject FindSubject(GameObject target) { return target; }

    protected override Vector3 First(KitAnimationSettings settings) { return settings.vec; }
    protected override Vector3 Second(KitAnimationSettings settings) { return settings.vec2; }
    protected override Vector3 Add(Vector3 value, Vector3 change) { return value + change; }
    protected override Vector3 ChangeTo(Vector3 from, Vector3 target) { return target - from; }

    protected override Vector3 Eased()
    {
        return new Vector3(interpolator(timeElapsed, start.x, delta.x, interval),
                           interpolator(timeElapsed, start.y, delta.y, interval),
                           interpolator(timeElapsed, start.z, delta.z, interval));
    }

    protected override void Notify()
    {
        subjectTransform.BroadcastMessage(Notice, SendMessageOptions.DontRequireReceiver);
    }
}

public class KitTranslation : KitVectorAnimation
{
    public const string PositionNotice = "OnKitPositionChanged";

    public KitTranslation() : base(ANIM_TYPE.Translate) {}

    protected override Vector3 Read() { return subjectTransform.localPosition; }
    protected override void Write(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string Notice
    {
        get {
            return PositionNotice;
        }
    }

    public static KitTranslation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                        Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        return Launched<KitTranslation>(ANIM_TYPE.Translate, subject, mode, start, value, easing, duration, delay,
                                        onStarted, onCompleted);
    }

    public static KitTranslation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                        float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        return Launched<KitTranslation>(ANIM_TYPE.Translate, subject, mode, value, easing, duration, delay, onStarted,
                                        onCompleted);
    }
}

public class KitScaleAnimation : KitVectorAnimation
{
    public const string ScaleNotice = "OnKitScaleChanged";

    public KitScaleAnimation() : base(ANIM_TYPE.Scale) {}

    protected override Vector3 Read() { return subjectTransform.localScale; }
    protected override void Write(Vector3 value) { subjectTransform.localScale = value; }
    protected override string Notice
    {
        get {
            return ScaleNotice;
        }
    }

    public Vector3 Goal
    {
        get {
            return end;
        }
    }

    // Mode By scales by a factor.
    protected override Vector3 ChangeBy(Vector3 from, Vector3 value) { return Vector3.Scale(from, value) - from; }

    public static KitScaleAnimation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                           Interpolator easing, float duration, float delay,
                                           CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        return Launched<KitScaleAnimation>(ANIM_TYPE.Scale, subject, mode, start, value, easing, duration, delay,
                                           onStarted, onCompleted);
    }

    public static KitScaleAnimation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                           float duration, float delay, CompletionDelegate onStarted,
                                           CompletionDelegate onCompleted)
    {
        return Launched<KitScaleAnimation>(ANIM_TYPE.Scale, subject, mode, value, easing, duration, delay, onStarted,
                                           onCompleted);
    }
}

// Tweens the screen offset of the subject's positioner (x, y in pixels, z the depth) and repositions
// the subject after each write. A subject without a positioner is refused with an error.
public class KitTranslateScreen : KitVectorAnimation
{
    ScreenPositioner anchor;

    public KitTranslateScreen() : base(ANIM_TYPE.TranslateScreen) {}

    protected override Vector3 Read() { return anchor != null ? anchor.screenOffset : Vector3.zero; }

    protected override void Write(Vector3 value)
    {
        if (anchor == null)
            return;
        anchor.screenOffset = value;
        anchor.PositionNow();
    }

    protected override string Notice
    {
        get {
            return KitTranslation.PositionNotice;
        }
    }

    bool FindAnchor(GameObject target)
    {
        if (target == null)
            return false;
        anchor = (ScreenPositioner)target.GetComponent(typeof(ScreenPositioner));
        if (anchor == null)
            Debug.LogError("A screen-position animation needs a ScreenPositioner on its subject: " + target.name);
        return anchor != null;
    }

    protected override GameObject FindSubject(GameObject target) { return FindAnchor(target) ? target : null; }

    public static KitTranslateScreen Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                            Interpolator easing, float duration, float delay,
                                            CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitTranslateScreen)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.TranslateScreen);
        if (anim.FindAnchor(subject))
            anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitTranslateScreen Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                            float duration, float delay, CompletionDelegate onStarted,
                                            CompletionDelegate onCompleted)
    {
        var anim = (KitTranslateScreen)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.TranslateScreen);
        if (anim.FindAnchor(subject))
            anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitRotateEuler : KitVectorAnimation
{
    public const string RotationNotice = "OnKitRotationChanged";

    public KitRotateEuler() : base(ANIM_TYPE.RotateEuler) {}

    protected override Vector3 Read() { return subjectTransform.localEulerAngles; }
    protected override void Write(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override string Notice
    {
        get {
            return RotationNotice;
        }
    }

    public static KitRotateEuler Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                        Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        return Launched<KitRotateEuler>(ANIM_TYPE.RotateEuler, subject, mode, start, value, easing, duration, delay,
                                        onStarted, onCompleted);
    }

    public static KitRotateEuler Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                        float duration, float delay, CompletionDelegate onStarted,
                                        CompletionDelegate onCompleted)
    {
        return Launched<KitRotateEuler>(ANIM_TYPE.RotateEuler, subject, mode, value, easing, duration, delay, onStarted,
                                        onCompleted);
    }
}

// Turns the subject's local rotation by spherical interpolation from a start to an end rotation,
// both given as Euler angles in degrees. Mode By ends at the rotation of (start angles + value), taken
// again from the subject's angles when the delay ends; mode To keeps its target rotation.
public class KitRotation : KitTween<GameObject, Vector3, Quaternion>
{
    Transform subjectTransform;
    Vector3 byAngles;

    public KitRotation() : base(ANIM_TYPE.Rotate) {}

    protected override bool Alive
    {
        get {
            return subjectTransform != null;
        }
    }

    protected override void Bind(GameObject target)
    {
        subject = target;
        subjectTransform = target.transform;
    }

    protected override GameObject FindSubject(GameObject target) { return target; }

    protected override Vector3 First(KitAnimationSettings settings) { return settings.vec; }
    protected override Vector3 Second(KitAnimationSettings settings) { return settings.vec2; }
    protected override Vector3 Read() { return subjectTransform.localEulerAngles; }
    protected override void Write(Quaternion rotation) { subjectTransform.localRotation = rotation; }

    protected override void Notify()
    {
        subjectTransform.BroadcastMessage(KitRotateEuler.RotationNotice, SendMessageOptions.DontRequireReceiver);
    }

    protected override Quaternion Eased()
    {
        return Quaternion.Slerp(start, end, interpolator(timeElapsed, 0, 1, interval));
    }

    protected override void Aim(Vector3 fromAngles, Vector3 value)
    {
        byAngles = value;
        start = Quaternion.Euler(fromAngles);
        end = mode == ANIM_MODE.By ? Quaternion.Euler(fromAngles + value) : Quaternion.Euler(value);
    }

    protected override void Rebase()
    {
        start = subjectTransform.localRotation;
        if (mode == ANIM_MODE.By)
            end = Quaternion.Euler(subjectTransform.localEulerAngles + byAngles);
    }

    protected override void Advance()
    {
        start = end;
        end = Quaternion.Euler(end.eulerAngles + byAngles);
    }

    public static KitRotation Launch(GameObject subject, ANIM_MODE mode, Vector3 start, Vector3 value,
                                     Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                     CompletionDelegate onCompleted)
    {
        return Launched<KitRotation>(ANIM_TYPE.Rotate, subject, mode, start, value, easing, duration, delay, onStarted,
                                     onCompleted);
    }

    public static KitRotation Launch(GameObject subject, ANIM_MODE mode, Vector3 value, Interpolator easing,
                                     float duration, float delay, CompletionDelegate onStarted,
                                     CompletionDelegate onCompleted)
    {
        return Launched<KitRotation>(ANIM_TYPE.Rotate, subject, mode, value, easing, duration, delay, onStarted,
                                     onCompleted);
    }
}
