using VarurIzorov;

// What every sprite-drawn control shares: a label made on demand, layer sprites that follow the
// control's look, a box collider fitted for picking, a container, the pointer and change handler
// chains, and drag-and-drop.
public abstract class SpriteControlBase : StateSpriteBase,
                                          IPointerGate,
                                          IStatefulControl,
                                          IDragDropControl,
                                          ISpriteTextOwner
{
    public string labelText;
    public SpriteText label;
    public object payload;
    public SpriteRoot[][] layerSets;
    protected IChildContainer container;
    protected PointerHandler pointerHandlers;
    protected ChangeHandler changeHandlers;
    protected DragTracker dragTracker = new DragTracker();
    protected bool adoptUiCamera;
    public float labelOffsetZ = -0.1f;
    public bool labelInCollider = true;
    public int labelAnchor = 4;
    public int labelAlignment = 1;
    public bool releasePointersOnDisable;
    protected bool keepOwnCollider;
    // The collider is one the control fitted itself: a copy of the control (a list's slot made from
    // a shown one) takes it along and fits it still, to its clipped quad too.
    public bool colliderFitted;
    protected Vector3 hiddenColliderSize;
    protected Vector2 outerTopLeft;
    protected Vector2 outerBottomRight;
    protected bool isEnabled = true;
    public bool dragEnabled;
    public LayerMask dropLayers = -1;
    public float dragLift = float.NaN;
    public int returnEasing = -1;
    public float returnDuration = -1.0f;

    public const float MinColliderDepth = 0.001f;

    // Engine messages.

    public override void Awake()
    {
        base.Awake();
        if (dragTracker == null)
            dragTracker = new DragTracker(this);
        else if (dragTracker.Host == null)
            dragTracker = new DragTracker(this);
        keepOwnCollider = collider != null && !colliderFitted;
        InitQuad();
        AddResizeListener(ForwardResize);
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        // A control started before it woke (its caption set from its parent's Awake, which hid the
        // parent first) has no camera of its own either; the base's start would give it the main
        // camera, which measures its label against the 3D view.
        bool adopt = adoptUiCamera || viewCamera == null;
        base.Start();
        if (UIManager.Exists && adopt && UIManager.Instance.cameraSlots.Length > 0)
            UseCamera(UIManager.Instance.cameraSlots[0].slotCamera);
        ControlKit.TakeDragDefaults(ref returnEasing, ref returnDuration, ref dragLift);
        if (label != null)
        {
            label.Persistent = keepAcrossLevels;
            label.ParentControl = this;
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (batched && geometry != null && hidden)
            geometry.SetHidden(true);
    }

    public override void OnDisable()
    {
        base.OnDisable();
        ControlKit.ReleaseOnDisable(this, releasePointersOnDisable);
    }

    public override void InitQuad()
    {
        adoptUiCamera = viewCamera == null;
        base.InitQuad();
    }

    // The camera reaches the label too; a pixel-sized control then fits its collider again.
    public override void UseCamera(Camera c)
    {
        base.UseCamera(c);
        if (label != null && c != null)
            label.RenderCamera = c;
        if (sizeFromPixels)
            FitCollider();
    }

    // Presentation forwarding: the label and the layers follow, then the collider is fitted again.

    public override bool ClipOn
    {
        get {
            return base.ClipOn;
        }
        set {
            if (noClipping)
                return;
            base.ClipOn = value;
            if (label != null)
                label.Clipped = value;
            ForEachLayer(s => s.ClipOn = value);
            FitCollider();
            ForEachCompanion(s => s.ClipOn = value);
            ClipChanged();
        }
    }

    public override Rect3D ClipArea
    {
        get {
            return base.ClipArea;
        }
        set {
            if (noClipping)
                return;
            base.ClipArea = value;
            if (label != null)
                label.ClippingRect = value;
            ForEachLayer(s => s.ClipArea = value);
            FitCollider();
            ForEachCompanion(s => s.ClipArea = value);
            ClipChanged();
        }
    }

    public override void ClearClip()
    {
        if (noClipping)
            return;
        base.ClearClip();
        if (label != null)
            label.Unclip();
        ForEachLayer(s => s.ClearClip());
        FitCollider();
        ForEachCompanion(s => s.ClearClip());
        ClipChanged();
    }

    // After the control and its parts took a new clip.
    protected virtual void ClipChanged() {}

    public override void Uncut()
    {
        base.Uncut();
        ForEachLayer(s => s.Uncut());
    }
    public override void CutTop(float keep)
    {
        base.CutTop(keep);
        ForEachLayer(s => s.CutTop(keep));
    }
    public override void CutBottom(float keep)
    {
        base.CutBottom(keep);
        ForEachLayer(s => s.CutBottom(keep));
    }
    public override void CutLeft(float keep)
    {
        base.CutLeft(keep);
        ForEachLayer(s => s.CutLeft(keep));
    }
    public override void CutRight(float keep)
    {
        base.CutRight(keep);
        ForEachLayer(s => s.CutRight(keep));
    }

    protected void ForEachLayer(System.Action<SpriteRoot> act)
    {
        if (layerSets == null)
            return;
        foreach (SpriteRoot[] group in layerSets)
            if (group != null)
                foreach (SpriteRoot sprite in group)
                    act(sprite);
    }

    // Sprites a control builds beside itself (a remainder bar, a knob): they take its tint, hiding,
    // clipping and container, after the control's own parts.
    protected virtual void ForEachCompanion(System.Action<SpriteRoot> act) {}

    public override void SetTint(Color c)
    {
        base.SetTint(c);
        ForEachCompanion(s => s.SetTint(c));
    }

    // A hidden control keeps no collider extent, and gets back exactly what it had.
    public override void SetHidden(bool hide)
    {
        if (!HasStarted)
            Start();
        // A hidden control's box is switched off rather than shrunk to nothing, which the physics
        // engine refuses; it shows again with the size it had.
        var box = collider as BoxCollider;
        if (box != null)
        {
            if (hide && !hidden && Application.isPlaying)
            {
                hiddenColliderSize = box.size;
                box.enabled = false;
            }
            else if (!hide && hidden)
            {
                box.size = hiddenColliderSize;
                box.enabled = true;
            }
        }
        base.SetHidden(hide);
        ForEachLayer(s => s.SetHidden(hide));
        if (label != null)
            label.Hide(hide);
        if (!hide)
            FitCollider();
        ForEachCompanion(s => s.SetHidden(hide));
    }

    public override void CopyFrom(SpriteRoot s) { Copy(s, (int)CopyParts.Everything); }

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
        if (made == null)
            return null;
        made.Persistent = keepAcrossLevels;
        if (viewCamera != null)
            made.renderCamera = viewCamera;
        made.Start();
        // A label made for a control that a list or panel has hidden or switched off stays out of
        // sight with it until the control shows again.
        if (hidden)
            made.Hide(true);
        if (!gameObject.active)
            made.gameObject.active = false;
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
            return hidden;
        }
    }

    public void OnTextRebuilt(SpriteText text)
    {
        if (labelInCollider)
            FitCollider();
        MeasureOuterEdges();
    }

    public void ShowLabelForState(int state) { ControlKit.ShowLabelForState(this, label, state); }

    // The collider.

    public virtual void CreateFittedCollider()
    {
        if (keepOwnCollider || !Application.isPlaying || !HasStarted)
            return;
        var box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
        colliderFitted = true;
        box.isTrigger = true;
        // A zero box would become the physics engine's unit box, touchable while hidden: it is
        // switched off instead, and fitted when the control shows.
        if (hidden)
        {
            hiddenColliderSize = box.size;
            box.enabled = false;
        }
        else
            FitCollider();
    }

    public virtual void FitCollider()
    {
        if (wasDestroyed || geometry == null || keepOwnCollider || hidden)
            return;
        var box = collider as BoxCollider;
        if (box == null)
            return;
        Vector3[] vertices = geometry.Vertices;
        if (vertices == null || vertices.Length < 4)
            return;
        Vector3 a = vertices[0], b = vertices[0];
        for (int i = 1; i < 4; ++i)
        {
            a = Vector3.Min(a, vertices[i]);
            b = Vector3.Max(b, vertices[i]);
        }
        Vector3 left, right;
        if (labelInCollider && label != null && ControlKit.LabelCorners(transform, label, out left, out right))
        {
            a.x = Mathf.Min(a.x, left.x);
            a.y = Mathf.Min(a.y, right.y);
            b.x = Mathf.Max(b.x, right.x);
            b.y = Mathf.Max(b.y, left.y);
        }
        // The physics engine refuses a box without depth, and one clipped away to nothing is
        // switched off until it shows again.
        Vector3 size = b - a;
        size.z = Mathf.Max(size.z, MinColliderDepth);
        box.isTrigger = true;
        if (size.x <= 0 || size.y <= 0)
        {
            box.enabled = false;
            return;
        }
        box.size = size;
        box.center = a + size * 0.5f;
        box.enabled = true;
    }

    public void ForwardResize(float w, float h, SpriteRoot sprite) { FitCollider(); }

    public virtual void MeasureOuterEdges()
    {
        if (wasDestroyed)
            return;
        if (!HasStarted)
            Start();
        outerTopLeft = new Vector2(RawTopLeft.x, RawTopLeft.y);
        outerBottomRight = new Vector2(RawBottomRight.x, RawBottomRight.y);
        if (label != null)
        {
            Fold(transform.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft)),
                 transform.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedBottomRight)));
        }
        ForEachLayer(s =>
                     {
                         if (!s.Hidden && s.gameObject.active)
                             Fold(transform.InverseTransformPoint(s.transform.TransformPoint(s.RawTopLeft)),
                                  transform.InverseTransformPoint(s.transform.TransformPoint(s.RawBottomRight)));
                     });
    }

    void Fold(Vector3 topLeft, Vector3 bottomRight)
    {
        outerTopLeft.x = Mathf.Min(outerTopLeft.x, topLeft.x);
        outerTopLeft.y = Mathf.Max(outerTopLeft.y, topLeft.y);
        outerBottomRight.x = Mathf.Max(outerBottomRight.x, bottomRight.x);
        outerBottomRight.y = Mathf.Min(outerBottomRight.y, bottomRight.y);
    }

    public virtual Vector2 OuterTopLeft
    {
        get {
            return outerTopLeft;
        }
    }
    public virtual Vector2 OuterBottomRight
    {
        get {
            return outerBottomRight;
        }
    }
    public SpriteText Label
    {
        get {
            return label;
        }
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

    public virtual IChildContainer ParentContainer
    {
        get {
            return container;
        }
        set {
            IChildContainer old = container;
            if (value != old)
            {
                if (old != null && UIManager.IsAlive(old))
                    ForEachCompanion(s => old.DetachChild(s.gameObject));
                if (value != null)
                    ForEachCompanion(s => value.AttachChild(s.gameObject));
            }
            if (container != null && UIManager.IsAlive(container))
                ForEachMember(container.DetachChild);
            if (value != null)
                ForEachMember(value.AttachChild);
            container = value;
        }
    }

    // The objects a container takes for the control: its layers and its label, not itself.
    void ForEachMember(System.Action<GameObject> act)
    {
        ForEachLayer(s => act(s.gameObject));
        if (label != null)
            act(label.gameObject);
    }

    public bool AcceptContainer(IChildContainer c)
    {
        if (!ControlKit.FindsContainer(transform, c))
            return false;
        ParentContainer = c;
        return true;
    }

    public IUIObject Acknowledge(ref POINTER_INFO ptr) { return this; }

    public virtual bool WantsKeyboardFocus() { return false; }

    public virtual void SetPointerHandler(PointerHandler handler) { pointerHandlers = handler; }
    public virtual void AddPointerHandler(PointerHandler handler) { pointerHandlers += handler; }
    public virtual void RemovePointerHandler(PointerHandler handler) { pointerHandlers -= handler; }
    public virtual void SetChangeHandler(ChangeHandler handler) { changeHandlers = handler; }
    public virtual void AddChangeHandler(ChangeHandler handler) { changeHandlers += handler; }
    public virtual void RemoveChangeHandler(ChangeHandler handler) { changeHandlers -= handler; }

    public virtual void HandlePointer(POINTER_INFO ptr) { ReactToPointer(ref ptr); }

    // Subclasses react first, then pass the sample up to the container.
    public virtual void ReactToPointer(ref POINTER_INFO ptr) { ControlKit.PassPointerUp(this, ref ptr); }

    public bool IsGone
    {
        get {
            return wasDestroyed;
        }
    }
    public bool PassesPointersOn
    {
        get {
            return !IsEnabled || hidden;
        }
    }

    protected bool RunPointerHandlers(ref POINTER_INFO ptr)
    {
        return ControlKit.RunPointerHandlers(this, pointerHandlers, ref ptr);
    }

    // The states.

    // A state's first frame, shown from before the control starts; false when it has none.
    protected bool ShowFirstFrame(StateAnimation state)
    {
        if (state == null || state.frames == null || state.frames.Length == 0)
            return false;
        currentFrame = new SPRITE_FRAME(state.frames[0]);
        shownUV = currentFrame.texRect;
        return true;
    }

    // A state's animation, when the control has frames for it.
    protected void PlayStateAnimation(int state)
    {
        if (animations != null && state >= 0 && state < animations.Length && animations[state].FrameCount > 0)
            StartAnimAt(state);
    }

    // A state's offset into the material's texture, for a control that moves its texture by state.
    protected void ApplyTextureOffset(Vector2[] offsets, int state)
    {
        if (offsets != null && state >= 0 && state < offsets.Length && renderer != null)
            renderer.material.SetTextureOffset(StandaloneQuad.MainTextureProperty, offsets[state]);
    }

    public virtual int DrawStateInspector(int state, bool expanded) { return 0; }
    public virtual int DrawExtraInspector(int state) { return 0; }
    public virtual void RemapNotifyTarget(object owner, INotifyRemapper remapper) {}

    public virtual string[] ListStateNames()
    {
        StateAnimation[] states = States;
        var names = new string[states != null ? states.Length : 0];
        for (int i = 0; i < names.Length; ++i)
            names[i] = states[i].name;
        return names;
    }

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
        var info = new ControlStateInfo();
        StateAnimation[] states = States;
        if (states != null && state >= 0 && state < states.Length)
            info.animation = states[state];
        info.transitions = GetTransitionSet(state);
        info.label = GetLabelForState(state);
        return info;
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

    void IStatefulControl.Copy(IUIObject source)
    {
        var control = source as SpriteControlBase;
        if (control != null)
            CopyFrom(control);
    }

    void IStatefulControl.Copy(IUIObject source, int flags)
    {
        var control = source as SpriteControlBase;
        if (control != null)
            Copy(control, flags);
    }

    public virtual void Copy(SpriteRoot source, int flags)
    {
        var control = source as SpriteControlBase;
        if ((flags & (int)CopyParts.Look) != 0)
        {
            if (Application.isPlaying && source.HasStarted)
                base.CopyFrom(source);
            else
                CopyAll(source);
            if (control == null)
            {
                if (sizeFromPixels || sizeFromUVs)
                    FitSizeToFrame();
                else
                    Resize(source.width, source.height);
                ApplyEdgeInset();
                return;
            }
        }
        if (control == null)
            return;
        if ((flags & (int)CopyParts.Animations) != 0)
            ControlKit.CopyTransitions(this, control, control.RebuildsTransitionsOnCopy);
        if ((flags & (int)CopyParts.Label) != 0)
        {
            if (label != null && control.label != null)
                label.CopyFrom(control.label);
            labelText = control.labelText;
            labelOffsetZ = control.labelOffsetZ;
            labelInCollider = control.labelInCollider;
        }
        if ((flags & (int)CopyParts.UserValue) != 0)
            payload = control.payload;
        if ((flags & (int)CopyParts.Look) != 0)
            CopyCollider(control);
        if ((flags & (int)CopyParts.Dragging) != 0)
        {
            dragEnabled = control.dragEnabled;
            dragLift = control.dragLift;
            returnEasing = control.returnEasing;
            returnDuration = control.returnDuration;
        }
        if ((flags & (int)CopyParts.Options) != 0)
            releasePointersOnDisable = control.releasePointersOnDisable;
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            changeHandlers = control.changeHandlers;
            pointerHandlers = control.pointerHandlers;
        }
        if ((flags & ((int)CopyParts.Status | (int)CopyParts.Look)) != 0)
        {
            ParentContainer = control.container;
            if (Application.isPlaying)
            {
                IsEnabled = control.IsEnabled;
                SetHidden(control.Hidden);
            }
            if (curAnim == null)
                StartAnimAt(0);
            else if (curAnim.slotIndex == -1)
            {
                if (control.curAnim != null)
                    PlayAnim(control.curAnim.Clone());
            }
            else
                StartAnimAt(curAnim.slotIndex);
        }
    }

    // A source whose copies take new transition sets of their own, even while playing.
    protected virtual bool RebuildsTransitionsOnCopy
    {
        get {
            return false;
        }
    }

    void CopyCollider(SpriteControlBase control)
    {
        Collider theirs = control.collider;
        if (theirs != null)
        {
            if (collider == null)
            {
                gameObject.AddComponent(theirs.GetType());
                keepOwnCollider = control.keepOwnCollider;
                colliderFitted = control.colliderFitted;
            }
            if (collider != null && collider.GetType() == theirs.GetType())
                ControlKit.CopyColliderSettings(theirs, collider);
        }
        else if (Application.isPlaying)
        {
            if (collider == null && width != 0 && height != 0 && !float.IsNaN(width) && !float.IsNaN(height))
            {
                var box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
                box.size = new Vector3(control.width, control.height, 0.001f);
                box.center = control.GetQuadCenter();
                box.isTrigger = true;
            }
            else if (collider is BoxCollider)
            {
                ((BoxCollider)collider).size = new Vector3(control.width, control.height, 0.001f);
                ((BoxCollider)collider).center = control.GetQuadCenter();
            }
            else if (collider is SphereCollider)
            {
                ((SphereCollider)collider).radius = Mathf.Max(control.width, control.height);
                ((SphereCollider)collider).center = control.GetQuadCenter();
            }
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

    // Conveniences over the tracker.
    public void DragUpdatePosition(POINTER_INFO ptr) { dragTracker.DefaultFollowPointer(ptr); }
    public void SetDragPosUpdater(PositionUpdater updater) { dragTracker.SetPositionUpdater(updater); }
    public bool AnimateReturn
    {
        get {
            return dragTracker.AnimateReturn;
        }
        set {
            dragTracker.AnimateReturn = value;
        }
    }
    public void StopReturning() { dragTracker.StopReturning(); }
    public void StartReturn() { dragTracker.StartReturn(); }
}
