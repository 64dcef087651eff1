using VarurIzorov;

// The state-cycling button for objects that are not kit sprites: its states are names, its look
// whatever their transitions animate; a click steps it on.
public class UIStateCycleButtonPlain : PlainControlBase
{
    public string[] stateNames = (string[])UIStateCycleButton.DefaultStateNames.Clone();
    public KitTransitionList[] stateTransitions = {
        new KitTransitionList(new[] { new KitTransition(UIStateCycleButton.TransitionNames[0]) }),
        new KitTransitionList(new[] { new KitTransition(UIStateCycleButton.TransitionNames[1]) }),
    };
    protected KitTransition runningTransition;
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel,
                                      ControlKit.KeepLabel };
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource toggleSound;
    protected int currentState;
    public int initialState;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;

    public static UIStateCycleButtonPlain Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIStateCycleButtonPlain Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIStateCycleButtonPlain>(name, position, rotation);
    }

    public override string[] StateNames
    {
        get {
            return stateNames;
        }
    }
    public int CurrentState
    {
        get {
            return currentState;
        }
    }
    public string CurrentStateName
    {
        get {
            return stateNames[currentState];
        }
    }
    protected override bool RebuildsTransitionsOnCopy
    {
        get {
            return true;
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
            return currentState;
        }
    }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    public override void Awake()
    {
        base.Awake();
        currentState = initialState;
    }

    // The initial state is not shown until the first change.
    public override void Start()
    {
        base.Start();
        if (!Application.isPlaying)
            return;
        for (int i = 0; i < stateNames.Length; ++i)
        {
            KitTransition entry = ControlKit.FirstTransition(stateTransitions, i);
            if (entry == null)
                continue;
            entry.MainSubject = gameObject;
            if (label != null)
                entry.AddSubSubject(label.gameObject);
        }
        if (collider == null)
            CreateFittedCollider();
    }

    public virtual void EnterState(string stateName)
    {
        int index = System.Array.IndexOf(stateNames, stateName);
        if (index >= 0)
            EnterState(index);
    }

    public virtual void EnterState(int s)
    {
        currentState = ControlKit.CycleState(s, stateNames.Length);
        ShowLabelForState(currentState);
        Run(currentState);
    }

    void Run(int state)
    {
        if (runningTransition != null)
            runningTransition.FinishAll();
        runningTransition = ControlKit.FirstTransition(stateTransitions, state);
        if (runningTransition != null)
            runningTransition.Start();
    }

    public int AdvanceState()
    {
        EnterState(currentState + 1);
        if (changeHandlers != null)
            changeHandlers(this);
        return currentState;
    }

    public override bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            isEnabled = value;
            if (value)
            {
                EnterState(currentState);
                return;
            }
            ShowLabelForState(stateNames.Length - 1);
            Run(stateNames.Length - 1);
        }
    }

    // The state moves on a click; only the method invocation follows the fire event.
    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (!RunPointerHandlers(ref ptr))
            return;
        if (ptr.EventKind == PointerEventKind.Click)
        {
            AdvanceState();
            if (shuttingDown || this == null)
                return;
            if (toggleSound != null)
                toggleSound.PlayOneShot(toggleSound.clip);
        }
        if (ptr.eventKind == fireOn && notifyTarget != null && notifyMethod.Length > 0)
            notifyTarget.Invoke(notifyMethod, fireDelay);
        base.ReactToPointer(ref ptr);
    }

    public override void Copy(IUIObject source, int flags)
    {
        base.Copy(source, flags);
        var button = source as UIStateCycleButtonPlain;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            runningTransition = button.runningTransition;
            if (Application.isPlaying)
                EnterState(button.currentState);
        }
        ControlKit.CopyFiring(this, button, flags, UIStateCycleButton.SoundFields, UIStateCycleButton.OptionFields);
    }
}
