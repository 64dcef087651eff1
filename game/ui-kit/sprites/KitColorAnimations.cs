using VarurIzorov;

// The colour kinds: the whole colour or only the alpha of a sprite, a text or a renderer's own
// material, eased from a start by a change over the interval. An alpha kind keeps the subject's red,
// green and blue.
public abstract class KitColorAnimation<TSubject> : KitAnimation where TSubject : Object
{
    protected TSubject subject;
    protected Color start;
    protected Color delta;
    protected Color end;
    protected Color current;
    readonly bool alphaOnly;

    protected KitColorAnimation(ANIM_TYPE kind, bool alphaOnly)
    {
        type = kind;
        this.alphaOnly = alphaOnly;
    }

    protected abstract Color Read();
    protected abstract void Write(Color value);

    public override object GetSubject()
    {
        return subject;
    }

    public void Start(TSubject target, ANIM_MODE animMode, Color from, Color value, Interpolator easing, float time,
                      float wait, CompletionDelegate started, CompletionDelegate completed)
    {
        subject = target;
        mode = animMode;
        if (alphaOnly)
        {
            start = Read();
            start.a = from.a;
            delta = new Color(0, 0, 0, animMode == ANIM_MODE.By ? value.a : value.a - from.a);
        }
        else
        {
            start = from;
            delta = animMode == ANIM_MODE.By ? value : value - from;
        }
        end = start + delta;
        current = start;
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

    public void Start(TSubject target, ANIM_MODE animMode, Color value, Interpolator easing, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        subject = target;
        Start(target, animMode, Read(), value, easing, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        TSubject component = FindSubject(target);
        if (component == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        CompletionDelegate completed = settings.OwnerEndHandler();
        Interpolator easing = GetInterpolator((EASING_TYPE)settings.easing);
        if (settings.mode == ANIM_MODE.FromTo)
        {
            Start(component, settings.mode, settings.color, settings.color2, easing, settings.duration, settings.delay, null,
                  completed);
        }
        else
        {
            subject = component;
            Start(component, settings.mode, Read(), settings.color, easing, settings.duration, settings.delay, null, completed);
        }
        return true;
    }

    // What a transition's subject object is faded through: by default its component of the kind.
    protected virtual TSubject FindSubject(GameObject target)
    {
        return target.GetComponent(typeof(TSubject)) as TSubject;
    }

    protected override void OnBegin()
    {
        if (mode != ANIM_MODE.FromTo && subject != null)
        {
            // Mode To keeps its target and takes its change from the start read now; mode By keeps its change.
            Color target = end;
            start = Read();
            if (mode == ANIM_MODE.To)
            {
                delta = target - start;
                if (alphaOnly)
                    delta = new Color(0, 0, 0, delta.a);
            }
            end = start + delta;
        }
        if (alphaOnly)
            current = start;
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
        if (subject != null)
            Write(end);
        base.End();
    }

    protected override void DoAnim()
    {
        if (subject == null)
        {
            Stop();
            return;
        }
        current.a = interpolator(timeElapsed, start.a, delta.a, interval);
        if (!alphaOnly)
        {
            current.r = interpolator(timeElapsed, start.r, delta.r, interval);
            current.g = interpolator(timeElapsed, start.g, delta.g, interval);
            current.b = interpolator(timeElapsed, start.b, delta.b, interval);
        }
        Write(current);
    }

    // Replays from the beginning without a start callback.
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

public abstract class KitSpriteColorAnimation : KitColorAnimation<SpriteRoot>
{
    protected KitSpriteColorAnimation(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly)
    {
    }

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.SetTint(value); }
}

public abstract class KitTextColorAnimation : KitColorAnimation<SpriteText>
{
    protected KitTextColorAnimation(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly)
    {
    }

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.SetColor(value); }
}

public class KitFadeSprite : KitSpriteColorAnimation
{
    public KitFadeSprite() : base(ANIM_TYPE.FadeSprite, false)
    {
    }

    public static KitFadeSprite Launch(SpriteRoot subject, ANIM_MODE mode, Color start, Color value, Interpolator easing,
                                       float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeSprite)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeSprite);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitFadeSprite Launch(SpriteRoot subject, ANIM_MODE mode, Color value, Interpolator easing, float duration,
                                       float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeSprite)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeSprite);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitFadeSpriteAlpha : KitSpriteColorAnimation
{
    public KitFadeSpriteAlpha() : base(ANIM_TYPE.FadeSpriteAlpha, true)
    {
    }

    public static KitFadeSpriteAlpha Launch(SpriteRoot subject, ANIM_MODE mode, Color start, Color value,
                                            Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                            CompletionDelegate onCompleted)
    {
        var anim = (KitFadeSpriteAlpha)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeSpriteAlpha);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitFadeText : KitTextColorAnimation
{
    public KitFadeText() : base(ANIM_TYPE.FadeText, false)
    {
    }

    public static KitFadeText Launch(SpriteText subject, ANIM_MODE mode, Color start, Color value, Interpolator easing,
                                     float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeText)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeText);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

public class KitFadeTextAlpha : KitTextColorAnimation
{
    public KitFadeTextAlpha() : base(ANIM_TYPE.FadeTextAlpha, true)
    {
    }

    public static KitFadeTextAlpha Launch(SpriteText subject, ANIM_MODE mode, Color start, Color value, Interpolator easing,
                                          float duration, float delay, CompletionDelegate onStarted,
                                          CompletionDelegate onCompleted)
    {
        var anim = (KitFadeTextAlpha)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeTextAlpha);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// The colour of a renderer's own material instance (not the shared one).
public class KitFadeMaterial : KitColorAnimation<Material>
{
    public KitFadeMaterial() : base(ANIM_TYPE.FadeMaterial, false)
    {
    }

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.color = value; }

    protected override Material FindSubject(GameObject target)
    {
        Renderer renderer = target.renderer;
        return renderer != null ? renderer.material : null;
    }

    public static KitFadeMaterial Launch(Material subject, ANIM_MODE mode, Color start, Color value, Interpolator easing,
                                         float duration, float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeMaterial)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeMaterial);
        anim.Start(subject, mode, start, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    public static KitFadeMaterial Launch(Material subject, ANIM_MODE mode, Color value, Interpolator easing, float duration,
                                         float delay, CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        var anim = (KitFadeMaterial)KitAnimationPump.Instance.GetAnimation(ANIM_TYPE.FadeMaterial);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}
