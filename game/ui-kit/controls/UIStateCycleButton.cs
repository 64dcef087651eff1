using VarurIzorov;

// A button that steps through its states, one per activation, wrapping round; its last state is
// the look shown while it is disabled and is not part of the cycle.
public class UIStateCycleButton : SpriteControlBase
{
    public static readonly string[] DefaultStateNames = { "State 0", UIButton.StateNames[3] };
    public static readonly string[] TransitionNames = { "Enter state 0", "Enter disabled" };
    // The fields a copy takes with its sounds and with its options.
    public static readonly string[] SoundFields = { "toggleSound" };
    public static readonly string[] OptionFields = { "initialState" };

    public StateAnimation[] states = { new StateAnimation(DefaultStateNames[0]),
                                       new StateAnimation(DefaultStateNames[1]) };
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel,
                                      ControlKit.KeepLabel };
    public KitTransitionList[] stateTransitions = {
        new KitTransitionList(new[] { new KitTransition(TransitionNames[0]) }),
        new KitTransitionList(new[] { new KitTransition(TransitionNames[1]) }),
    };
    protected KitTransition runningTransition;
    public SpriteRoot[] overlaySprites = new SpriteRoot[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource toggleSound;
    OverlayLooks overlayLooks;
    protected int currentState;
    protected bool changedWhileInactive;
    public int initialState;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool noHoverLooks;

    public static UIStateCycleButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIStateCycleButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIStateCycleButton>(name, position, rotation);
    }

    public override StateAnimation[] States
    {
        get {
            return states;
        }
        set {
            states = value;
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
            return states[currentState].name;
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

    public override void Start()
    {
        if (HasStarted)
            return;
        ShowFirstFrame(initialState < states.Length ? states[initialState] : null);
        base.Start();
        layerSets = new[] { overlaySprites };
        if (Application.isPlaying)
        {
            // The looks are the states, then hover and press.
            int n = states.Length;
            var looks = new string[n + 2];
            for (int i = 0; i < n; ++i)
                looks[i] = states[i].name;
            looks[n] = UIButton.StateNames[1];
            looks[n + 1] = UIButton.StateNames[2];
            overlayLooks = new OverlayLooks(overlaySprites, looks, "cycling button " + name, n, n + 1);
            for (int i = 0; i < n; ++i)
            {
                KitTransition entry = ControlKit.FirstTransition(stateTransitions, i);
                if (entry == null)
                    continue;
                entry.MainSubject = gameObject;
                overlayLooks.JoinTransitions(i, new[] { entry });
                if (label != null)
                    entry.AddSubSubject(label.gameObject);
            }
            if (collider == null)
                CreateFittedCollider();
            EnterState(currentState, true);
        }
        if (batched && hidden)
            SetHidden(true);
    }

    public override void OnEnable()
    {
        base.OnEnable();
        // Shown now, but told already when it changed.
        if (changedWhileInactive)
        {
            EnterState(currentState);
            changedWhileInactive = false;
        }
    }

    public virtual void EnterState(string stateName) { EnterState(stateName, false); }

    public virtual void EnterState(string stateName, bool instant)
    {
        for (int i = 0; i < states.Length; ++i)
            if (string.Equals(states[i].name, stateName, System.StringComparison.Ordinal))
            {
                EnterState(i, instant);
                return;
            }
    }

    public virtual void EnterState(int s) { EnterState(s, false); }

    public virtual void EnterState(int s, bool instant)
    {
        currentState = ControlKit.CycleState(s, states.Length);
        if (!gameObject.active)
        {
            changedWhileInactive = true;
            if (changeHandlers != null)
                changeHandlers(this);
            return;
        }
        PlayStateAnimation(currentState);
        ShowLabelForState(currentState);
        FitCollider();
        if (overlayLooks != null)
            overlayLooks.Show(currentState, hidden);
        if (runningTransition != null)
            runningTransition.FinishAll();
        if (!instant)
        {
            runningTransition = ControlKit.FirstTransition(stateTransitions, currentState);
            if (runningTransition != null)
                runningTransition.Start();
        }
        if (changeHandlers != null && !changedWhileInactive)
            changeHandlers(this);
    }

    public int AdvanceState()
    {
        EnterState(currentState + 1);
        return currentState;
    }

    void ShowDisabled()
    {
        int last = states.Length - 1;
        PlayStateAnimation(last);
        ShowLabelForState(last);
        if (overlayLooks != null)
            overlayLooks.Play(last);
        if (runningTransition != null)
            runningTransition.FinishAll();
        runningTransition = ControlKit.FirstTransition(stateTransitions, last);
        if (runningTransition != null)
            runningTransition.Start();
    }

    public override bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            isEnabled = value;
            if (!value)
                ShowDisabled();
            else
                EnterState(currentState);
        }
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (!RunPointerHandlers(ref ptr))
            return;
        if (ptr.eventKind == fireOn)
        {
            AdvanceState();
            if (wasDestroyed || this == null)
                return;
            ControlKit.Notify(toggleSound, notifyTarget, notifyMethod, fireDelay);
        }
        if (overlayLooks != null)
            overlayLooks.FollowPointer(ref ptr, collider, currentState, !noHoverLooks, hidden);
        base.ReactToPointer(ref ptr);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UIStateCycleButton;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            runningTransition = button.runningTransition;
            if (Application.isPlaying)
                EnterState(button.currentState);
        }
        ControlKit.CopyFiring(this, button, flags, SoundFields, OptionFields);
    }
}
