using VarurIzorov;

// A sprite toggle of an exclusive group: its fire event always switches it on, and switching a
// member on switches the others of its group off.
public class UIGroupToggle : SpriteControlBase, IExclusiveMember
{
    public enum ToggleState
    {
        On = 0,
        Off = 1,
        Disabled = 2,
    }

    public static readonly string[] StateNames = { "On", "Off", UIButton.StateNames[3] };
    // The overlay looks: on, off, disabled, hover and pressed.
    public static readonly string[] OverlayNames = {
        "On overlay", "Off overlay", UIButton.OverlayNames[3], UIButton.OverlayNames[1], UIButton.OverlayNames[2],
    };
    const int HoverLook = 3, PressedLook = 4;
    // Which transition of a state's set leads there from each old state; -1 when there is no change.
    static readonly int[,] TransitionIndex = { { -1, 0, 1 }, { 0, -1, 1 }, { 0, 1, -1 } };
    // The fields a copy takes with its sounds and with its options.
    public static readonly string[] SoundFields = { "fireSound" };
    public static readonly string[] OptionFields = { "defaultValue" };

    public Vector2[] stateTextureOffsets;
    protected ExclusiveGroup exclusiveGroup;
    public StateAnimation[] states = {
        new StateAnimation(StateNames[0]),
        new StateAnimation(StateNames[1]),
        new StateAnimation(StateNames[2]),
    };
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel };
    public KitTransitionList[] stateTransitions = MakeStateTransitions();
    protected KitTransition runningTransition;
    public SpriteRoot[] overlaySprites = new SpriteRoot[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource fireSound;
    OverlayLooks overlayLooks;
    protected int toggleState;
    public bool value;
    public bool groupByParent = true;
    public int groupId;
    public bool defaultValue;
    protected bool changedWhileInactive;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool noHoverLooks;

    // The three states' transition sets, each transition named after the state it leads from.
    public static KitTransitionList[] MakeStateTransitions()
    {
        return new[] {
            Transitions(StateNames[1], UIButton.StateNames[3]),
            Transitions(StateNames[0], UIButton.StateNames[3]),
            Transitions(StateNames[0], StateNames[1]),
        };
    }

    static KitTransitionList Transitions(string from0, string from1)
    {
        return new KitTransitionList(new[] { new KitTransition("From " + from0), new KitTransition("From " + from1) });
    }

    public static UIGroupToggle Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIGroupToggle Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIGroupToggle>(name, position, rotation);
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
            return toggleState;
        }
    }
    public ExclusiveGroup Group
    {
        get {
            return exclusiveGroup;
        }
    }

    public virtual bool Value
    {
        get {
            return value;
        }
        set {
            SetValue(value);
        }
    }

    public new string name { get { return gameObject.name;
}
set { gameObject.name = value; }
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
        return toggleState;
    }
}

public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
{
    notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
}

int StateOf(bool on) { return StateOf(isEnabled, on); }

public static int StateOf(bool enabled, bool on)
{
    return (int)(!enabled ? ToggleState.Disabled : on ? ToggleState.On : ToggleState.Off);
}

public override void Awake()
{
    base.Awake();
    value = defaultValue;
}

public override void Start()
{
    if (HasStarted)
        return;
    ShowFirstFrame(states[StateOf(defaultValue)]);
    base.Start();
    layerSets = new[] { overlaySprites };
    toggleState = StateOf(value);
    ApplyTextureOffset(stateTextureOffsets, toggleState);
    if (Application.isPlaying)
    {
        ControlKit.TakeSubjects(stateTransitions, gameObject, label);
        overlayLooks =
            new OverlayLooks(overlaySprites, OverlayNames, "toggle " + gameObject.name, HoverLook, PressedLook);
        for (int look = 0; look < 3; ++look)
            overlayLooks.JoinTransitions(look, stateTransitions[look].list);
        overlayLooks.Begin(toggleState);
        if (collider == null)
            CreateFittedCollider();
        SetValue(value, true);
        SetGroup(ExclusiveGroup.KeyFor(transform, groupByParent, groupId));
    }
    if (batched && hidden)
        SetHidden(true);
}

public override void OnEnable()
{
    base.OnEnable();
    if (changedWhileInactive)
    {
        changedWhileInactive = false;
        RefreshState();
    }
}

public override void Release()
{
    base.Release();
    LeaveGroup();
}

void LeaveGroup()
{
    ExclusiveGroup.Leave(exclusiveGroup, this);
    exclusiveGroup = null;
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
            RefreshState();
    }
}

public override void ReactToPointer(ref POINTER_INFO ptr)
{
    if (!RunPointerHandlers(ref ptr))
        return;
    if (ptr.eventKind == fireOn)
    {
        Value = true;
        if (wasDestroyed || this == null)
            return;
        ControlKit.Notify(fireSound, notifyTarget, notifyMethod, fireDelay);
    }
    if (overlayLooks != null)
        overlayLooks.FollowPointer(ref ptr, collider, toggleState, !noHoverLooks, hidden);
    base.ReactToPointer(ref ptr);
}

public void SetValue(bool v) { SetValue(v, false); }

// The others of the group hear their change before this one.
public virtual void SetValue(bool v, bool instant)
{
    bool old = value;
    value = v;
    if (v && exclusiveGroup != null)
        exclusiveGroup.SwitchOffAllBut(this);
    RefreshState(instant);
    if (value != old && changeHandlers != null)
        changeHandlers(this);
}

public void RefreshState() { RefreshState(false); }

public virtual void RefreshState(bool instant)
{
    if (geometry == null || !HasStarted)
        return;
    int old = toggleState;
    toggleState = StateOf(value);
    ApplyTextureOffset(stateTextureOffsets, toggleState);
    if (!gameObject.active)
    {
        changedWhileInactive = true;
        return;
    }
    PlayStateAnimation(toggleState);
    ShowLabelForState(toggleState);
    FitCollider();
    SetOverlayLook(toggleState);
    if (instant)
        return;
    if (runningTransition != null && toggleState != old)
        runningTransition.FinishAll();
    RunTransition(toggleState, old);
}

// Which transition of the new state's set to run, -1 for none.
public static int PickTransition(int next, int old)
{
    return next >= 0 && next < 3 ? (old >= 0 && old < 3 ? TransitionIndex[next, old] : 0) : -1;
}

protected void RunTransition(int next, int old)
{
    int index = PickTransition(next, old);
    if (index < 0 || next >= stateTransitions.Length)
    {
        runningTransition = null;
        return;
    }
    runningTransition = stateTransitions[next].list[index];
    runningTransition.Start();
}

void SetOverlayLook(int look)
{
    if (overlayLooks != null)
        overlayLooks.Change(look, hidden);
}

void ShowDisabled()
{
    int d = states.Length - 1;
    PlayStateAnimation(d);
    ShowLabelForState(d);
    if (overlayLooks != null)
        overlayLooks.Play(d);
    if (runningTransition != null)
        runningTransition.FinishAll();
    RunTransition((int)ToggleState.Disabled, toggleState);
    toggleState = (int)ToggleState.Disabled;
    ApplyTextureOffset(stateTextureOffsets, toggleState);
}

public void SetGroup(int key)
{
    groupId = key;
    exclusiveGroup = ExclusiveGroup.Move(exclusiveGroup, key, this, value);
}

public void SetGroup(GameObject go) { SetGroup(go.transform.GetHashCode()); }

public void SetGroup(object o) { SetGroup(o.GetHashCode()); }

public override void Copy(SpriteRoot s, int flags)
{
    base.Copy(s, flags);
    var toggle = s as UIGroupToggle;
    if (toggle == null)
        return;
    if ((flags & (int)CopyParts.Status) != 0)
    {
        toggleState = toggle.toggleState;
        runningTransition = toggle.runningTransition;
        if (Application.isPlaying)
            Value = toggle.Value;
    }
    if ((flags & (int)CopyParts.Options) != 0)
        exclusiveGroup = toggle.exclusiveGroup;
    ControlKit.CopyFiring(this, toggle, flags, SoundFields, OptionFields);
}
}
