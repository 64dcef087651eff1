using VarurIzorov;

// A display bar: its own sprite is the filled part, cropped to the value from 0 to 1, and its
// remainder bar the rest. It takes no pointer input.
public class UIMeterBar : SpriteControlBase
{
    public static readonly string[] StateNames = { "Meter filled", "Meter remainder" };

    protected StateSprite remainderBar;
    public StateAnimation[] states = { new StateAnimation(StateNames[0]), new StateAnimation(StateNames[1]) };
    public SpriteRoot[] fillOverlays = new SpriteRoot[0];
    public SpriteRoot[] remainderOverlays = new SpriteRoot[0];
    protected int[] fillOverlayStates;
    protected int[] remainderOverlayStates;
    protected float value;

    public static UIMeterBar Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIMeterBar Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIMeterBar>(name, position, rotation);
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
    public StateSprite RemainderBar
    {
        get {
            return remainderBar;
        }
    }
    public override KitTransitionList[] TransitionSets
    {
        get {
            return null;
        }
        set {
        }
    }

    // Cropped again at every set, changed or not.
    public float Value
    {
        get {
            return value;
        }
        set {
            this.value = Mathf.Clamp01(value);
            CropBars(this.value);
        }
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
            fillOverlayStates = StartOverlays(fillOverlays, UIValueSlider.FillOverlayName);
            remainderOverlayStates = StartOverlays(remainderOverlays, UIValueSlider.RemainderOverlayName);
            remainderBar = UIValueSlider.MakeRemainderBar(this, UIValueSlider.RemainderSuffix, states[1]);
            Value = value;
            if (container != null)
                container.AttachChild(remainderBar.gameObject);
            StartAnimAt(0);
        }
        if (batched && hidden)
            SetHidden(true);
    }

    int[] StartOverlays(SpriteRoot[] overlays, string animationName)
    {
        var indices = new int[overlays.Length];
        for (int i = 0; i < overlays.Length; ++i)
        {
            indices[i] = -1;
            if (overlays[i] == null)
            {
                Debug.LogError("The bar " + name + " has an empty overlay slot, which is skipped.");
                continue;
            }
            indices[i] = overlays[i].FindAnimIndex(animationName);
            if (indices[i] != -1)
                overlays[i].StartAnimAt(indices[i]);
        }
        return indices;
    }

    public void CropBars(float fraction)
    {
        SpriteRoot[][] layers = layerSets;
        layerSets = null;
        base.CutRight(fraction);
        layerSets = layers;
        if (remainderBar != null)
            remainderBar.CutLeft(1 - fraction);
        foreach (SpriteRoot overlay in fillOverlays)
            if (overlay != null)
                overlay.CutRight(fraction);
        foreach (SpriteRoot overlay in remainderOverlays)
            if (overlay != null)
                overlay.CutLeft(1 - fraction);
    }

    // A display: no pointer reaches its handlers.
    public override void ReactToPointer(ref POINTER_INFO ptr) {}

    public override void Resize(float w, float h)
    {
        base.Resize(w, h);
        if (remainderBar != null)
            remainderBar.Resize(w, h);
    }

    protected override void ForEachCompanion(System.Action<SpriteRoot> act)
    {
        if (remainderBar != null)
            act(remainderBar);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var bar = s as UIMeterBar;
        if (bar != null && (flags & (int)CopyParts.Look) != 0 && Application.isPlaying && remainderBar != null &&
            bar.remainderBar != null)
            remainderBar.CopyFrom(bar.remainderBar);
    }
}
