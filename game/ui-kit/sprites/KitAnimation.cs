using VarurIzorov;

// The base of the kit's timed animations: one value of one subject from a start over an interval,
// shaped by an easing function, after an optional delay, once or repeating (wrapping or back and
// forth). Kinds capture, compute and write their value; the pump hands instances out from pools,
// steps the running ones on real time and takes them back. Callers never create or destroy them.
public abstract partial class KitAnimation : ILinkedItem<KitAnimation>
{
    public delegate void CompletionDelegate(KitAnimation animation);
    public delegate float Interpolator(float time, float start, float change, float duration);

    public enum ANIM_TYPE
    {
        PlayClip = 0,
        FadeSprite = 1,
        FadeMaterial = 2,
        FadeText = 3,
        Translate = 4,
        PunchPosition = 5,
        CrashPosition = 6,
        ShakePosition = 7,
        SmoothShakePosition = 8,
        Scale = 9,
        PunchScale = 10,
        Rotate = 11,
        PunchRotation = 12,
        SmoothShakeRotation = 13,
        ShakeRotation = 14,
        FadeVolume = 15,
        FadePitch = 16,
        TranslateScreen = 17,
        FadeSpriteAlpha = 18,
        FadeTextAlpha = 19,
        RotateEuler = 20,
    }

    public enum ANIM_MODE
    {
        By = 0,
        To = 1,
        FromTo = 2,
    }

    const float PunchPeriod = 0.3f;
    const float TwoPi = 6.2831855f;

    protected object data;
    protected CompletionDelegate onCompleted;
    protected CompletionDelegate onStarted;
    protected Interpolator interpolator;
    KitAnimation prev;
    KitAnimation next;
    protected ANIM_TYPE type;
    public bool pingPong = true;
    public bool repeatDelay;
    public bool restartOnRepeat;
    internal bool running;
    bool paused;
    protected ANIM_MODE mode;
    protected float direction = 1.0f;
    protected float timeElapsed;
    protected float wait;
    protected float delay;
    protected float duration;
    protected float interval;

    protected KitAnimation() {}

    public object Data
    {
        get {
            return data;
        }
        set {
            data = value;
        }
    }
    public CompletionDelegate CompletedDelegate
    {
        get {
            return onCompleted;
        }
        set {
            onCompleted = value;
        }
    }
    public CompletionDelegate StartDelegate
    {
        get {
            return onStarted;
        }
        set {
            onStarted = value;
        }
    }
    public float Duration
    {
        get {
            return duration;
        }
    }
    public float Wait
    {
        get {
            return wait;
        }
    }
    public ANIM_MODE Mode
    {
        get {
            return mode;
        }
    }
    public ANIM_TYPE Type
    {
        get {
            return type;
        }
    }
    public bool Running
    {
        get {
            return running;
        }
    }
    public float TimeElapsed
    {
        get {
            return timeElapsed;
        }
    }
    public float Direction
    {
        get {
            return direction;
        }
    }

    // Only a running animation can be paused.
    public bool Paused
    {
        get {
            return paused;
        }
        set {
            paused = running && value;
        }
    }

    public virtual KitAnimation PrevItem
    {
        get {
            return prev;
        }
        set {
            prev = value;
        }
    }
    public virtual KitAnimation NextItem
    {
        get {
            return next;
        }
        set {
            next = value;
        }
    }

    protected virtual void OnBegin() {}

    public abstract object GetSubject();

    protected virtual void OnRepeat() {}

    public virtual void End() { Stop(); }

    public virtual void Cancel() { KitAnimationPump.Instance.StopAnimation(this); }

    public void CompleteNow() { KitAnimationPump.Instance.StopAnimation(this, true); }

    public virtual bool Step(float deltaTime)
    {
        if (paused)
            return true;
        float dt = deltaTime;
        if (wait > 0)
        {
            wait -= dt;
            if (wait > 0)
                return true;
            if (onStarted != null)
                onStarted(this);
            dt = -wait;
            OnBegin();
        }
        timeElapsed += dt * direction;
        if (timeElapsed >= interval || timeElapsed < 0)
        {
            if (duration >= 0)
            {
                End();
                return false;
            }
            if (pingPong)
                TurnAround();
            else
                Wrap();
        }
        DoAnim();
        return running;
    }

    // A step longer than the cycle folds by whole cycles, so the time stays within it.
    void TurnAround()
    {
        if (timeElapsed >= interval)
        {
            direction = -1;
            timeElapsed = interval - (timeElapsed - interval);
        }
        else
        {
            direction = 1;
            if (repeatDelay)
            {
                wait = Mathf.Max(0, delay);
                timeElapsed = 0;
                return;
            }
            else
            {
                if (onStarted != null)
                    onStarted(this);
                timeElapsed = -timeElapsed;
            }
        }
        timeElapsed = Fold(timeElapsed);
    }

    void Wrap()
    {
        if (repeatDelay)
            wait = delay;
        else if (onStarted != null)
            onStarted(this);
        OnRepeat();
        timeElapsed -= interval;
        timeElapsed = Fold(timeElapsed);
    }

    float Fold(float t)
    {
        if (interval <= 0)
            return 0;
        if (t >= 0 && t <= interval)
            return t;
        t %= interval;
        return t < 0 ? t + interval : t;
    }

    protected abstract void DoAnim();

    public abstract bool Start(GameObject subject, KitAnimationSettings settings);

    protected void ResetTiming()
    {
        wait = delay;
        if (wait == 0 && onStarted != null)
            onStarted(this);
        interval = Mathf.Abs(duration);
        direction = 1.0f;
        timeElapsed = 0;
        Paused = false;
    }

    public void Stop()
    {
        running = false;
        paused = false;
        if (onCompleted != null)
            onCompleted(this);
    }

    public void Clear()
    {
        running = false;
        ClearData();
    }

    public void ClearData()
    {
        onCompleted = null;
        onStarted = null;
        data = null;
    }

    public void ResetDefaults()
    {
        pingPong = true;
        restartOnRepeat = false;
        data = null;
        onCompleted = null;
        onStarted = null;
    }

    public static float Punch(float amplitude, float value)
    {
        if (value == 0 || value == 1)
            return 0;
        const float s = 0;
        return amplitude * Mathf.Pow(2, -10 * value) * Mathf.Sin((value - s) * TwoPi / PunchPeriod);
    }
}
