using VarurIzorov;

// The push button for objects that are not kit sprites: the button's states, transitions, pointer
// rules and firing, shown only through its label and its transitions.
public class UIPlainButton : PlainControlBase
{
    public string[] stateNames = (string[])UIButton.StateNames.Clone();
    public KitTransitionList[] stateTransitions = UIButton.MakeStateTransitions();
    protected KitTransition runningTransition;
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel };
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource hoverSound;
    public AudioSource fireSound;
    protected KitTransition pendingTransition;
    protected int buttonState;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool fireWhileHeld;
    public bool finishPressTransition;
    protected bool awaitingPressTransitionEnd;
    protected int pendingState;
    protected bool started;

    public static UIPlainButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPlainButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIPlainButton>(name, position, rotation);
    }

    public override string[] StateNames { get { return stateNames; } }
    public int CurrentState { get { return buttonState; } }
    public KitTransition RunningTransition { get { return runningTransition; } }

    public override KitTransitionList[] TransitionSets { get { return stateTransitions; } set { stateTransitions = value; } }
    public override string GetLabelForState(int i) { return labelPerState[i]; }

    public override void SetLabelForState(int i, string text)
    {
        labelPerState[i] = text;
        if (i == buttonState)
            ShowLabelForState(i);
    }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    protected override bool LabelJoinsTransitions { get { return true; } }

    public override void Start()
    {
        if (started)
            return;
        started = true;
        base.Start();
        if (!Application.isPlaying)
            return;
        ControlKit.ForEachTransition(stateTransitions, t =>
        {
            t.MainSubject = gameObject;
            if (label != null)
                t.AddSubSubject(label.gameObject);
        });
        if (collider == null)
            CreateFittedCollider();
    }

    public override void OnEnable()
    {
        if (!Application.isPlaying || !started)
            return;
        buttonState = -1;
        SetButtonState((int)(isEnabled ? UIButton.ButtonState.Idle : UIButton.ButtonState.Inactive), true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        if (awaitingPressTransitionEnd && pendingTransition != null)
            pendingTransition.RemoveEndDelegate(OnPressTransitionDone);
        awaitingPressTransitionEnd = false;
        if (KitAnimationPump.Exists && !shuttingDown && runningTransition != null)
        {
            bool finish = finishPressTransition;
            finishPressTransition = false;
            runningTransition.FinishAll();
            finishPressTransition = finish;
        }
        runningTransition = null;
    }

    public override bool IsEnabled
    {
        get { return isEnabled; }
        set
        {
            isEnabled = value;
            SetButtonState((int)(value ? UIButton.ButtonState.Idle : UIButton.ButtonState.Inactive));
        }
    }

    // As the button's, but only the enabled flag counts: a plain control has no hidden state.
    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (!RunPointerHandlers(ref ptr))
            return;
        switch (ptr.EventKind)
        {
            case PointerEventKind.Down:
            case PointerEventKind.DragMove:
                SetButtonState((int)UIButton.ButtonState.Pressed);
                break;
            case PointerEventKind.Up:
            case PointerEventKind.Click:
                bool over = ptr.pointerKind != (int)PointerKind.Finger && collider != null && ptr.lastHit.collider == collider;
                SetButtonState((int)(over ? UIButton.ButtonState.Hover : UIButton.ButtonState.Idle));
                break;
            case PointerEventKind.HoverMove:
                if (buttonState != (int)UIButton.ButtonState.Hover)
                {
                    SetButtonState((int)UIButton.ButtonState.Hover);
                    if (hoverSound != null)
                        hoverSound.PlayOneShot(hoverSound.clip);
                }
                break;
            case PointerEventKind.HoverOff:
            case PointerEventKind.UpOff:
                SetButtonState((int)UIButton.ButtonState.Idle);
                break;
        }
        base.ReactToPointer(ref ptr);
        if (shuttingDown || this == null)
            return;
        bool fires = fireWhileHeld ? buttonState == (int)UIButton.ButtonState.Pressed : ptr.eventKind == fireOn;
        if (!fires)
            return;
        if (ptr.eventKind == fireOn && fireSound != null)
            fireSound.PlayOneShot(fireSound.clip);
        if (notifyTarget != null && notifyMethod.Length > 0)
            notifyTarget.Invoke(notifyMethod, fireDelay);
        if (changeHandlers != null)
            changeHandlers(this);
    }

    public void SetButtonState(int s)
    {
        SetButtonState(s, false);
    }

    public virtual void SetButtonState(int s, bool instant)
    {
        if (s == buttonState)
            return;
        if (finishPressTransition && runningTransition != null && runningTransition.IsRunning() &&
            System.Array.IndexOf(stateTransitions[(int)UIButton.ButtonState.Pressed].list, runningTransition) >= 0)
        {
            if (!instant)
                DeferStateChange(s, (int)UIButton.ButtonState.Pressed);
            return;
        }
        int old = buttonState;
        buttonState = s;
        if (s >= 0 && s < labelPerState.Length)
            ShowLabelForState(s);
        isEnabled = s != (int)UIButton.ButtonState.Inactive;
        if (instant)
            return;
        if (runningTransition != null)
            runningTransition.End();
        runningTransition = TransitionFor(s, old);
        if (runningTransition != null)
            runningTransition.Start();
    }

    KitTransition TransitionFor(int next, int old)
    {
        if (next < 0 || next >= stateTransitions.Length || stateTransitions[next] == null)
            return null;
        KitTransition[] list = stateTransitions[next].list;
        int index = UIButton.PickTransition(next, old);
        return index < list.Length ? list[index] : null;
    }

    void DeferStateChange(int next, int old)
    {
        if (shuttingDown)
            return;
        pendingTransition = TransitionFor(next, old);
        pendingState = next;
        if (!awaitingPressTransitionEnd)
            runningTransition.AddEndDelegate(OnPressTransitionDone);
        awaitingPressTransitionEnd = true;
    }

    void OnPressTransitionDone(KitTransition t)
    {
        t.RemoveEndDelegate(OnPressTransitionDone);
        if (shuttingDown)
            return;
        runningTransition = null;
        pendingTransition = null;
        awaitingPressTransitionEnd = false;
        SetButtonState(pendingState);
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        var button = source as UIPlainButton;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            runningTransition = button.runningTransition;
            if (Application.isPlaying)
                SetButtonState(button.buttonState);
        }
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            notifyTarget = button.notifyTarget;
            notifyMethod = button.notifyMethod;
            fireOn = button.fireOn;
            fireDelay = button.fireDelay;
        }
        if ((flags & (int)CopyParts.Sounds) != 0)
        {
            hoverSound = button.hoverSound;
            fireSound = button.fireSound;
        }
        if ((flags & (int)CopyParts.Options) != 0)
            fireWhileHeld = button.fireWhileHeld;
    }
}
