using VarurIzorov;

// The volume or pitch of an AudioSource eased from a start by a change over the interval; mode By
// without restartOnRepeat keeps adding the change on every repeat.
public abstract class KitAudioFade : KitValueTween<AudioSource, float>
{
    protected KitAudioFade(ANIM_TYPE kind) : base(kind) {}

    protected override float First(KitAnimationSettings settings) { return settings.floatVal; }
    protected override float Second(KitAnimationSettings settings) { return settings.floatVal2; }
    protected override float Add(float value, float change) { return value + change; }
    protected override float ChangeTo(float from, float target) { return target - from; }
    protected override float Eased() { return interpolator(timeElapsed, start, delta, interval); }
}

public class KitFadeVolume : KitAudioFade
{
    public KitFadeVolume() : base(ANIM_TYPE.FadeVolume) {}
    protected override float Read() { return subject.volume; }
    protected override void Write(float value) { subject.volume = value; }

    public static KitFadeVolume Launch(AudioSource source, ANIM_MODE mode, float start, float end, Interpolator easing,
                                       float duration, float delay, CompletionDelegate onStarted,
                                       CompletionDelegate onCompleted)
    {
        return Launched<KitFadeVolume>(ANIM_TYPE.FadeVolume, source, mode, start, end, easing, duration, delay,
                                       onStarted, onCompleted);
    }

    public static KitFadeVolume Launch(AudioSource source, ANIM_MODE mode, float value, Interpolator easing,
                                       float duration, float delay, CompletionDelegate onStarted,
                                       CompletionDelegate onCompleted)
    {
        return Launched<KitFadeVolume>(ANIM_TYPE.FadeVolume, source, mode, value, easing, duration, delay, onStarted,
                                       onCompleted);
    }
}

public class KitFadePitch : KitAudioFade
{
    public KitFadePitch() : base(ANIM_TYPE.FadePitch) {}
    protected override float Read() { return subject.pitch; }
    protected override void Write(float value) { subject.pitch = value; }

    public static KitFadePitch Launch(AudioSource source, ANIM_MODE mode, float start, float end, Interpolator easing,
                                      float duration, float delay, CompletionDelegate onStarted,
                                      CompletionDelegate onCompleted)
    {
        return Launched<KitFadePitch>(ANIM_TYPE.FadePitch, source, mode, start, end, easing, duration, delay, onStarted,
                                      onCompleted);
    }

    public static KitFadePitch Launch(AudioSource source, ANIM_MODE mode, float value, Interpolator easing,
                                      float duration, float delay, CompletionDelegate onStarted,
                                      CompletionDelegate onCompleted)
    {
        return Launched<KitFadePitch>(ANIM_TYPE.FadePitch, source, mode, value, easing, duration, delay, onStarted,
                                      onCompleted);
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

    public KitPlayClip() { type = ANIM_TYPE.PlayClip; }

    public override object GetSubject() { return subject; }

    public void Start(GameObject target, string clip, float weight, float fadeLength, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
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
        Start(target, settings.clipName, settings.floatVal, settings.duration, settings.delay, null,
              settings.OwnerEndHandler());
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

    protected override void DoAnim() {}

    public static KitPlayClip Launch(GameObject subject, string clipName, float blendWeight, float fadeLength,
                                     float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitPlayClip)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.PlayClip);
        anim.Start(subject, clipName, blendWeight, fadeLength, delay, onStarted, onCompleted);
        return anim;
    }
}
