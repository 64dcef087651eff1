using VarurIzorov;

// The group toggle for objects that are not kit sprites: the same value, states, groups and firing,
// shown through its label and its transitions only.
public class UIGroupTogglePlain : PlainControlBase, IExclusiveMember
{
    public enum ToggleState
    {
        On = 0,
        Off = 1,
        Disabled = 2,
    }

    protected ExclusiveGroup exclusiveGroup;
    public string[] stateNames = (string[])UIGroupToggle.StateNames.Clone();
    public KitTransitionList[] stateTransitions = UIGroupToggle.MakeStateTransitions();
    protected KitTransition runningTransition;
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel };
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource fireSound;
    protected int toggleState;
    public bool value;
    public bool groupByParent = true;
    public int groupId;
    public bool defaultValue;
    protected bool changedWhileInactive;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;

    public static UIGroupTogglePlain Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIGroupTogglePlain Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIGroupTogglePlain>(name, position, rotation);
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
            return toggleState;
        }
    }
    public ExclusiveGroup Group
    {
        get {
            return exclusiveGroup;
        }
    }
    public KitTransition RunningTransition
    {
        get {
            return runningTransition;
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

public override void Awake()
{
    base.Awake();
    value = defaultValue;
}

public override void Start()
{
    base.Start();
    toggleState = UIGroupToggle.StateOf(isEnabled, value);
    if (Application.isPlaying)
    {
        ControlKit.TakeSubjects(stateTransitions, gameObject, label);
        if (collider == null)
            CreateFittedCollider();
    }
    Value = value;
    SetGroup(ExclusiveGroup.KeyFor(transform, groupByParent, groupId));
}

public override void OnEnable()
{
    if (changedWhileInactive)
    {
        changedWhileInactive = false;
        RefreshState();
    }
}

public override void OnDestroy()
{
    shuttingDown = true;
    ExclusiveGroup.Leave(exclusiveGroup, this);
    exclusiveGroup = null;
}

public bool Value
{
    get {
        return value;
    }
    set {
        bool old = this.value;
        this.value = value;
        if (value && exclusiveGroup != null)
            exclusiveGroup.SwitchOffAllBut(this);
        RefreshState();
        if (this.value != old && changeHandlers != null)
            changeHandlers(this);
    }
}

public virtual void RefreshState()
{
    int old = toggleState;
    toggleState = UIGroupToggle.StateOf(isEnabled, value);
    if (!gameObject.active)
    {
        changedWhileInactive = true;
        return;
    }
    ShowLabelForState(toggleState);
    if (runningTransition != null)
        runningTransition.FinishAll();
    RunTransition(toggleState, old);
}

void RunTransition(int next, int old)
{
    if (next < 0 || next >= stateTransitions.Length || stateTransitions[next] == null)
        return;
    // An unchanged state runs its set's first transition again.
    int index = Mathf.Max(UIGroupToggle.PickTransition(next, old), 0);
    KitTransition[] list = stateTransitions[next].list;
    runningTransition = index < list.Length ? list[index] : null;
    if (runningTransition != null)
        runningTransition.Start();
}

void ShowDisabled()
{
    ShowLabelForState(stateNames.Length - 1);
    if (runningTransition != null)
        runningTransition.FinishAll();
    RunTransition((int)ToggleState.Disabled, toggleState);
    toggleState = (int)ToggleState.Disabled;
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
        if (shuttingDown || this == null)
            return;
        ControlKit.Notify(fireSound, notifyTarget, notifyMethod, fireDelay);
    }
    base.ReactToPointer(ref ptr);
}

public void SetGroup(int key)
{
    groupId = key;
    exclusiveGroup = ExclusiveGroup.Move(exclusiveGroup, key, this, value);
}

public void SetGroup(GameObject go) { SetGroup(go.transform.GetHashCode()); }

public override void Copy(IUIObject source, int flags)
{
    var toggle = source as UIGroupTogglePlain;
    if (toggle == null)
        return;
    base.Copy(source, flags);
    if ((flags & (int)CopyParts.Options) != 0)
        exclusiveGroup = toggle.exclusiveGroup;
    if ((flags & (int)CopyParts.Status) != 0)
    {
        runningTransition = toggle.runningTransition;
        if (Application.isPlaying)
            Value = toggle.Value;
    }
    ControlKit.CopyFiring(this, toggle, flags, UIGroupToggle.SoundFields, UIGroupToggle.OptionFields);
}
}
