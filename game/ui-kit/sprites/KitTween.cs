using VarurIzorov;

// The kinds that carry one value of a subject from a start to an end over the interval: a start
// that takes the subject and aims for the mode, a delay that ends by taking the start again from the
// subject, steps that write the eased state, and an end that writes the end state. A kind says how
// it reads, aims and writes; a subject gone mid-run stops the animation without a write.
public abstract class KitTween<TSubject, TValue, TState> : KitAnimation
    where TSubject : Object
{
    protected TSubject subject;
    protected TState start;
    protected TState end;

    protected KitTween(ANIM_TYPE kind) { type = kind; }

    // The subject's value now: the start of a starter given none.
    protected abstract TValue Read();
    protected abstract void Write(TState state);
    protected abstract TState Eased();

    // Sets start and end for the mode from a start and the caller's value.
    protected abstract void Aim(TValue from, TValue value);

    // Takes the start again from the subject: mode To keeps its end, mode By its change.
    protected abstract void Rebase();

    // Mode By goes on from where the cycle before ended.
    protected abstract void Advance();

    protected abstract TValue First(KitAnimationSettings settings);
    protected abstract TValue Second(KitAnimationSettings settings);

    // What follows each write after the first.
    protected virtual void Notify() {}

    protected virtual bool Alive
    {
        get {
            return subject != null;
        }
    }

    protected virtual void Bind(TSubject target) { subject = target; }

    // What a transition's subject object is animated through: by default its component of the kind.
    protected virtual TSubject FindSubject(GameObject target)
    {
        return target.GetComponent(typeof(TSubject)) as TSubject;
    }

    public override object GetSubject() { return subject; }

    public void Start(TSubject target, ANIM_MODE animMode, TValue from, TValue value, Interpolator easing, float time,
                      float wait, CompletionDelegate started, CompletionDelegate completed)
    {
        Bind(target);
        mode = animMode;
        Aim(from, value);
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
    public void Start(TSubject target, ANIM_MODE animMode, TValue value, Interpolator easing, float time, float wait,
                      CompletionDelegate started, CompletionDelegate completed)
    {
        if (target == null)
            return;
        Bind(target);
        Start(target, animMode, Read(), value, easing, time, wait, started, completed);
    }

    public override bool Start(GameObject target, KitAnimationSettings settings)
    {
        if (target == null)
            return false;
        TSubject found = FindSubject(target);
        if (found == null)
            return false;
        pingPong = settings.pingPong;
        restartOnRepeat = settings.restartOnRepeat;
        repeatDelay = settings.repeatDelay;
        Interpolator easing = GetInterpolator((EASING_TYPE)settings.easing);
        CompletionDelegate completed = settings.OwnerEndHandler();
        if (settings.mode == ANIM_MODE.FromTo)
            Start(found, settings.mode, First(settings), Second(settings), easing, settings.duration, settings.delay,
                  null, completed);
        else
            Start(found, settings.mode, First(settings), easing, settings.duration, settings.delay, null, completed);
        return true;
    }

    protected override void OnBegin()
    {
        if (mode != ANIM_MODE.FromTo && Alive)
            Rebase();
    }

    protected override void OnRepeat()
    {
        if (mode == ANIM_MODE.By && !restartOnRepeat)
            Advance();
    }

    public override void End()
    {
        if (Alive)
        {
            Write(end);
            Notify();
        }
        base.End();
    }

    protected override void DoAnim()
    {
        if (!Alive)
        {
            Stop();
            return;
        }
        Write(Eased());
        Notify();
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
            Rebase();
        KitAnimationPump.Instance.Add(this);
    }

    protected static TKind Launched<TKind>(ANIM_TYPE kind, TSubject subject, ANIM_MODE mode, TValue from, TValue value,
                                           Interpolator easing, float duration, float delay,
                                           CompletionDelegate onStarted, CompletionDelegate onCompleted)
        where TKind : KitTween<TSubject, TValue, TState>
    {
        var anim = (TKind)KitAnimationPump.Instance.GetAnimation(kind);
        anim.Start(subject, mode, from, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }

    protected static TKind Launched<TKind>(ANIM_TYPE kind, TSubject subject, ANIM_MODE mode, TValue value,
                                           Interpolator easing, float duration, float delay,
                                           CompletionDelegate onStarted, CompletionDelegate onCompleted)
        where TKind : KitTween<TSubject, TValue, TState>
    {
        var anim = (TKind)KitAnimationPump.Instance.GetAnimation(kind);
        anim.Start(subject, mode, value, easing, duration, delay, onStarted, onCompleted);
        return anim;
    }
}

// The kinds whose state is the value itself, eased from a start by a change: mode By keeps its
// change, modes To and FromTo keep their end.
public abstract class KitValueTween<TSubject, TValue> : KitTween<TSubject, TValue, TValue>
    where TSubject : Object
{
    protected TValue delta;

    protected KitValueTween(ANIM_TYPE kind) : base(kind) {}

    protected abstract TValue Add(TValue value, TValue change);
    protected abstract TValue ChangeTo(TValue from, TValue target);

    protected virtual TValue ChangeBy(TValue from, TValue value) { return value; }

    // The start a given start stands for.
    protected virtual TValue Origin(TValue from) { return from; }

    protected override void Aim(TValue from, TValue value)
    {
        start = Origin(from);
        delta = mode == ANIM_MODE.By ? ChangeBy(from, value) : ChangeTo(from, value);
        end = Add(start, delta);
    }

    protected override void Rebase()
    {
        TValue target = end;
        start = Read();
        if (mode == ANIM_MODE.To)
            delta = ChangeTo(start, target);
        end = Add(start, delta);
    }

    protected override void Advance()
    {
        start = end;
        end = Add(start, delta);
    }
}
