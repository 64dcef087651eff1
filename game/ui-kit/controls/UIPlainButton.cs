using VarurIzorov;

// The push button for objects that are not kit sprites: the button's states, transitions, pointer
// rules and firing, shown only through its label and its transitions.
public class UIPlainButton : PlainControlBase, IButtonStateOwner
{
    public string[] stateNames = (string[])UIButton.StateNames.Clone();
    public KitTransitionList[] stateTransitions = UIButton.MakeStateTransitions();
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel,
                                      ControlKit.KeepLabel };
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource hoverSound;
    public AudioSource fireSound;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool fireWhileHeld;
    public bool finishPressTransition;
    ButtonStateMachine machine;
    protected bool started;

    public static UIPlainButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIPlainButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIPlainButton>(name, position, rotation);
    }

    public override string[] StateNames
    {
        get {
            return stateNames;
        }
    }
    ButtonStateMachine Machine
    {
        get {
            return machine ?? (machine = new ButtonStateMachine(this, false));
        }
    }
    public int CurrentState
    {
        get {
            return Machine.State;
        }
    }
    public KitTransition RunningTransition
    {
        get {
            return Machine.Running;
        }
    }
    public bool FinishesPressTransition
    {
        get {
            return finishPressTransition;
        }
    }

    public override KitTransitionList[] TransitionSets
    {
        get {
            return stateTransitions;
        }
        set {
            stateTransitions = value;
        }
    }
    protected override string[] StateLabels
    {
        get {
            return labelPerState;
        }
    }
    protected override int ShownState
    {
        get {
            return CurrentState;
        }
    }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    public override void Start()
    {
        if (started)
            return;
        started = true;
        base.Start();
        if (!Application.isPlaying)
            return;
        ControlKit.TakeSubjects(stateTransitions, gameObject, label);
        if (collider == null)
            CreateFittedCollider();
    }

    public override void OnEnable()
    {
        if (!Application.isPlaying || !started)
            return;
        Machine.Forget();
        SetButtonState((int)(isEnabled ? UIButton.ButtonState.Idle : UIButton.ButtonState.Inactive), true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        Machine.Stop(KitAnimationPump.Exists && !shuttingDown);
    }

    public override bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            isEnabled = value;
            SetButtonState((int)(value? UIButton.ButtonState.Idle: UIButton.ButtonState.Inactive));
        }
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (RunPointerHandlers(ref ptr))
            Machine.React(ref ptr, collider, hoverSound, fireWhileHeld, fireOn);
    }

    public void Fire(bool withSound)
    {
        ControlKit.Notify(withSound ? fireSound : null, notifyTarget, notifyMethod, fireDelay);
        if (changeHandlers != null)
            changeHandlers(this);
    }

    public void SetButtonState(int s) { SetButtonState(s, false); }

    public virtual void SetButtonState(int s, bool instant) { Machine.Change(s, instant); }

    public void ShowButtonState(int s)
    {
        if (s >= 0 && s < labelPerState.Length)
            ShowLabelForState(s);
        isEnabled = s != (int)UIButton.ButtonState.Inactive;
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        var button = source as UIPlainButton;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            Machine.TakeRunning(button.Machine);
            if (Application.isPlaying)
                SetButtonState(button.CurrentState);
        }
        ControlKit.CopyFiring(this, button, flags, UIButton.SoundFields, UIButton.OptionFields);
    }
}
