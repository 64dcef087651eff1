using VarurIzorov;

// A bar that shows a value from 0 to 1 by cropping its sprite and its remainder bar, with a knob
// at the boundary that the finger drags; every change tells the change handlers and the target.
public class UIValueSlider : SpriteControlBase
{
    public static readonly string[] StateNames = { "Filled", "Remainder", "Knob idle", "Knob hover", "Knob pressed" };
    public const string FillOverlayName = "Fill overlay";
    public const string RemainderOverlayName = "Remainder overlay";
    public const string KnobSuffix = " knob";
    public const string RemainderSuffix = " remainder";

    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    protected StateSprite remainderBar;
    protected UISliderKnob knobControl;
    public StateAnimation[] states = {
        new StateAnimation(StateNames[0]), new StateAnimation(StateNames[1]), new StateAnimation(StateNames[2]),
        new StateAnimation(StateNames[3]), new StateAnimation(StateNames[4]),
    };
    public KitTransitionList[] stateTransitions = {
        null,
        null,
        KnobTransitions(UIButton.ButtonState.Hover, UIButton.ButtonState.Pressed, UIButton.ButtonState.Inactive),
        KnobTransitions(UIButton.ButtonState.Idle, UIButton.ButtonState.Pressed),
        KnobTransitions(UIButton.ButtonState.Idle, UIButton.ButtonState.Hover),
    };
    public SpriteRoot[] fillOverlays = new SpriteRoot[0];
    public SpriteRoot[] remainderOverlays = new SpriteRoot[0];
    public SpriteRoot[] knobOverlays = new SpriteRoot[0];
    protected int[] fillOverlayStates;
    protected int[] remainderOverlayStates;
    protected float value;
    public float startValue;
    public float knobEndInset;
    public Vector3 knobDisplacement = new Vector3(0, 0, -0.1f);
    public Vector2 knobDimensions;
    public Vector2 knobColliderScale = new Vector2(1, 1);
    protected float fillStart;
    protected float fillRange;

    static KitTransitionList KnobTransitions(params UIButton.ButtonState[] from)
    {
        var list = new KitTransition[from.Length];
        for (int i = 0; i < from.Length; ++i)
            list[i] = new KitTransition("From " + UIButton.StateNames[(int)from[i]]);
        return new KitTransitionList(list);
    }

    public static UIValueSlider Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIValueSlider Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIValueSlider>(name, position, rotation);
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
    public UISliderKnob KnobControl
    {
        get {
            return knobControl;
        }
    }
    public StateSprite RemainderBar
    {
        get {
            return remainderBar;
        }
    }
    public float FillStart
    {
        get {
            return fillStart;
        }
    }
    public float FillRange
    {
        get {
            return fillRange;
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

    public override void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    public float Value
    {
        get {
            return value;
        }
        set {
            float old = this.value;
            this.value = Mathf.Clamp01(value);
            if (this.value != old)
                OnValueChanged();
        }
    }

    public override void Awake()
    {
        base.Awake();
        value = startValue;
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        ShowFirstFrame(states[0]);
        base.Start();
        layerSets = new[] { fillOverlays, remainderOverlays };
        if (Application.isPlaying)
        {
            fillStart = knobEndInset / width;
            fillRange = 1 - fillStart * 2;
            fillOverlayStates = StartOverlays(fillOverlays, FillOverlayName);
            remainderOverlayStates = StartOverlays(remainderOverlays, RemainderOverlayName);
            MakeKnob();
            remainderBar = MakeRemainderBar(this, RemainderSuffix, states[1]);
            if (container != null)
            {
                container.AttachChild(knobControl.gameObject);
                container.AttachChild(remainderBar.gameObject);
            }
            StartAnimAt(0);
            value = -1;
            Value = startValue;
        }
        if (batched && hidden)
            SetHidden(true);
    }

    int[] StartOverlays(SpriteRoot[] overlays, string animationName)
    {
        var indices = new int[overlays.Length];
        for (int i = 0; i < overlays.Length; ++i)
        {
            if (overlays[i] == null)
            {
                Debug.LogError("The bar " + name + " has an empty overlay slot, which is skipped.");
                indices[i] = -1;
                continue;
            }
            indices[i] = overlays[i].FindAnimIndex(animationName);
            if (indices[i] != -1)
                overlays[i].StartAnimAt(indices[i]);
        }
        return indices;
    }

    GameObject MakeChild(string suffix, Vector3 localPosition)
    {
        var child = new GameObject(name + suffix);
        child.transform.parent = transform;
        child.transform.localPosition = localPosition;
        child.transform.localRotation = Quaternion.identity;
        child.transform.localScale = Vector3.one;
        child.layer = gameObject.layer;
        return child;
    }

    void MakeKnob()
    {
        GameObject knobObject = MakeChild(KnobSuffix, GetKnobStartPosition());
        knobObject.active = false;
        knobControl = (UISliderKnob)knobObject.AddComponent(typeof(UISliderKnob));
        for (int i = 0; i < 3; ++i)
            knobControl.states[i].CopyFrom(states[i + 2]);
        knobObject.active = true;
        knobControl.SetStartPosition(GetKnobStartPosition());
        knobControl.plane = plane;
        knobControl.SetLocalOffset(knobDisplacement);
        knobControl.keepAcrossLevels = keepAcrossLevels;
        knobControl.edgeInsetPixels = edgeInsetPixels;
        ShareLook(knobControl, batchOrder + 1);
        if (sizeFromPixels)
            knobControl.sizeFromPixels = true;
        else
            knobControl.Resize(knobDimensions.x, knobDimensions.y);
        knobControl.noClipping = noClipping;
        knobControl.SetTint(color);
        knobControl.SetColliderScale(knobColliderScale);
        knobControl.Slider = this;
        knobControl.SetTravel(width - 2 * knobEndInset);
        knobControl.SetPointerHandler(pointerHandlers);
        for (int i = 0; i < 3; ++i)
            knobControl.stateTransitions[i] = stateTransitions[i + 2];
        knobControl.overlaySprites = knobOverlays;
        foreach (SpriteRoot overlay in knobOverlays)
            if (overlay != null)
                overlay.transform.parent = knobControl.transform;
        knobControl.Prepare();
        knobControl.UseCamera(viewCamera);
        knobControl.SetHidden(hidden);
        knobControl.sizeFromUVs = sizeFromUVs;
    }

    // A child sprite drawn like the bar: with its material, or by its batcher.
    void ShareLook(SpriteRoot child, int order)
    {
        if (!batched)
        {
            if (renderer != null)
                child.SetMaterial(renderer.sharedMaterial);
        }
        else if (batcher != null)
        {
            child.SetBatched(true);
            child.batcher = batcher;
            batcher.EnrolSprite(child);
            child.SetBatchOrder(order);
        }
        else
            Debug.LogError("The batched bar " + name + " has no batcher for its parts.");
    }

    // The remainder bar of a slider or a meter bar, showing the bar's second look.
    public static StateSprite MakeRemainderBar(SpriteControlBase bar, string suffix, StateAnimation look)
    {
        var child = new GameObject(bar.name + suffix);
        child.transform.parent = bar.transform;
        child.transform.localPosition = Vector3.zero;
        child.transform.localRotation = Quaternion.identity;
        child.transform.localScale = Vector3.one;
        child.layer = bar.gameObject.layer;
        child.active = false;
        var remainder = (StateSprite)child.AddComponent(typeof(StateSprite));
        remainder.states = new[] { new StateAnimation(look.name) };
        remainder.states[0].CopyFrom(look);
        child.active = true;
        remainder.plane = bar.plane;
        remainder.sizeFromUVs = bar.sizeFromUVs;
        remainder.sizeFromPixels = bar.sizeFromPixels;
        remainder.keepAcrossLevels = bar.keepAcrossLevels;
        remainder.noClipping = bar.noClipping;
        remainder.edgeInsetPixels = bar.edgeInsetPixels;
        if (!bar.batched)
        {
            if (bar.renderer != null)
                remainder.SetMaterial(bar.renderer.sharedMaterial);
        }
        else if (bar.batcher != null)
        {
            remainder.SetBatched(true);
            remainder.batcher = bar.batcher;
            bar.batcher.EnrolSprite(remainder);
            remainder.SetBatchOrder(bar.batchOrder);
        }
        else
            Debug.LogError("The batched bar " + bar.name + " has no batcher for its remainder.");
        remainder.SetTint(bar.color);
        remainder.SetAnchor(bar.anchorMode);
        remainder.width = bar.width;
        remainder.height = bar.height;
        remainder.Start();
        if (look.frames != null && look.frames.Length > 0)
            remainder.PlayAnim(0, 0);
        remainder.ViewCamera = bar.viewCamera;
        remainder.SetHidden(bar.Hidden);
        return remainder;
    }

    public Vector3 GetKnobStartPosition()
    {
        float w = width, h = height, e = knobEndInset;
        switch (anchorMode)
        {
        case QuadAnchor.TopLeft: return new Vector3(e, -0.5f * h, 0);
        case QuadAnchor.TopCenter: return new Vector3(-0.5f * w + e, -0.5f * h, 0);
        case QuadAnchor.TopRight: return new Vector3(-w + e, -0.5f * h, 0);
        case QuadAnchor.MiddleLeft: return new Vector3(e, 0, 0);
        case QuadAnchor.MiddleCenter: return new Vector3(-0.5f * w + e, 0, 0);
        case QuadAnchor.MiddleRight: return new Vector3(-w + e, 0, 0);
        case QuadAnchor.BottomLeft: return new Vector3(e, 0.5f * h, 0);
        case QuadAnchor.BottomCenter: return new Vector3(-0.5f * w + e, 0.5f * h, 0);
        case QuadAnchor.BottomRight: return new Vector3(-w + e, 0.5f * h, 0);
        case QuadAnchor.FrameOffsets: return new Vector3(-0.5f * w + e, 0, 0);
        default: return Vector3.zero;
        }
    }

    public void CropBars(float fraction)
    {
        CutRight(fraction);
        if (remainderBar != null)
            remainderBar.CutLeft(1 - fraction);
        foreach (SpriteRoot overlay in fillOverlays)
            if (overlay != null)
                overlay.CutRight(fraction);
        foreach (SpriteRoot overlay in remainderOverlays)
            if (overlay != null)
                overlay.CutLeft(1 - fraction);
    }

    // The layers are cropped here, each to its own part, not with the bar's own cut.
    public override void CutRight(float keep) { CutOwn(() => base.CutRight(keep)); }
    public override void CutLeft(float keep) { CutOwn(() => base.CutLeft(keep)); }

    void CutOwn(System.Action cut)
    {
        SpriteRoot[][] layers = layerSets;
        layerSets = null;
        cut();
        layerSets = layers;
    }

    public void OnValueChanged()
    {
        if (knobControl == null)
            return;
        CropBars(fillStart + value * fillRange);
        knobControl.SetValue(value);
        Notify();
    }

    public void OnKnobDragged(UISliderKnob knob, float v)
    {
        value = v;
        CropBars(fillStart + v * fillRange);
        Notify();
    }

    void Notify()
    {
        if (notifyTarget != null)
            notifyTarget.Invoke(notifyMethod, 0);
        if (changeHandlers != null)
            changeHandlers(this);
    }

    public override void Resize(float w, float h)
    {
        base.Resize(w, h);
        if (knobControl != null)
        {
            knobControl.SetStartPosition(GetKnobStartPosition());
            knobControl.SetTravel(w - 2 * knobEndInset);
            knobControl.SetValue(value);
        }
        if (remainderBar != null)
            remainderBar.Resize(w, h);
    }

    protected override void ForEachCompanion(System.Action<SpriteRoot> act)
    {
        if (remainderBar != null)
            act(remainderBar);
        if (knobControl != null)
            act(knobControl);
    }

    public override bool IsEnabled
    {
        get {
            return isEnabled;
        }
        set {
            isEnabled = value;
            if (knobControl != null)
                knobControl.IsEnabled = value;
        }
    }

    public override void SetPointerHandler(PointerHandler handler)
    {
        if (knobControl != null)
            knobControl.SetPointerHandler(handler);
        base.SetPointerHandler(handler);
    }

    public override void AddPointerHandler(PointerHandler handler)
    {
        if (knobControl != null)
            knobControl.AddPointerHandler(handler);
        base.AddPointerHandler(handler);
    }

    public override void RemovePointerHandler(PointerHandler handler)
    {
        if (knobControl != null)
            knobControl.RemovePointerHandler(handler);
        base.RemovePointerHandler(handler);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var slider = s as UIValueSlider;
        if (slider == null)
            return;
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            notifyTarget = slider.notifyTarget;
            notifyMethod = slider.notifyMethod;
        }
        if ((flags & (int)CopyParts.Options) != 0)
        {
            startValue = slider.startValue;
            knobEndInset = slider.knobEndInset;
            knobDisplacement = slider.knobDisplacement;
            knobDimensions = slider.knobDimensions;
            knobColliderScale = slider.knobColliderScale;
        }
        if ((flags & (int)CopyParts.Look) != 0 && Application.isPlaying)
        {
            if (remainderBar != null && slider.remainderBar != null)
                remainderBar.CopyFrom(slider.remainderBar);
            if (knobControl != null && slider.knobControl != null)
                ((IStatefulControl)knobControl).Copy(slider.knobControl);
            fillStart = slider.fillStart;
            fillRange = slider.fillRange;
        }
        if ((flags & (int)CopyParts.Status) != 0)
            Value = slider.value;
    }
}
