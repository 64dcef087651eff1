using VarurIzorov;

// A sprite whose frame animations are given as named state animations: at wake-up each becomes a
// FrameSequence, played from then on by index, name or object, forwards or in reverse, stepped by
// the sprite animation driver.
public abstract class StateSpriteBase : SpriteBase
{
    const string CompleteMethod = "CallAnimCompleteDelegate";

    protected FrameSequence[] animations;
    protected FrameSequence curAnim;

    public abstract StateAnimation[] States { get; set; }

    public FrameSequence CurAnim
    {
        get {
            return curAnim;
        }
    }
    public FrameSequence[] Animations
    {
        get {
            return animations;
        }
        set {
            animations = value;
        }
    }

    public StateAnimation DefaultState
    {
        get {
            return States != null && States.Length > 0? States[0] : null;
        }
    }

    // The first frame of the first state, or none when that state has no frames.
    public SpriteFrameRecord DefaultFrame
    {
        get {
            StateAnimation state = DefaultState;
            return state != null && state.frames != null && state.frames.Length > 0? state.frames[0] : null;
        }
    }

    public override void StartAnimAt(int index) { PlayAnimByIndex(index); }

    // Letter case aside.
    public override int FindAnimIndex(string name)
    {
        for (int i = 0; animations != null && i < animations.Length; ++i)
            if (string.Equals(animations[i].title, name, System.StringComparison.OrdinalIgnoreCase))
                return i;
        return -1;
    }

    // The default frame's size in texture pixels.
    public override Vector2 NaturalPixelSize()
    {
        SpriteFrameRecord frame = DefaultFrame;
        if (frame == null)
            return Vector2.zero;
        Rect uv = frame.texRect;
        return new Vector2(uv.width * TextureSize.x, uv.height * TextureSize.y);
    }

    // Copies carry the source's sequences, each in its own slot.
    public override void CopyFrom(SpriteRoot source)
    {
        base.CopyFrom(source);
        var sprite = source as StateSpriteBase;
        if (sprite == null)
            return;
        if (sprite.geometry != null && sprite.animations != null && sprite.animations.Length > 0)
        {
            animations = new FrameSequence[sprite.animations.Length];
            for (int i = 0; i < animations.Length; ++i)
            {
                animations[i] = sprite.animations[i].Clone();
                animations[i].slotIndex = i;
            }
        }
        else if (sprite.geometry == null && States != null)
        {
            animations = BuildSequences(sprite.States);
        }
    }

    public void CopyAll(SpriteRoot source)
    {
        base.CopyFrom(source);
        var sprite = source as StateSpriteBase;
        if (sprite == null)
            return;
        var states = new StateAnimation[sprite.States.Length];
        for (int i = 0; i < states.Length; ++i)
        {
            states[i] = new StateAnimation();
            states[i].CopyFrom(sprite.States[i]);
        }
        States = states;
        animations = BuildSequences(states);
    }

    public override void ResetLook()
    {
        base.ResetLook();
        if (curAnim != null)
        {
            PauseIfAnimating();
            curAnim = null;
        }
    }

    public override void Awake()
    {
        base.Awake();
        animations = BuildSequences(States);
    }

    static FrameSequence[] BuildSequences(StateAnimation[] states)
    {
        var sequences = new FrameSequence[states != null ? states.Length : 0];
        for (int i = 0; i < sequences.Length; ++i)
        {
            sequences[i] = new FrameSequence();
            sequences[i].LoadFromDescription(states[i], i);
        }
        return sequences;
    }

    public override bool StepFrames(float elapsed)
    {
        if (curAnim == null)
            return false;
        frameTimeLeft += Mathf.Max(0, elapsed);
        framesToAdvance = frameTimeLeft / secondsPerFrame;
        if (framesToAdvance < 1)
        {
            if (blendFrames)
                SetTint(new Color(1, 1, 1, 1 - framesToAdvance));
            return true;
        }
        while (framesToAdvance >= 1)
        {
            if (curAnim.TryAdvance(ref currentFrame))
            {
                framesToAdvance -= 1;
                frameTimeLeft -= secondsPerFrame;
                continue;
            }
            if (blendFrames)
                SetTint(Color.white);
            switch (curAnim.endAction)
            {
            case FrameSequence.EndAction.DoNothing:
                LeaveDriver();
                ShowWholeFrame();
                ApplyEdgeInset();
                if (sizeFromUVs || sizeFromPixels)
                    FitSizeToFrame();
                break;
            case FrameSequence.EndAction.RevertToStatic: RestoreStillFrame(); break;
            case FrameSequence.EndAction.PlayDefaultAnim:
                if (animDoneListener != null)
                    animDoneListener(this);
                PlayAnimByIndex(restAnimIndex);
                return false;
            case FrameSequence.EndAction.Hide: SetHidden(true); break;
            case FrameSequence.EndAction.Deactivate: gameObject.active = false; break;
            case FrameSequence.EndAction.Destroy:
                if (animDoneListener != null)
                    animDoneListener(this);
                Release();
                Destroy(gameObject);
                if (!animating)
                    curAnim = null;
                return false;
            }
            if (animDoneListener != null)
                animDoneListener(this);
            if (!animating)
                curAnim = null;
            return false;
        }
        if (blendFrames && geometry != null)
        {
            int index = curAnim.FrameIndex, direction = curAnim.Direction;
            if (curAnim.TryAdvance(ref nextFrameInfo))
            {
                Rect r = nextFrameInfo.texRect;
                Vector2[] uvs2 = geometry.UV2s;
                uvs2[0] = new Vector2(r.x, r.y + r.height);
                uvs2[1] = new Vector2(r.x, r.y);
                uvs2[2] = new Vector2(r.x + r.width, r.y);
                uvs2[3] = new Vector2(r.x + r.width, r.y + r.height);
            }
            curAnim.SetFrameIndex(index);
            curAnim.SetDirection(direction);
            SetTint(new Color(1, 1, 1, 1 - framesToAdvance));
        }
        ShowWholeFrame();
        ApplyEdgeInset();
        if (sizeFromUVs || sizeFromPixels)
            FitSizeToFrame();
        else if (anchorMode == QuadAnchor.FrameOffsets)
            Resize(width, height);
        return true;
    }

    public override void LeaveDriver()
    {
        if (inDriverList)
            SpriteAnimationDriver.Unregister(this);
        animating = false;
        inDriverList = false;
    }

    public override void JoinDriver()
    {
        if (animating || !Application.isPlaying || !gameObject.active)
            return;
        animating = true;
        inDriverList = true;
        SpriteAnimationDriver.Register(this);
    }

    public override void StopAnimation()
    {
        LeaveDriver();
        if (curAnim != null)
            curAnim.Rewind();
        RestoreStillFrame();
    }

    public override void PlayAnimByIndex(int index) { PlayAnim(index, 0); }

    public override void PlayAnimByName(string name) { PlayAnim(name, 0); }

    public override void PlayReversedByIndex(int index)
    {
        FrameSequence anim = SequenceAt(index);
        if (anim != null)
            PlayAnimInReverse(anim);
    }

    public override void PlayReversedByName(string name)
    {
        FrameSequence anim = SequenceNamed(name);
        if (anim == null)
            return;
        anim.StartReversed();
        PlayAnimInReverse(anim);
    }

    public void PlayAnim(FrameSequence anim) { PlayAnim(anim, 0); }

    public void PlayAnim(int index, int frame)
    {
        FrameSequence anim = SequenceAt(index);
        if (anim != null)
            PlayAnim(anim, frame);
    }

    public void PlayAnim(string name, int frame)
    {
        FrameSequence anim = SequenceNamed(name);
        if (anim != null)
            PlayAnim(anim, frame);
    }

    public void PlayAnim(FrameSequence anim, int frame)
    {
        if (wasDestroyed || !gameObject.active)
            return;
        if (!HasStarted)
            Start();
        curAnim = anim;
        animIndex = anim.slotIndex;
        anim.Rewind();
        anim.SetFrameIndex(frame - 1);
        StartTiming(anim);
        if ((anim.FrameCount > 1 || anim.endAction != FrameSequence.EndAction.DoNothing) && anim.framesPerSecond != 0)
        {
            StepFrames(0);
            if (!animating)
                JoinDriver();
            return;
        }
        PauseIfAnimating();
        if (animDoneListener != null)
        {
            if (anim.framesPerSecond != 0)
                Invoke(CompleteMethod, 1 / anim.framesPerSecond);
            else
                animDoneListener(this);
        }
        StepFrames(0);
    }

    public void PlayAnimInReverse(FrameSequence anim)
    {
        if (wasDestroyed || !gameObject.active)
            return;
        curAnim = anim;
        anim.Rewind();
        anim.StartReversed();
        StartTiming(anim);
        if ((anim.FrameCount > 1 || anim.endAction != FrameSequence.EndAction.DoNothing) && anim.framesPerSecond != 0)
        {
            StepFrames(0);
            if (!animating)
                JoinDriver();
            return;
        }
        PauseIfAnimating();
        if (animDoneListener != null)
            animDoneListener(this);
        StepFrames(0);
    }

    public void PlayAnimInReverse(FrameSequence anim, int frame)
    {
        if (wasDestroyed || !gameObject.active)
            return;
        if (!HasStarted)
            Start();
        curAnim = anim;
        anim.Rewind();
        anim.StartReversed();
        anim.SetFrameIndex(frame + 1);
        anim.framesPerSecond = Mathf.Max(0.0001f, anim.framesPerSecond);
        StartTiming(anim);
        if (anim.FrameCount > 1)
        {
            StepFrames(0);
            if (!animating)
                JoinDriver();
            return;
        }
        if (animDoneListener != null)
            animDoneListener(this);
        StepFrames(0);
    }

    // Starts the animation unless it is the one playing now.
    public void DoAnim(int index)
    {
        if (curAnim == null || curAnim.slotIndex != index || !animating)
            PlayAnim(index, 0);
    }

    public void DoAnim(string name)
    {
        if (curAnim == null || curAnim.title != name || !animating)
            PlayAnim(name, 0);
    }

    public void DoAnim(FrameSequence anim)
    {
        if (anim != curAnim || !animating)
            PlayAnim(anim);
    }

    public void SetCurFrame(int index)
    {
        if (curAnim == null)
            return;
        if (!HasStarted)
            Start();
        curAnim.SetFrameIndex(index - curAnim.Direction);
        frameTimeLeft = secondsPerFrame;
        StepFrames(0);
    }

    // Shows one frame without animating.
    public void SetFrame(FrameSequence anim, int frame)
    {
        PlayAnim(anim);
        PauseIfAnimating();
        SetCurFrame(frame);
    }

    public void SetFrame(int index, int frame)
    {
        FrameSequence anim = SequenceAt(index);
        if (anim != null)
            SetFrame(anim, frame);
    }

    public void SetFrame(string name, int frame)
    {
        FrameSequence anim = SequenceNamed(name);
        if (anim != null)
            SetFrame(anim, frame);
    }

    public void UnpauseAnim()
    {
        if (curAnim != null)
            JoinDriver();
    }

    public FrameSequence GetAnim(string name)
    {
        for (int i = 0; animations != null && i < animations.Length; ++i)
            if (animations[i].title == name)
                return animations[i];
        return null;
    }

    void CallAnimCompleteDelegate()
    {
        if (animDoneListener != null)
            animDoneListener(this);
    }

    // A frame shows at once on the first step.
    void StartTiming(FrameSequence anim)
    {
        secondsPerFrame = anim.framesPerSecond != 0 ? 1 / anim.framesPerSecond : 1;
        frameTimeLeft = secondsPerFrame;
    }

    FrameSequence SequenceAt(int index)
    {
        if (animations != null && index >= 0 && index < animations.Length)
            return animations[index];
        Debug.LogError("Sprite \"" + name + "\" has no animation " + index + " to play");
        return null;
    }

    FrameSequence SequenceNamed(string name)
    {
        FrameSequence anim = GetAnim(name);
        if (anim == null)
            Debug.LogError("Sprite \"" + this.name + "\" has no animation named \"" + name + "\" to play");
        return anim;
    }
}
