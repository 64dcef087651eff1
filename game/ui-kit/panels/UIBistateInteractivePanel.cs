using VarurIzorov;

// A panel that opens and closes under the pointer: a tap on it (or, if asked, a press) opens or
// flips it, and a press on nothing or outside it can close it again.
public class UIBistateInteractivePanel : UIPanelBase
{
    public enum STATE
    {
        Open = 0,
        Closed = 1,
    }

    public delegate void PanelStateChangedDelegate(STATE state);

    protected PanelStateChangedDelegate stateChangedDelegates;
    public KitTransitionList transitionSet = new KitTransitionList(new[] {
        new KitTransition(TransitionNames[0]),
        new KitTransition(TransitionNames[1]),
        new KitTransition(TransitionNames[2]),
        new KitTransition(TransitionNames[3]),
    });
    protected STATE state = STATE.Open;
    public bool activateOnTapOnly = true;
    public bool openOnActivate = true;
    public bool closeOnPressOnNothing = true;
    public bool closeOnPressOutside;
    public bool closeOnChildActivate;
    public bool closeOnPointerLeave;
    public bool openOnChildActivate = true;
    public STATE startState = STATE.Closed;
    protected int lastActionId = -1;
    protected int lastPointerType = 3;
    protected int listenerPointerType = 3;

    public static UIBistateInteractivePanel Spawn(string name, Vector3 position)
    {
        return Spawn(name, position, Quaternion.identity);
    }

    public static UIBistateInteractivePanel Spawn(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIBistateInteractivePanel>(name, position, rotation);
    }

    public override KitTransitionList TransitionSet
    {
        get {
            return transitionSet;
        }
    }
    public STATE State
    {
        get {
            return state;
        }
        set {
            ChangeState(value);
        }
    }
    public bool IsOpen
    {
        get {
            return state == STATE.Open;
        }
    }

    public void AddStateChangedDelegate(PanelStateChangedDelegate d) { stateChangedDelegates += d; }
    public void RemoveStateChangedDelegate(PanelStateChangedDelegate d) { stateChangedDelegates -= d; }
    public void SetStateChangedDelegate(PanelStateChangedDelegate d) { stateChangedDelegates = d; }

    public virtual void Awake() { state = startState; }

    public void OpenPanel() { RunTransition((int)PanelTransitionKind.ShowForward); }
    public void ClosePanel() { RunTransition((int)PanelTransitionKind.HideForward); }

    // Asking for the state the panel has starts nothing.
    public override void RunTransition(int kind) { ChangeState(kind == 0 || kind == 1 ? STATE.Open : STATE.Closed); }

    public void Flip() { ChangeState(state == STATE.Closed ? STATE.Open : STATE.Closed); }

    static bool IsBeam(int pointerKind) { return (pointerKind & ~3) != 0; }

    public void ChangeState(STATE s)
    {
        if (state == s)
            return;
        state = s;
        if ((closeOnPressOutside || closeOnPressOnNothing) && UIManager.Exists)
        {
            UIManager manager = UIManager.Instance;
            if (s == STATE.Open)
            {
                if (IsBeam(lastPointerType))
                    manager.AddBeamListener(OnPressAnywhere);
                else
                    manager.AddPointerListener(OnPressAnywhere);
                listenerPointerType = lastPointerType;
            }
            else if (IsBeam(listenerPointerType))
                manager.RemoveBeamListener(OnPressAnywhere);
            else
                manager.RemovePointerListener(OnPressAnywhere);
        }
        base.RunTransition((int)(s == STATE.Open ? PanelTransitionKind.ShowForward : PanelTransitionKind.HideForward));
        if (stateChangedDelegates != null)
            stateChangedDelegates(s);
    }

    void OnPressAnywhere(POINTER_INFO ptr)
    {
        if (ptr.EventKind != PointerEventKind.Down || this == null)
            return;
        if (ptr.capturedControl == null && closeOnPressOnNothing)
            ChangeState(STATE.Closed);
        if (!closeOnPressOutside)
            return;
        var component = ptr.capturedControl as Component;
        if ((object)component == null || component == null || !component.transform.IsChildOf(transform))
            ChangeState(STATE.Closed);
    }

    public override void OnDestroy()
    {
        if (state == STATE.Open && UIManager.Exists)
        {
            UIManager.Instance.RemovePointerListener(OnPressAnywhere);
            UIManager.Instance.RemoveBeamListener(OnPressAnywhere);
        }
        base.OnDestroy();
    }

    public override void HandlePointer(POINTER_INFO ptr)
    {
        if (!inputEnabled)
            return;
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        lastPointerType = ptr.pointerKind;
        switch (ptr.EventKind)
        {
        case PointerEventKind.Down:
            if (!activateOnTapOnly)
                Activate(ptr);
            break;
        case PointerEventKind.Click: Activate(ptr); break;
        case PointerEventKind.HoverOff:
        case PointerEventKind.UpOff:
            if (collider == null)
                break;
            RaycastHit hit;
            if (collider.Raycast(ptr.pickRay, out hit, ptr.pickDistance))
                ptr.EventKind =
                    ptr.EventKind == PointerEventKind.HoverOff ? PointerEventKind.HoverMove : PointerEventKind.Up;
            else if (closeOnPointerLeave && state == STATE.Open)
                ChangeState(STATE.Closed);
            break;
        }
        base.HandlePointer(ptr);
    }

    // One gesture switches the panel once.
    void Activate(POINTER_INFO ptr)
    {
        if (ptr.gestureSerial == lastActionId)
            return;
        lastActionId = ptr.gestureSerial;
        if (ptr.viaChildControl)
        {
            if (state == STATE.Closed && openOnChildActivate)
                ChangeState(STATE.Open);
            else if (state == STATE.Open && closeOnChildActivate)
                ChangeState(STATE.Closed);
        }
        else if (openOnActivate)
            ChangeState(STATE.Open);
        else
            Flip();
    }
}
