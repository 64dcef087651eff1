using VarurIzorov;

// What every animatable sprite has whether it animates or not: the frame timing, the animating
// flags, the listener of finished animations and the driver membership. Hiding an animating sprite
// stops its animation; disabling pauses it and enabling resumes it.
public abstract class SpriteBase : SpriteRoot, IDrivenSprite
{
    public delegate void AnimDoneListener(SpriteBase sprite);

    protected AnimDoneListener animDoneListener;
    public bool wantUV2;
    public int restAnimIndex;
    protected int animIndex;
    // Time since the last frame was shown; a frame shows when it reaches secondsPerFrame.
    protected float frameTimeLeft;
    protected float secondsPerFrame;
    protected bool animating;
    protected bool inDriverList;
    protected SPRITE_FRAME staticFrame = new SPRITE_FRAME(0);
    // Fade between frames through the vertex alpha and the second UV set.
    public bool blendFrames;
    protected float framesToAdvance;
    protected SPRITE_FRAME nextFrameInfo = new SPRITE_FRAME(0);

    public override void SetHidden(bool value)
    {
        base.SetHidden(value);
        if (value)
            PauseIfAnimating();
    }

    public override void OnDisable()
    {
        base.OnDisable();
        if (animating)
        {
            LeaveDriver();
            animating = true;
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (Application.isPlaying && animating)
        {
            animating = false;
            JoinDriver();
        }
    }

    public override void OnDestroy()
    {
        if (inDriverList)
            LeaveDriver();
        base.OnDestroy();
    }

    public override void CopyFrom(SpriteRoot s)
    {
        base.CopyFrom(s);
        var sprite = s as SpriteBase;
        if (sprite != null)
            restAnimIndex = sprite.restAnimIndex;
    }

    public override void ResetLook()
    {
        base.ResetLook();
        animDoneListener = null;
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        base.Start();
        if (geometry != null)
            geometry.UseUV2 = wantUV2;
    }

    public virtual bool StepFrames(float elapsed) { return false; }

    public abstract void LeaveDriver();
    public abstract void JoinDriver();

    public virtual void StopAnimation() {}

    public virtual void PlayReversedByName(string name) {}

    public virtual void PlayReversedByIndex(int index) {}

    public virtual void PlayAnimByName(string name) {}

    public virtual void PlayAnimByIndex(int index) {}

    public void SetAnimDoneListener(AnimDoneListener listener) { animDoneListener = listener; }

    public void SetResizeListener(ResizeListener listener) { resizeListener = listener; }

    public void AddResizeListener(ResizeListener listener) { resizeListener += listener; }

    public void RemoveResizeListener(ResizeListener listener) { resizeListener -= listener; }

    public bool Animating
    {
        get {
            return animating;
        }
        set {
            if (value)
                PlayAnimByIndex(animIndex);
        }
    }

    public bool InDriverList
    {
        get {
            return inDriverList;
        }
    }
    public int AnimIndex
    {
        get {
            return animIndex;
        }
        set {
            animIndex = value;
        }
    }
    public float SecondsPerFrame
    {
        get {
            return secondsPerFrame;
        }
    }

    public void SetFramesPerSecond(float fps) { secondsPerFrame = 1 / fps; }

    public void PauseIfAnimating()
    {
        if (animating)
            LeaveDriver();
    }

    public void RestoreStillFrame()
    {
        if (animating)
            StopAnimation();
        ShowWholeFrame();
        ApplyEdgeInset();
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
    }
}
