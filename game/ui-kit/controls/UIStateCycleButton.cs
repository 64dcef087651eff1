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

    public StateAnimation[] states = { new StateAnimation(DefaultStateNames[0]), new StateAnimation(DefaultStateNames[1]) };
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel };
    public KitTransitionList[] stateTransitions =
    {
        new KitTransitionList(new[] { new KitTransition(TransitionNames[0]) }),
        new KitTransitionList(new[] { new KitTransition(TransitionNames[1]) }),
    };
    protected KitTransition runningTransition;
    public SpriteRoot[] overlaySprites = new SpriteRoot[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource toggleSound;
    protected int[,] overlayStateIndex;
    protected int currentState;
    protected bool changedWhileInactive;
    public int initialState;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool noHoverLooks;
    protected int hoverLook;
    protected int pressLook;
    protected int shownOverlayLook;

    public static UIStateCycleButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIStateCycleButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIStateCycleButton>(name, position, rotation);
    }

    public override StateAnimation[] States { get { return states; } set { states = value; } }
    public int CurrentState { get { return currentState; } }
    public string CurrentStateName { get { return states[currentState].name; } }
    protected override bool RebuildsTransitionsOnCopy { get { return true; } }

    public override KitTransitionList[] TransitionSets { get { return stateTransitions; } set { stateTransitions = value; } }
    public override string GetLabelForState(int i) { return labelPerState[i]; }

    public override void SetLabelForState(int i, string text)
    {
        labelPerState[i] = text;
        if (i == currentState)
            ShowLabelForState(i);
    }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    protected override bool LabelJoinsTransitions { get { return true; } }

    public override void Awake()
    {
        base.Awake();
        currentState = initialState;
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        if (initialState < states.Length && states[initialState].frames != null && states[initialState].frames.Length > 0)
        {
            currentFrame = new SPRITE_FRAME(states[initialState].frames[0]);
            shownUV = currentFrame.texRect;
        }
        base.Start();
        layerSets = new[] { overlaySprites };
        if (Application.isPlaying)
        {
            int n = states.Length;
            overlayStateIndex = new int[overlaySprites.Length, n + 3];
            hoverLook = n + 1;
            pressLook = n + 2;
            for (int i = 0; i < n; ++i)
            {
                KitTransition entry = ControlKit.FirstTransition(stateTransitions, i);
                if (entry == null)
                    continue;
                entry.MainSubject = gameObject;
                for (int j = 0; j < overlaySprites.Length; ++j)
                {
                    if (overlaySprites[j] == null)
                        continue;
                    overlayStateIndex[j, i] = overlaySprites[j].FindAnimIndex(states[i].name);
                    if (overlayStateIndex[j, i] != -1)
                        entry.AddSubSubject(overlaySprites[j].gameObject);
                }
                if (label != null)
                    entry.AddSubSubject(label.gameObject);
            }
            for (int j = 0; j < overlaySprites.Length; ++j)
            {
                if (overlaySprites[j] == null)
                {
                    Debug.LogError("The cycling button " + name + " has an empty overlay sprite slot, which is skipped.");
                    continue;
                }
                overlayStateIndex[j, hoverLook] = overlaySprites[j].FindAnimIndex(UIButton.StateNames[1]);
                overlayStateIndex[j, pressLook] = overlaySprites[j].FindAnimIndex(UIButton.StateNames[2]);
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
        currentState = s % (states.Length - 1);
        if (!gameObject.active)
        {
            changedWhileInactive = true;
            if (changeHandlers != null)
                changeHandlers(this);
            return;
        }
        PlayState(currentState);
        ShowLabelForState(currentState);
        FitCollider();
        SetOverlayLook(currentState);
        if (overlayStateIndex != null)
            for (int j = 0; j < overlaySprites.Length; ++j)
            {
                if (overlaySprites[j] == null)
                    continue;
                if (overlayStateIndex[j, currentState] != -1)
                {
                    overlaySprites[j].SetHidden(hidden);
                    overlaySprites[j].StartAnimAt(overlayStateIndex[j, currentState]);
                }
                else
                    overlaySprites[j].SetHidden(true);
            }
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

    void PlayState(int state)
    {
        if (animations != null && state < animations.Length && animations[state].FrameCount > 0)
            StartAnimAt(state);
    }

    public int AdvanceState()
    {
        EnterState(currentState + 1);
        return currentState;
    }

    void ShowDisabled()
    {
        int last = states.Length - 1;
        PlayState(last);
        ShowLabelForState(last);
        if (overlayStateIndex != null)
            for (int j = 0; j < overlaySprites.Length; ++j)
                if (overlaySprites[j] != null && overlayStateIndex[j, last] != -1)
                    overlaySprites[j].StartAnimAt(overlayStateIndex[j, last]);
        if (runningTransition != null)
            runningTransition.FinishAll();
        runningTransition = ControlKit.FirstTransition(stateTransitions, last);
        if (runningTransition != null)
            runningTransition.Start();
    }

    void SetOverlayLook(int look)
    {
        if (look == shownOverlayLook || overlayStateIndex == null)
            return;
        shownOverlayLook = look;
        for (int j = 0; j < overlaySprites.Length; ++j)
        {
            if (overlaySprites[j] == null)
                continue;
            if (overlayStateIndex[j, look] != -1)
            {
                overlaySprites[j].SetHidden(false);
                overlaySprites[j].StartAnimAt(overlayStateIndex[j, look]);
            }
            else
                overlaySprites[j].SetHidden(true);
        }
    }

    public override bool IsEnabled
    {
        get { return isEnabled; }
        set
        {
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
        switch (ptr.EventKind)
        {
            case PointerEventKind.Down:
            case PointerEventKind.DragMove:
                if (!noHoverLooks)
                    SetOverlayLook(pressLook);
                break;
            case PointerEventKind.Up:
            case PointerEventKind.Click:
                bool over = ptr.pointerKind != (int)PointerKind.Finger && collider != null && ptr.lastHit.collider == collider;
                SetOverlayLook(over && !noHoverLooks ? hoverLook : currentState);
                break;
            case PointerEventKind.HoverMove:
                if (!noHoverLooks)
                    SetOverlayLook(hoverLook);
                break;
            case PointerEventKind.HoverOff:
            case PointerEventKind.UpOff:
                SetOverlayLook(currentState);
                break;
        }
        base.ReactToPointer(ref ptr);
    }

    public override void CopyFrom(SpriteRoot s)
    {
        Copy(s, (int)CopyParts.Everything);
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
