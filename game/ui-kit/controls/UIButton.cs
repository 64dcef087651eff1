using VarurIzorov;

// The push button: pointer events move it through four looks, and on its fire event it plays its
// sound, calls a method by name on its target script and tells its change handlers.
public class UIButton : SpriteControlBase, INotifyButton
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
    public static readonly string[] OverlayNames = { "Idle overlay", "Hover overlay", "Pressed overlay", "Inactive overlay" };
    // Which transition of a state's set leads there from each old state, by new state then old.
    static readonly int[,] TransitionIndex = { { 0, 0, 1, 2 }, { 0, 0, 1, 0 }, { 0, 1, 0, 0 }, { 0, 1, 2, 0 } };

    public Vector2[] stateTextureOffsets;
    public StateAnimation[] states =
    {
        new StateAnimation(StateNames[0]), new StateAnimation(StateNames[1]), new StateAnimation(StateNames[2]),
        new StateAnimation(StateNames[3]),
    };
    public KitTransitionList[] stateTransitions = MakeStateTransitions();
    protected KitTransition runningTransition;
    public string[] labelPerState = { ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel, ControlKit.KeepLabel };
    public SpriteRoot[] overlaySprites = new SpriteRoot[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod = "";
    public AudioSource hoverSound;
    public AudioSource fireSound;
    protected KitTransition pendingTransition;
    protected int[,] overlayStateIndex;
    protected int buttonState;
    public int fireOn = (int)PointerEventKind.Click;
    public float fireDelay;
    public bool fireWhileHeld;
    public bool finishPressTransition;
    protected bool awaitingPressTransitionEnd;
    protected int pendingState;

    // The four states' transition sets, each transition named after the state it leads from.
    public static KitTransitionList[] MakeStateTransitions()
    {
        return new[]
        {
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

    public static UIButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIButton>(name, position, rotation);
    }

    public override StateAnimation[] States { get { return states; } set { states = value; } }
    public int CurrentState { get { return buttonState; } }
    public KitTransition RunningTransition { get { return runningTransition; } }

    public override KitTransitionList[] TransitionSets
    {
        get { return stateTransitions; }
        set { stateTransitions = value; }
    }

    public override string GetLabelForState(int i) { return labelPerState[i]; }

    public override void SetLabelForState(int i, string text)
    {
        labelPerState[i] = text;
        if (i == buttonState)
            ShowLabelForState(i);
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

    protected override bool LabelJoinsTransitions { get { return true; } }

    // The idle state's first frame is what a new button shows.
    public override void Start()
    {
        if (HasStarted)
            return;
        StateAnimation idle = states.Length > 0 ? states[0] : null;
        if (idle != null && idle.frames != null && idle.frames.Length > 0)
        {
            currentFrame = new SPRITE_FRAME(idle.frames[0]);
            shownUV = currentFrame.texRect;
        }
        base.Start();
        if (Application.isPlaying)
        {
            layerSets = new[] { overlaySprites };
            ControlKit.ForEachTransition(stateTransitions, t =>
            {
                t.MainSubject = gameObject;
                if (label != null)
                    t.AddSubSubject(label.gameObject);
            });
            overlayStateIndex = new int[overlaySprites.Length, 4];
            for (int j = 0; j < overlaySprites.Length; ++j)
            {
                SpriteRoot overlay = overlaySprites[j];
                if (overlay == null)
                {
                    Debug.LogError("The button " + name + " has an empty overlay sprite slot, which is skipped.");
                    continue;
                }
                for (int s = 0; s < 4; ++s)
                {
                    overlayStateIndex[j, s] = overlay.FindAnimIndex(OverlayNames[s]);
                    if (overlayStateIndex[j, s] != -1 && stateTransitions[s] != null)
                        foreach (KitTransition t in stateTransitions[s].list)
                            t.AddSubSubject(overlay.gameObject);
                }
                int current = Mathf.Clamp(buttonState, 0, 3);
                if (overlayStateIndex[j, current] != -1)
                    overlay.StartAnimAt(overlayStateIndex[j, current]);
                else
                    overlay.SetHidden(true);
            }
            if (collider == null)
                CreateFittedCollider();
            if (animations != null && buttonState < animations.Length && animations[buttonState].FrameCount > 0)
                StartAnimAt(buttonState);
        }
        if (batched && hidden)
            SetHidden(true);
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (Application.isPlaying && HasStarted)
        {
            buttonState = -1;
            SetButtonState((int)(isEnabled ? ButtonState.Idle : ButtonState.Inactive), true);
        }
    }

    public override void OnDisable()
    {
        base.OnDisable();
        if (awaitingPressTransitionEnd)
        {
            if (pendingTransition != null)
                pendingTransition.RemoveEndDelegate(OnPressTransitionDone);
            if (runningTransition != null)
                runningTransition.RemoveEndDelegate(OnPressTransitionDone);
            awaitingPressTransitionEnd = false;
        }
        if (KitAnimationPump.Exists && !wasDestroyed)
        {
            bool finish = finishPressTransition;
            finishPressTransition = false;
            if (runningTransition != null)
                runningTransition.FinishAll();
            finishPressTransition = finish;
        }
        runningTransition = null;
    }

    public override bool IsEnabled
    {
        get { return isEnabled; }
        set
        {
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
        if (!RunPointerHandlers(ref ptr))
            return;
        switch ((PointerEventKind)ptr.eventKind)
        {
            case PointerEventKind.Down:
            case PointerEventKind.DragMove:
                SetButtonState((int)ButtonState.Pressed);
                break;
            case PointerEventKind.Up:
            case PointerEventKind.Click:
                if (ptr.pointerKind != (int)PointerKind.Finger && ptr.lastHit.collider == collider && collider != null)
                    SetButtonState((int)ButtonState.Hover);
                else
                    SetButtonState((int)ButtonState.Idle);
                break;
            case PointerEventKind.HoverMove:
                if (buttonState != (int)ButtonState.Hover)
                {
                    SetButtonState((int)ButtonState.Hover);
                    if (hoverSound != null)
                        hoverSound.PlayOneShot(hoverSound.clip);
                }
                break;
            case PointerEventKind.HoverOff:
            case PointerEventKind.UpOff:
                SetButtonState((int)ButtonState.Idle);
                break;
        }
        base.ReactToPointer(ref ptr);
        if (wasDestroyed || this == null)
            return;
        bool fires = fireWhileHeld ? buttonState == (int)ButtonState.Pressed : ptr.eventKind == fireOn;
        if (fires)
            Fire(ptr.eventKind == fireOn);
    }

    // The target's method runs after the delay, even when the handlers destroy the button.
    protected void Fire(bool withSound)
    {
        if (withSound && fireSound != null)
            fireSound.PlayOneShot(fireSound.clip);
        if (notifyTarget != null && notifyMethod.Length > 0)
            notifyTarget.Invoke(notifyMethod, fireDelay);
        if (changeHandlers != null)
            changeHandlers(this);
    }

    public void SetButtonState(int s)
    {
        SetButtonState(s, false);
    }

    public virtual void SetButtonState(int s, bool instant)
    {
        if (s == buttonState)
            return;
        if (finishPressTransition && runningTransition != null && runningTransition.IsRunning() &&
            stateTransitions[(int)ButtonState.Pressed] != null &&
            System.Array.IndexOf(stateTransitions[(int)ButtonState.Pressed].list, runningTransition) >= 0)
        {
            DeferStateChange(s, (int)ButtonState.Pressed, instant);
            return;
        }
        int old = buttonState;
        buttonState = s;
        if (stateTextureOffsets != null && s >= 0 && s < stateTextureOffsets.Length && renderer != null)
            renderer.material.SetTextureOffset(StandaloneQuad.MainTextureProperty, stateTextureOffsets[s]);
        if (animations != null && s >= 0 && s < animations.Length && animations[s].FrameCount > 0)
            StartAnimAt(s);
        if (s >= 0 && s < labelPerState.Length)
            ShowLabelForState(s);
        isEnabled = s != (int)ButtonState.Inactive;
        FitCollider();
        if (overlayStateIndex != null && s >= 0 && s < 4)
            for (int j = 0; j < overlaySprites.Length && j < overlayStateIndex.GetLength(0); ++j)
            {
                SpriteRoot overlay = overlaySprites[j];
                if (overlay == null)
                    continue;
                if (overlayStateIndex[j, s] != -1)
                {
                    overlay.SetHidden(hidden);
                    overlay.StartAnimAt(overlayStateIndex[j, s]);
                }
                else
                    overlay.SetHidden(true);
            }
        if (runningTransition != null)
            runningTransition.End();
        RunTransition(s, old, instant);
    }

    public static int PickTransition(int next, int old)
    {
        if (next < 0 || next > 3 || old < 0 || old > 3)
            return 0;
        return TransitionIndex[next, old];
    }

    KitTransition TransitionFor(int next, int old)
    {
        if (next < 0 || next >= stateTransitions.Length || stateTransitions[next] == null)
            return null;
        KitTransition[] list = stateTransitions[next].list;
        int index = PickTransition(next, old);
        return index < list.Length ? list[index] : null;
    }

    protected void RunTransition(int next, int old, bool instant)
    {
        runningTransition = TransitionFor(next, old);
        if (runningTransition == null || runningTransition.animationTypes.Length == 0)
        {
            runningTransition = null;
            return;
        }
        runningTransition.Start();
        if (instant)
            runningTransition.FinishAll();
    }

    protected void DeferStateChange(int next, int old, bool instant)
    {
        if (wasDestroyed)
            return;
        pendingTransition = TransitionFor(next, old);
        pendingState = next;
        if (instant)
        {
            runningTransition.FinishAll();
            runningTransition = pendingTransition;
            if (runningTransition != null)
            {
                runningTransition.Start();
                runningTransition.FinishAll();
            }
            return;
        }
        if (!awaitingPressTransitionEnd)
            runningTransition.AddEndDelegate(OnPressTransitionDone);
        awaitingPressTransitionEnd = true;
    }

    void OnPressTransitionDone(KitTransition t)
    {
        t.RemoveEndDelegate(OnPressTransitionDone);
        if (wasDestroyed)
            return;
        runningTransition = null;
        pendingTransition = null;
        awaitingPressTransitionEnd = false;
        SetButtonState(pendingState);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UIButton;
        if (button == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            runningTransition = button.runningTransition;
            if (Application.isPlaying)
                SetButtonState(button.buttonState);
        }
        if ((flags & (int)CopyParts.Callbacks) != 0)
        {
            notifyTarget = button.notifyTarget;
            notifyMethod = button.notifyMethod;
            fireOn = button.fireOn;
            fireDelay = button.fireDelay;
        }
        if ((flags & (int)CopyParts.Sounds) != 0)
        {
            hoverSound = button.hoverSound;
            fireSound = button.fireSound;
        }
        if ((flags & (int)CopyParts.Options) != 0)
            fireWhileHeld = button.fireWhileHeld;
    }
}
