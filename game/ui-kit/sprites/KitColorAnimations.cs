using VarurIzorov;

// The colour kinds: the whole colour or only the alpha of a sprite, a text or a renderer's own
// material, eased from a start by a change over the interval. An alpha kind keeps the subject's red,
// green and blue.
public abstract class KitColorAnimation<TSubject> : KitValueTween<TSubject, Color>
    where TSubject : Object
{
    readonly bool alphaOnly;

    protected KitColorAnimation(ANIM_TYPE kind, bool alphaOnly) : base(kind) { this.alphaOnly = alphaOnly; }

    protected override Color First(KitAnimationSettings settings) { return settings.color; }
    protected override Color Second(KitAnimationSettings settings) { return settings.color2; }
    protected override Color Add(Color value, Color change) { return value + change; }

    protected override Color Origin(Color from)
    {
        if (!alphaOnly)
            return from;
        Color kept = Read();
        kept.a = from.a;
        return kept;
    }

    protected override Color ChangeBy(Color from, Color value)
    {
        return alphaOnly ? new Color(0, 0, 0, value.a) : value;
    }

    protected override Color ChangeTo(Color from, Color target)
    {
        return alphaOnly ? new Color(0, 0, 0, target.a - from.a) : target - from;
    }

    protected override Color Eased()
    {
        Color now = start;
        now.a = interpolator(timeElapsed, start.a, delta.a, interval);
        if (!alphaOnly)
        {
            now.r = interpolator(timeElapsed, start.r, delta.r, interval);
            now.g = interpolator(timeElapsed, start.g, delta.g, interval);
            now.b = interpolator(timeElapsed, start.b, delta.b, interval);
        }
        return now;
    }
}

public abstract class KitSpriteColorAnimation : KitColorAnimation<SpriteRoot>
{
    protected KitSpriteColorAnimation(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly) {}

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.SetTint(value); }
}

public abstract class KitTextColorAnimation : KitColorAnimation<SpriteText>
{
    protected KitTextColorAnimation(ANIM_TYPE kind, bool alphaOnly) : base(kind, alphaOnly) {}

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.SetColor(value); }
}

public class KitFadeSprite : KitSpriteColorAnimation
{
    public KitFadeSprite() : base(ANIM_TYPE.FadeSprite, false) {}

    public static KitFadeSprite Launch(SpriteRoot subject, ANIM_MODE mode, Color start, Color value,
                                       Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                       CompletionDelegate onCompleted)
    {
        return Launched<KitFadeSprite>(ANIM_TYPE.FadeSprite, subject, mode, start, value, easing, duration, delay,
                                       onStarted, onCompleted);
    }

    public static KitFadeSprite Launch(SpriteRoot subject, ANIM_MODE mode, Color value, Interpolator easing,
                                       float duration, float delay, CompletionDelegate onStarted,
                                       CompletionDelegate onCompleted)
    {
        return Launched<KitFadeSprite>(ANIM_TYPE.FadeSprite, subject, mode, value, easing, duration, delay, onStarted,
                                       onCompleted);
    }
}

public class KitFadeSpriteAlpha : KitSpriteColorAnimation
{
    public KitFadeSpriteAlpha() : base(ANIM_TYPE.FadeSpriteAlpha, true) {}

    public static KitFadeSpriteAlpha Launch(SpriteRoot subject, ANIM_MODE mode, Color start, Color value,
                                            Interpolator easing, float duration, float delay,
                                            CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        return Launched<KitFadeSpriteAlpha>(ANIM_TYPE.FadeSpriteAlpha, subject, mode, start, value, easing, duration,
                                            delay, onStarted, onCompleted);
    }
}

public class KitFadeText : KitTextColorAnimation
{
    public KitFadeText() : base(ANIM_TYPE.FadeText, false) {}

    public static KitFadeText Launch(SpriteText subject, ANIM_MODE mode, Color start, Color value, Interpolator easing,
                                     float duration, float delay, CompletionDelegate onStarted,
                                     CompletionDelegate onCompleted)
    {
        return Launched<KitFadeText>(ANIM_TYPE.FadeText, subject, mode, start, value, easing, duration, delay,
                                     onStarted, onCompleted);
    }
}

public class KitFadeTextAlpha : KitTextColorAnimation
{
    public KitFadeTextAlpha() : base(ANIM_TYPE.FadeTextAlpha, true) {}

    public static KitFadeTextAlpha Launch(SpriteText subject, ANIM_MODE mode, Color start, Color value,
                                          Interpolator easing, float duration, float delay,
                                          CompletionDelegate onStarted, CompletionDelegate onCompleted)
    {
        return Launched<KitFadeTextAlpha>(ANIM_TYPE.FadeTextAlpha, subject, mode, start, value, easing, duration, delay,
                                          onStarted, onCompleted);
    }
}

// The colour of a renderer's own material instance (not the shared one).
public class KitFadeMaterial : KitColorAnimation<Material>
{
    public KitFadeMaterial() : base(ANIM_TYPE.FadeMaterial, false) {}

    protected override Color Read() { return subject.color; }
    protected override void Write(Color value) { subject.color = value; }

    protected override Material FindSubject(GameObject target)
    {
        Renderer renderer = target.renderer;
        return renderer != null ? renderer.material : null;
    }

    public static KitFadeMaterial Launch(Material subject, ANIM_MODE mode, Color start, Color value,
                                         Interpolator easing, float duration, float delay, CompletionDelegate onStarted,
                                         CompletionDelegate onCompleted)
    {
        return Launched<KitFadeMaterial>(ANIM_TYPE.FadeMaterial, subject, mode, start, value, easing, duration, delay,
                                         onStarted, onCompleted);
    }

    public static KitFadeMaterial Launch(Material subject, ANIM_MODE mode, Color value, Interpolator easing,
                                         float duration, float delay, CompletionDelegate onStarted,
                                         CompletionDelegate onCompleted)
    {
        return Launched<KitFadeMaterial>(ANIM_TYPE.FadeMaterial, subject, mode, value, easing, duration, delay,
                                         onStarted, onCompleted);
    }
}
