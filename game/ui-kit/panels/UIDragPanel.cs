using VarurIzorov;

// A panel the pointer hovers and drags across the plane it faces, optionally kept inside a box;
// each change of its pointer state runs one of its five extra transitions.
public class UIDragPanel : UIPanelBase
{
    public enum POINTER_STATE
    {
        Idle = 0,
        Hovered = 1,
        Dragged = 2,
    }

    public KitTransitionList transitionSet = new KitTransitionList(new[] {
        new KitTransition(TransitionNames[0]),
        new KitTransition(TransitionNames[1]),
        new KitTransition(TransitionNames[2]),
        new KitTransition(TransitionNames[3]),
        new KitTransition("Idle from hovered"),
        new KitTransition("Idle"),
        new KitTransition("Hovered from idle"),
        new KitTransition("Hovered"),
        new KitTransition("Dragged"),
    });
    protected POINTER_STATE pointerState;
    public bool movable;
    public bool clampPosition;
    public Vector3 positionMin;
    public Vector3 positionMax;

    public static UIDragPanel Spawn(string name, Vector3 position)
    {
        return Spawn(name, position, Quaternion.identity);
    }

    public static UIDragPanel Spawn(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIDragPanel>(name, position, rotation);
    }

    public override KitTransitionList TransitionSet
    {
        get {
            return transitionSet;
        }
    }
    public POINTER_STATE PointerState
    {
        get {
            return pointerState;
        }
    }

    public void SetPointerState(POINTER_STATE s)
    {
        if (s == pointerState)
            return;
        POINTER_STATE previous = pointerState;
        pointerState = s;
        if (currentTransition != null)
            currentTransition.FinishAll();
        int index;
        switch (s)
        {
        case POINTER_STATE.Idle: index = previous == POINTER_STATE.Hovered ? 4 : 5; break;
        case POINTER_STATE.Hovered: index = previous == POINTER_STATE.Idle ? 6 : 7; break;
        case POINTER_STATE.Dragged: index = 8; break;
        default: index = 4; break;
        }
        if (!startDone)
            Start();
        currentTransition = transitionSet.list[index];
        currentTransition.Start();
    }

    public override void HandlePointer(POINTER_INFO ptr)
    {
        if (!inputEnabled)
            return;
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        switch (ptr.EventKind)
        {
        case PointerEventKind.HoverMove:
            if (pointerState != POINTER_STATE.Hovered)
                SetPointerState(POINTER_STATE.Hovered);
            break;
        case PointerEventKind.DragMove:
            if (!movable || ptr.viaChildControl || ptr.moveDelta == Vector3.zero)
                break;
            var plane = new Plane(transform.forward * -1.0f, transform.position);
            float now, before;
            plane.Raycast(ptr.pickRay, out now);
            plane.Raycast(ptr.previousPickRay, out before);
            Vector3 moved = transform.position + (ptr.pickRay.origin + ptr.pickRay.direction * now) -
                            (ptr.previousPickRay.origin + ptr.previousPickRay.direction * before);
            if (clampPosition)
                moved = Vector3.Max(positionMin, Vector3.Min(positionMax, moved));
            transform.position = moved;
            SetPointerState(POINTER_STATE.Dragged);
            break;
        case PointerEventKind.HoverOff:
        case PointerEventKind.UpOff:
            if (collider == null)
                break;
            RaycastHit hit;
            if (!collider.Raycast(ptr.pickRay, out hit, ptr.pickDistance))
                SetPointerState(POINTER_STATE.Idle);
            else
                ptr.EventKind =
                    ptr.EventKind == PointerEventKind.HoverOff ? PointerEventKind.HoverMove : PointerEventKind.Up;
            break;
        }
        base.HandlePointer(ptr);
    }
}
