using VarurIzorov;

// The push button: pointer events move it through four looks, and on its fire event it plays its
// sound, calls a method by name on its target script and tells its change handlers.
public class UIButton : SpriteControlBase, INotifyButton, IButtonStateOwner
{
    public enum ButtonState
    {
        Idle = 0,
        Hover = 1,
        Pressed = 2,
        Inactive = 3,
    }

    public static readonly string[] StateNames = { "Idle", "Hover", "Pressed", "Inactive" };
    // The animation names an overlay sprite marks its look of each state with.
    public static readonly string[] OverlayNames = { "Idle overlay", "Hover overlay", "Pressed overlay",
                                                     "Inactive overlay" };
    // The fields a copy takes with its sounds and with its options.
    public static readonly string[] SoundFields = { "hoverSound", "fireSound" };
    public static readonly string[] OptionFields = { "fireWhileHeld" };
    // What a button that cannot be used multiplies its tint by when its disabled state has no
    // picture of its own: its idle picture alone reads as a button that can.
    public static readonly Color DisabledShade = new Color(0.45f, 0.45f, 0.45f, 1f);

    public Vector2[] stateTextureOffsets;
    public StateAnimation[] states = {
        new StateAnimation(StateNames[0]),
        new StateAnimation(StateNames[1]),
        new StateAnimation(StateNames[2]),
        new StateAnimation(StateNames[3]),
    };
    public KitTransitionList[] stateTransitions = MakeStateTransitions();
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel,
                                      ControlKit.KeepLabel };
    public SpriteRoot[] overlaySprites = new SpriteRoot[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource hoverSound;
    public AudioSource fireSound;
    OverlayLooks overlayLooks;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool fireWhileHeld;
    public bool finishPressTransition;
    ButtonStateMachine machine;

    // The four states' transition sets, each transition named after the state it leads from.
    public static KitTransitionList[] MakeStateTransitions()
    {
        return new[] {
            Transitions(ButtonState.Hover, ButtonState.Pressed, ButtonState.Inactive),
            Transitions(ButtonState.Idle, ButtonState.Pressed),
            Transitions(ButtonState.Idle, ButtonState.Hover),
            Transitions(ButtonState.Idle, ButtonState.Hover, ButtonState.Pressed),
        };
    }

    static KitTransitionList Transitions(params ButtonState[] from)
    {
        var list = new KitTransition[from.Length];
        for (int i = 0; i < from.Length; ++i)
            list[i] = new KitTransition("From " + StateNames[(int)from[i]]);
        return new KitTransitionList(list);
    }

    public static UIButton Create(string name, Vector3 position) { return Create(name, position, Quaternion.identity); }

    public static UIButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIButton>(name, position, rotation);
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
    protected ButtonStateMachine Machine
    {
        get {
            return machine ?? (machine = new ButtonStateMachine(this, true));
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

    public void SetNotify(MonoBehaviour target, string method)
    {
        notifyTarget = target;
        notifyMethod = method ?? "";
    }

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    // The idle state's first frame is what a new button shows.
    public override void Start()
    {
        if (HasStarted)
            return;
        ShowFirstFrame(states.Length > 0 ? states[0] : null);
        base.Start();
        if (Application.isPlaying)
        {
            layerSets = new[] { overlaySprites };
            ControlKit.TakeSubjects(stateTransitions, gameObject, label);
            overlayLooks = new OverlayLooks(overlaySprites, OverlayNames, "button " + name);
            for (int s = 0; s < 4; ++s)
                if (stateTransitions[s] != null)
                    overlayLooks.JoinTransitions(s, stateTransitions[s].list);
            overlayLooks.Begin(Mathf.Clamp(CurrentState, 0, 3));
            if (collider == null)
                CreateFittedCollider();
            PlayStateAnimation(CurrentState);
        }
        if (batched && hidden)
            SetHidden(true);
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (Application.isPlaying && HasStarted)
        {
            Machine.Forget();
            SetButtonState((int)(isEnabled ? ButtonState.Idle : ButtonState.Inactive), true);
        }
    }

    public override void OnDisable()
    {
        base.OnDisable();
        Machine.Stop(KitAnimationPump.Exists && !wasDestroyed);
    }

    public override bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            bool was = isEnabled;
            isEnabled = value;
            if (!value)
                SetButtonState((int)ButtonState.Inactive);
            else if (!was)
                SetButtonState((int)ButtonState.Idle);
        }
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (RunPointerHandlers(ref ptr))
            Machine.React(ref ptr, collider, hoverSound, fireWhileHeld, fireOn);
    }

    // After the button's reaction: whether the event was the one it fires on and the button is still
    // there, enabled and shown, to act on it.
    protected bool FiredBy(ref POINTER_INFO ptr)
    {
        return !wasDestroyed && this != null && isEnabled && !hidden && ptr.eventKind == fireOn;
    }

    // The target's method runs after the delay, even when the handlers destroy the button.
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
        ApplyTextureOffset(stateTextureOffsets, s);
        PlayStateAnimation(s);
        if (s >= 0 && s < labelPerState.Length)
            ShowLabelForState(s);
        isEnabled = s != (int)ButtonState.Inactive;
        SetShade(!isEnabled && DrawsIdlePicture(s) ? DisabledShade : Color.white);
        FitCollider();
        if (overlayLooks != null && s >= 0 && s < 4)
            overlayLooks.Show(s, hidden);
    }

    // The state shows the idle state's frames at the idle state's texture offset, or no frames of
    // its own at all.
    bool DrawsIdlePicture(int state)
    {
        const int idle = (int)ButtonState.Idle;
        if (stateTextureOffsets != null && state < stateTextureOffsets.Length && idle < stateTextureOffsets.Length &&
            stateTextureOffsets[state] != stateTextureOffsets[idle])
            return false;
        FrameSequence shown = animations != null && state < animations.Length ? animations[state] : null;
        if (shown == null || shown.FrameCount == 0)
            return true;
        FrameSequence first = animations[idle];
        if (first == null || first.FrameCount != shown.FrameCount)
            return false;
        for (int i = 0; i < shown.FrameCount; ++i)
            if (shown.FrameAtIndex(i).texRect != first.FrameAtIndex(i).texRect)
                return false;
        return true;
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UIButton;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            Machine.TakeRunning(button.Machine);
            if (Application.isPlaying)
                SetButtonState(button.CurrentState);
        }
        ControlKit.CopyFiring(this, button, flags, SoundFields, OptionFields);
    }
}
