using VarurIzorov;

// The volume or pitch of an AudioSource eased from a start by a change over the interval; mode By
// without restartOnRepeat keeps adding the change on every repeat.
public abstract class KitAudioFade : KitAnimation
{
    protected AudioSource source;
    protected float startValue;
    protected float delta;
    protected float endValue;

    protected KitAudioFade(ANIM_TYPE kind)
    {
        type = kind;
    }

    protected abstract float Read();
    protected abstract void Write(float value);

    public override object GetSubject()
    {
        return source;
    }

    public void Start(AudioSource target, ANIM_MODE animMode, float from, float value, Interpolator easing, float time,
                      float wait, CompletionDelegate started, CompletionDelegate completed)
    {
        source = target;
        startValue = from;
        mode = animMode;
        delta = animMode == ANIM_MODE.By ? value : value - from;
        endValue = startValue + delta;
        interpolator = easing;
        duration = time;
        delay = wait;
        onCompleted = completed;
        onStarted = started;
        ResetTiming();
        if (animMode == ANIM_MODE.FromTo && wait == 0)
            Write(startValue);
        KitAnimationPump.Instance.Add(this);
    }

    public void Start(AudioSource target, ANIM_MODE animMode, float value, Interpolator easing, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (target == null)
            return;
        source = target;
        Start(target, animMode, Read(), value, easing, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        var audio = (AudioSource)target.GetComponent(typeof(AudioSource));
        if (audio == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Interpolator easing = GetInterpolator((EASING_TYPE)settings.easing);
        source = audio;
        if (settings.mode == ANIM_MODE.FromTo)
            Start(audio, settings.mode, settings.floatVal, settings.floatVal2, easing, settings.duration, settings.delay, null,
                  settings.OwnerEndHandler());
        else
            Start(audio, settings.mode, Read(), settings.floatVal, easing, settings.duration, settings.delay, null,
                  settings.OwnerEndHandler());
        return true;
    }

    // Mode To keeps its target; mode By keeps its change.
    protected override void OnBegin()
    {
        if (mode == ANIM_MODE.FromTo || source == null)
            return;
        float target = endValue;
        startValue = Read();
        if (mode == ANIM_MODE.To)
            delta = target - startValue;
        endValue = startValue + delta;
    }

    protected override void OnRepeat()
    {
        if (mode != ANIM_MODE.By || restartOnRepeat)
            return;
        startValue = endValue;
        endValue = startValue + delta;
    }

    protected override void DoAnim()
    {
        if (source == null)
        {
            Stop();
            return;
        }
        Write(interpolator(timeElapsed, startValue, delta, interval));
    }

    public override void End()
    {
        if (source != null)
            Write(endValue);
        base.End();
    }
}

public class KitFadeVolume : KitAudioFade
{
    public KitFadeVolume() : base(ANIM_TYPE.FadeVolume) { }
    protected override float Read() { return source.volume; }
    protected override void Write(float value) { source.volume = value; }

    public static KitFadeVolume Launch(AudioSource source, ANIM_MODE mode, float start, float end, Interpolator easing,
                                       float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeVolume)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeVolume);
        anim.Start(source, mode, start, end, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitFadeVolume Launch(AudioSource source, ANIM_MODE mode, float value, Interpolator easing, float duration,
                                       float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeVolume)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeVolume);
        anim.Start(source, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitFadePitch : KitAudioFade
{
    public KitFadePitch() : base(ANIM_TYPE.FadePitch) { }
    protected override float Read() { return source.pitch; }
    protected override void Write(float value) { source.pitch = value; }

    public static KitFadePitch Launch(AudioSource source, ANIM_MODE mode, float start, float end, Interpolator easing,
                                      float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadePitch)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadePitch);
        anim.Start(source, mode, start, end, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitFadePitch Launch(AudioSource source, ANIM_MODE mode, float value, Interpolator easing, float duration,
                                      float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadePitch)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadePitch);
        anim.Start(source, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// Plays or blends a named clip on the subject's Animation and runs while it plays. The delay runs
// out without a start callback.
public class KitPlayClip : KitAnimation
{
    GameObject subject;
    Animation clips;
    string clipName;
    bool clipStarted;
    float blendWeight;

    public KitPlayClip()
    {
        type = ANIM_TYPE.PlayClip;
    }

    public override object GetSubject()
    {
        return subject;
    }

    public void Start(GameObject target, string clip, float weight, float fadeLength, float wait, CompletionDelegate started,
                      CompletionDelegate completed)
    {
        if (target == null)
            return;
        clips = (Animation)target.GetComponent(typeof(Animation));
        if (clips == null)
            return;
        subject = target;
        clipStarted = false;
        clipName = clip;
        blendWeight = weight;
        duration = fadeLength;
        delay = wait;
        onStarted = started;
        onCompleted = completed;
        ResetTiming();
        KitAnimationPump.Instance.Add(this);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null || target.GetComponent(typeof(Animation)) == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Start(target, settings.clipName, settings.floatVal, settings.duration, settings.delay, null, settings.OwnerEndHandler());
        return true;
    }

    public override bool Step(float deltaTime)
    {
        if (wait > 0)
        {
            wait -= deltaTime;
            if (wait >= 0)
                return true;
        }
        if (clipStarted)
        {
            if (clips != null && clips.IsPlaying(clipName))
                return true;
            End();
            return false;
        }
        if (clips == null)
        {
            End();
            return false;
        }
        if (duration != 0 || blendWeight != 0)
            clips.Blend(clipName, blendWeight, duration);
        else
            clips.Play(clipName);
        clipStarted = true;
        return true;
    }

    protected override void DoAnim()
    {
    }

    public static KitPlayClip Launch(GameObject subject, string clipName, float blendWeight, float fadeLength, float delay,
                                     CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitPlayClip)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.PlayClip);
        anim.Start(subject, clipName, blendWeight, fadeLength, delay, onStarted, onCompleted);
        return anim;
    }
}
