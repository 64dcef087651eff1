using VarurIzorov;

// The base of the controls without a sprite of their own: the label, payload, container, handler
// chains and drag-and-drop of the sprite controls, for objects whose look is their label, their
// transitions and their children.
public abstract class PlainControlBase : MonoBehaviour,
                                         IPointerGate,
                                         IStatefulControl,
                                         IDragDropControl,
                                         ISpriteTextOwner
{
    public string labelText;
    public SpriteText label;
    public object payload;
    protected IChildContainer container;
    protected PointerHandler pointerHandlers;
    protected ChangeHandler changeHandlers;
    protected DragTracker dragTracker = new DragTracker();
    public float labelOffsetZ = -0.1f;
    public bool labelInCollider;
    public int labelAnchor = 4;
    public int labelAlignment = 1;
    protected bool shuttingDown;
    public bool releasePointersOnDisable;
    protected bool keepOwnCollider;
    protected bool isEnabled = true;
    public bool dragEnabled;
    public LayerMask dropLayers = -1;
    public float dragLift = float.NaN;
    public int returnEasing = -1;
    public float returnDuration = -1.0f;

    public virtual void Awake()
    {
        keepOwnCollider = collider != null;
        if (dragTracker == null || dragTracker.Host == null)
            dragTracker = new DragTracker(this);
    }

    public virtual void Start()
    {
        if (label != null)
            label.ParentControl = this;
        ControlKit.TakeDragDefaults(ref returnEasing, ref returnDuration, ref dragLift);
    }

    public virtual void OnEnable() {}

    public virtual void OnDisable() { ControlKit.ReleaseOnDisable(this, releasePointersOnDisable); }

    public virtual void OnDestroy() { shuttingDown = true; }

    // The label.

    public virtual string Text
    {
        get {
            return labelText;
        }
        set {
            ControlKit.SetText(this, ref label, StateLabels, SetLabelText, value);
        }
    }

    protected void SetLabelText(string value)
    {
        ControlKit.SetLabelText(ref label, ref labelText, value, MakeOwnLabel);
        if (label != null && labelInCollider)
            FitCollider();
    }

    SpriteText MakeOwnLabel()
    {
        SpriteText made = ControlKit.MakeLabel(this, labelOffsetZ, labelAnchor, labelAlignment);
        if (made != null)
            made.Start();
        return made;
    }

    public virtual bool LabelInCollider
    {
        get {
            return labelInCollider;
        }
        set {
            labelInCollider = value;
            FitCollider();
        }
    }

    public bool IsHidden
    {
        get {
            return false;
        }
    }

    public void OnTextRebuilt(SpriteText text)
    {
        if (labelInCollider)
            FitCollider();
    }

    public void ShowLabelForState(int state) { ControlKit.ShowLabelForState(this, label, state); }

    // The collider: grown to take the label in, never shrunk.

    public virtual void CreateFittedCollider()
    {
        if (keepOwnCollider)
            return;
        gameObject.AddComponent(typeof(BoxCollider));
        FitCollider();
    }

    public virtual void FitCollider()
    {
        var box = collider as BoxCollider;
        if (keepOwnCollider || box == null)
            return;
        Vector3 left, right;
        if (labelInCollider && label != null && ControlKit.LabelCorners(transform, label, out left, out right))
        {
            Vector3 min = box.center - box.size * 0.5f, max = box.center + box.size * 0.5f;
            min = Vector3.Min(min, Vector3.Min(left, right));
            max = Vector3.Max(max, Vector3.Max(left, right));
            Vector3 size = max - min;
            size.z = Mathf.Max(size.z, SpriteControlBase.MinColliderDepth);
            box.size = size;
            box.center = (min + max) * 0.5f;
        }
        box.isTrigger = true;
    }

    // The control interface.

    public virtual bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            isEnabled = value;
        }
    }
    public virtual bool ReleasePointers
    {
        get {
            return releasePointersOnDisable;
        }
        set {
            releasePointersOnDisable = value;
        }
    }
    public IUIObject Acknowledge(ref POINTER_INFO ptr) { return this; }

    // Only the label is handed to a container.
    public virtual IChildContainer ParentContainer
    {
        get {
            return container;
        }
        set {
            if (container != null && label != null && UIManager.IsAlive(container))
                container.DetachChild(label.gameObject);
            if (value != null && label != null)
                value.AttachChild(label.gameObject);
            container = value;
        }
    }

    public bool AcceptContainer(IChildContainer c)
    {
        if (!ControlKit.FindsContainer(transform, c))
            return false;
        ParentContainer = c;
        return true;
    }

    public virtual bool WantsKeyboardFocus() { return false; }
    public virtual void SetPointerHandler(PointerHandler handler) { pointerHandlers = handler; }
    public virtual void AddPointerHandler(PointerHandler handler) { pointerHandlers += handler; }
    public virtual void RemovePointerHandler(PointerHandler handler) { pointerHandlers -= handler; }
    public virtual void SetChangeHandler(ChangeHandler handler) { changeHandlers = handler; }
    public virtual void AddChangeHandler(ChangeHandler handler) { changeHandlers += handler; }
    public virtual void RemoveChangeHandler(ChangeHandler handler) { changeHandlers -= handler; }

    public virtual void HandlePointer(POINTER_INFO ptr) { ReactToPointer(ref ptr); }

    public virtual void ReactToPointer(ref POINTER_INFO ptr) { ControlKit.PassPointerUp(this, ref ptr); }

    public bool IsGone
    {
        get {
            return shuttingDown;
        }
    }
    // Only the enabled flag counts: a plain control has no hidden state.
    public bool PassesPointersOn
    {
        get {
            return !isEnabled;
        }
    }

    protected bool RunPointerHandlers(ref POINTER_INFO ptr)
    {
        return ControlKit.RunPointerHandlers(this, pointerHandlers, ref ptr);
    }

    // The states.

    public abstract string[] StateNames { get; }
    public virtual int DrawStateInspector(int state, bool expanded) { return 0; }
    public virtual int DrawExtraInspector(int state) { return 0; }
    public virtual void RemapNotifyTarget(object owner, INotifyRemapper remapper) {}
    public virtual string[] ListStateNames() { return StateNames; }
    // A state's transition set, or none for a state the control does not have.
    public virtual KitTransitionList GetTransitionSet(int state)
    {
        KitTransitionList[] sets = TransitionSets;
        return sets != null && state >= 0 && state < sets.Length ? sets[state] : null;
    }
    public abstract KitTransitionList[] TransitionSets { get; set; }
    // The label text of each state, for a control that keeps them (its label, made after start,
    // then joins every state's transitions), and the state it shows.
    protected virtual string[] StateLabels
    {
        get {
            return null;
        }
    }
    protected virtual int ShownState
    {
        get {
            return -1;
        }
    }
    public virtual string GetLabelForState(int state) { return StateLabels != null ? StateLabels[state] : null; }
    public virtual void SetLabelForState(int state, string text)
    {
        ControlKit.SetStateLabel(this, StateLabels, ShownState, state, text);
    }

    public virtual ControlStateInfo GetStateInfo(int state)
    {
        return new ControlStateInfo { transitions = GetTransitionSet(state), label = GetLabelForState(state) };
    }

    public object Payload
    {
        get {
            return payload;
        }
        set {
            payload = value;
        }
    }

    public void Copy(IUIObject source) { Copy(source, (int)CopyParts.Everything); }

    public virtual void Copy(IUIObject source, int flags)
    {
        var control = source as PlainControlBase;
        if (control == null)
            return;
        if ((flags & (int)CopyParts.Animations) != 0)
            ControlKit.CopyTransitions(this, control, control.RebuildsTransitionsOnCopy);
        if ((flags & (int)CopyParts.Label) != 0)
        {
            if (label == null && control.label != null)
            {
                var copy = (GameObject)Instantiate(control.label.gameObject);
                copy.transform.parent = transform;
                copy.transform.localPosition = control.label.transform.localPosition;
                copy.transform.localScale = control.label.transform.localScale;
                copy.transform.localRotation = control.label.transform.localRotation;
            }
            Text = control.Text;
        }
        if ((flags & (int)CopyParts.Look) != 0 && collider != null && control.collider != null &&
            collider.GetType() == control.collider.GetType())
            ControlKit.CopyColliderSettings(control.collider, collider);
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            changeHandlers = control.changeHandlers;
            pointerHandlers = control.pointerHandlers;
        }
        if ((flags & (int)CopyParts.Status) != 0)
        {
            ParentContainer = control.container;
            if (Application.isPlaying)
                IsEnabled = control.IsEnabled;
        }
    }

    protected virtual bool RebuildsTransitionsOnCopy
    {
        get {
            return false;
        }
    }

    // Drag-and-drop, through the tracker.

    public bool DragEnabled
    {
        get {
            return dragEnabled;
        }
        set {
            dragEnabled = value;
        }
    }
    public LayerMask DropLayers
    {
        get {
            return dropLayers;
        }
        set {
            dropLayers = value;
        }
    }
    public bool DragActive
    {
        get {
            return dragTracker.IsDragging;
        }
        set {
            dragTracker.IsDragging = value;
        }
    }
    public GameObject HoverTarget
    {
        get {
            return dragTracker.HoverTarget;
        }
        set {
            dragTracker.SetHoverTarget(value);
        }
    }
    public bool DropAccepted
    {
        get {
            return dragTracker.DropAccepted;
        }
        set {
            dragTracker.DropAccepted = value;
        }
    }

    public float DragLift
    {
        get {
            return dragLift;
        }
        set {
            dragLift = value;
            POINTER_INFO ptr;
            if (dragTracker.IsDragging && UIManager.Exists && UIManager.Instance.FindPointerCapturing(this, out ptr))
                dragTracker.FollowPointer(ptr);
        }
    }

    public int ReturnEasing
    {
        get {
            return returnEasing;
        }
        set {
            returnEasing = value;
        }
    }
    public float ReturnDuration
    {
        get {
            return returnDuration;
        }
        set {
            returnDuration = value;
        }
    }
    public void FollowPointer(POINTER_INFO ptr) { dragTracker.FollowPointer(ptr); }
    public void AbortDrag() { dragTracker.AbortDrag(); }
    public void DeliverDragEvent(KitDragDropParams parms) { dragTracker.DeliverDragEvent(parms); }
    public void AddDragListener(DragListener listener) { dragTracker.AddDragListener(listener); }
    public void RemoveDragListener(DragListener listener) { dragTracker.RemoveDragListener(listener); }
    public void SetDragListener(DragListener listener) { dragTracker.SetDragListener(listener); }
    public void SetDragPointerHandler(PointerHandler handler) { dragTracker.SetDragPointerHandler(handler); }
    public void AddDragPointerHandler(PointerHandler handler) { dragTracker.AddDragPointerHandler(handler); }
    public void RemoveDragPointerHandler(PointerHandler handler) { dragTracker.RemoveDragPointerHandler(handler); }
    public PointerHandler GetDragPointerHandler() { return dragTracker.GetDragPointerHandler(); }
}
