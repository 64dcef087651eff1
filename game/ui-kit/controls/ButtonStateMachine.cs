using VarurIzorov;

// What a push button's state machine asks of the control it runs.
public interface IButtonStateOwner : IPointerGate
{
    KitTransitionList[] TransitionSets { get; }
    // Whether a running press transition plays to its end before the next state shows.
    bool FinishesPressTransition { get; }
    // The looks of the state just entered, before its transition runs.
    void ShowButtonState(int state);
    void SetButtonState(int state);
    // The fire event's sound, when asked for, the target's method and the change handlers.
    void Fire(bool withSound);
}

// The push button's four states and the transitions between them, for the sprite button and the
// plain one: a change runs the transition its new and old state pick, and a running press
// transition may be let finish first, the change then waiting for its end.
public class ButtonStateMachine
{
    // Which transition of a state's set leads there from each old state, by new state then old.
    static readonly int[,] TransitionIndex = { { 0, 0, 1, 2 }, { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, { 0, 1, 2, 0 } };
    const int Idle = (int)UIButton.ButtonState.Idle, Hover = (int)UIButton.ButtonState.Hover;
    const int Pressed = (int)UIButton.ButtonState.Pressed;

    readonly IButtonStateOwner owner;
    // An instant change of a plain button shows no transition at all; a sprite button's plays its
    // transition to the end at once.
    readonly bool instantShowsTransition;
    KitTransition running;
    KitTransition pending;
    int pendingState;
    bool awaitingPressEnd;
    // While a stopping button finishes its transition, no change waits for it.
    bool stopping;

    public ButtonStateMachine(IButtonStateOwner owner, bool instantShowsTransition)
    {
        this.owner = owner;
        this.instantShowsTransition = instantShowsTransition;
    }

    public int State { get; private set; }
    public KitTransition Running
    {
        get {
            return running;
        }
    }

    public static int PickTransition(int next, int old)
    {
        if (next < 0 || next > 3 || old < 0 || old > 3)
            return 0;
        return TransitionIndex[next, old];
    }

    // The next state shows as a change whatever it is.
    public void Forget() { State = -1; }

    // A copy runs on from its source's transition.
    public void TakeRunning(ButtonStateMachine source) { running = source.running; }

    public void Change(int s, bool instant)
    {
        if (s == State)
            return;
        KitTransitionList[] sets = owner.TransitionSets;
        if (!stopping && owner.FinishesPressTransition && running != null && running.IsRunning() &&
            sets[Pressed] != null && System.Array.IndexOf(sets[Pressed].list, running) >= 0)
        {
            Defer(s, Pressed, instant);
            return;
        }
        int old = State;
        State = s;
        owner.ShowButtonState(s);
        if (instant && !instantShowsTransition)
            return;
        if (running != null)
            running.End();
        running = TransitionFor(s, old);
        if (running == null || running.animationTypes.Length == 0)
        {
            running = null;
            return;
        }
        running.Start();
        if (instant)
            running.FinishAll();
    }

    KitTransition TransitionFor(int next, int old)
    {
        KitTransitionList[] sets = owner.TransitionSets;
        if (next < 0 || next >= sets.Length || sets[next] == null)
            return null;
        KitTransition[] list = sets[next].list;
        int index = PickTransition(next, old);
        return index < list.Length ? list[index] : null;
    }

    void Defer(int next, int old, bool instant)
    {
        if (owner.IsGone || (instant && !instantShowsTransition))
            return;
        pending = TransitionFor(next, old);
        pendingState = next;
        if (instant)
        {
            running.FinishAll();
            running = pending;
            if (running != null)
            {
                running.Start();
                running.FinishAll();
            }
            return;
        }
        if (!awaitingPressEnd)
            running.AddEndDelegate(OnPressTransitionDone);
        awaitingPressEnd = true;
    }

    void OnPressTransitionDone(KitTransition t)
    {
        t.RemoveEndDelegate(OnPressTransitionDone);
        if (owner.IsGone)
            return;
        running = null;
        pending = null;
        awaitingPressEnd = false;
        owner.SetButtonState(pendingState);
    }

    // A disabled button waits for no press transition, and leaves the one it ran at its end.
    public void Stop(bool finishRunning)
    {
        if (awaitingPressEnd)
        {
            if (pending != null)
                pending.RemoveEndDelegate(OnPressTransitionDone);
            if (running != null)
                running.RemoveEndDelegate(OnPressTransitionDone);
            awaitingPressEnd = false;
        }
        if (finishRunning && running != null)
        {
            stopping = true;
            running.FinishAll();
            stopping = false;
        }
        running = null;
    }

    // A pointer event the button answers: the state it moves to, the event passed up to the
    // container, then the fire, unless the container's answer destroyed the button.
    public void React(ref POINTER_INFO ptr, Collider own, AudioSource hoverSound, bool whileHeld, int fireOn)
    {
        FollowPointer(ref ptr, own, hoverSound);
        ControlKit.PassPointerUp(owner, ref ptr);
        if (owner.IsGone || !UIManager.IsAlive(owner))
            return;
        if (Fires(ref ptr, whileHeld, fireOn))
            owner.Fire(ptr.eventKind == fireOn);
    }

    // The event it fires on, or, firing while held, any while it is pressed.
    public bool Fires(ref POINTER_INFO ptr, bool whileHeld, int fireOn)
    {
        return whileHeld ? State == Pressed : ptr.eventKind == fireOn;
    }

    // Moves the button as a pointer event asks: a pointer let go over its own collider leaves it
    // hovered, save for a finger; the hover sound plays when a pointer comes over it.
    public void FollowPointer(ref POINTER_INFO ptr, Collider own, AudioSource hoverSound)
    {
        switch (ptr.EventKind)
        {
        case PointerEventKind.Down:
        case PointerEventKind.DragMove: owner.SetButtonState(Pressed); break;
        case PointerEventKind.Up:
        case PointerEventKind.Click:
            bool over = ptr.pointerKind != (int)PointerKind.Finger && own != null && ptr.lastHit.collider == own;
            owner.SetButtonState(over ? Hover : Idle);
            break;
        case PointerEventKind.HoverMove:
            if (State != Hover)
            {
                owner.SetButtonState(Hover);
                if (hoverSound != null)
                    hoverSound.PlayOneShot(hoverSound.clip);
            }
            break;
        case PointerEventKind.HoverOff:
        case PointerEventKind.UpOff: owner.SetButtonState(Idle); break;
        }
    }
}
