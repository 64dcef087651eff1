using VarurIzorov;

public enum KitDragDropEvent
{
    Started = 0,
    Moved = 1,
    TargetEntered = 2,
    TargetLeft = 3,
    Aborted = 4,
    ReturnFinished = 5,
    Released = 6,
}

// One drag-and-drop event; a value, so every delivery hands out a copy.
public struct KitDragDropParams
{
    public KitDragDropEvent kind;
    public IUIObject dragged;
    public POINTER_INFO pointer;

    public KitDragDropParams(KitDragDropEvent kind, IUIObject dragged, POINTER_INFO pointer)
    {
        this.kind = kind;
        this.dragged = dragged;
        this.pointer = pointer;
    }
}

// The drag state of one control: its drag plane, the object under it, and the way home after a
// drop nobody accepted.
public class DragTracker
{
    // What the dragged object and the targets under it receive, by send-message.
    public const string DragDropMessage = "OnDragDrop";

    IUIObject host;
    PositionUpdater positionUpdater;
    PointerHandler dragPointerHandler;
    GameObject hoverTarget;
    DragListener dragListener;
    Vector3 grabOffset;
    Vector3 homeLocalPosition;
    Vector3 liftedHomePosition;
    Plane dragPlane;
    bool isDragging;
    bool isReturning;
    bool animateReturn = true;
    bool dropAccepted;

    public DragTracker(IUIObject host)
    {
        this.host = host;
        grabOffset = Vector3.zero;
        positionUpdater = DefaultFollowPointer;
    }

    public DragTracker() : this(null) {}

    public IUIObject Host
    {
        get {
            return host;
        }
    }
    public Plane DragPlane
    {
        get {
            return dragPlane;
        }
    }
    public bool AnimateReturn
    {
        get {
            return animateReturn;
        }
        set {
            animateReturn = value;
        }
    }
    public bool IsReturning
    {
        get {
            return isReturning;
        }
    }
    public GameObject HoverTarget
    {
        get {
            return hoverTarget;
        }
    }
    public bool DropAccepted
    {
        get {
            return dropAccepted;
        }
        set {
            dropAccepted = value;
        }
    }

    public bool IsDragging
    {
        get {
            return isDragging;
        }
        set {
            if (!value && isDragging)
                AbortDrag();
            isDragging = value;
        }
    }

    public void StopReturning() { isReturning = false; }

    public void SetPositionUpdater(PositionUpdater updater) { positionUpdater = updater; }

    public void SetDragPointerHandler(PointerHandler handler) { dragPointerHandler = handler; }
    public void AddDragPointerHandler(PointerHandler handler) { dragPointerHandler += handler; }
    public void RemoveDragPointerHandler(PointerHandler handler) { dragPointerHandler -= handler; }
    public PointerHandler GetDragPointerHandler() { return dragPointerHandler; }

    public void AddDragListener(DragListener listener) { dragListener += listener; }
    public void RemoveDragListener(DragListener listener) { dragListener -= listener; }
    public void SetDragListener(DragListener listener) { dragListener = listener; }

    public void FollowPointer(POINTER_INFO ptr)
    {
        if (positionUpdater != null)
            positionUpdater(ptr);
    }

    public void DefaultFollowPointer(POINTER_INFO ptr)
    {
        float distance;
        dragPlane.Raycast(ptr.pickRay, out distance);
        host.transform.position = grabOffset + ptr.pickRay.origin + ptr.pickRay.direction * (distance - Lift);
    }

    float Lift
    {
        get {
            var control = host as IDragDropControl;
            return control != null ? control.DragLift : 0;
        }
    }

    public void SetHoverTarget(GameObject value)
    {
        if (host != null && value == host.gameObject)
            return;
        if (value == hoverTarget)
            return;
        if (hoverTarget != null)
            DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.TargetLeft, host, default(POINTER_INFO)));
        hoverTarget = value;
        if (value != null)
            DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.TargetEntered, host, default(POINTER_INFO)));
    }

    public void AbortDrag()
    {
        if (!isDragging)
            return;
        DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.Aborted, host, default(POINTER_INFO)));
        hoverTarget = null;
        dropAccepted = false;
        isDragging = false;
        isReturning = true;
        if (animateReturn)
            StartReturn();
        var upOff = default(POINTER_INFO);
        upOff.eventKind = (int)PointerEventKind.UpOff;
        host.HandlePointer(upOff);
        if (UIManager.Exists)
            UIManager.Instance.DropTarget(host);
    }

    public void StartReturn()
    {
        var control = host as IDragDropControl;
        int easing = control != null ? control.ReturnEasing : -1;
        float duration = control != null ? control.ReturnDuration : 0;
        KitAnimation.Interpolator curve =
            KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)Mathf.Clamp(easing, 0, 41));
        KitTranslation.Launch(host.gameObject, KitAnimation.ANIM_MODE.To, liftedHomePosition, curve, duration, 0, null,
                              OnReturnFinished);
    }

    public void OnReturnFinished(KitAnimation animation)
    {
        if (host == null)
            return;
        host.transform.localPosition = homeLocalPosition;
        isReturning = false;
        DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.ReturnFinished, host, default(POINTER_INFO)));
    }

    public void DeliverDragEvent(KitDragDropParams parms)
    {
        if (parms.kind == KitDragDropEvent.Started)
        {
            if (isReturning)
                return;
            isDragging = true;
            dropAccepted = false;
            Transform t = host.transform;
            homeLocalPosition = t.localPosition;
            Camera cam = parms.pointer.pointerCamera;
            dragPlane = new Plane(-cam.transform.forward, t.position);
            Ray r = cam.ScreenPointToRay(cam.WorldToScreenPoint(t.position));
            float e;
            dragPlane.Raycast(r, out e);
            liftedHomePosition = r.origin + r.direction * (e - Lift);
            if (t.parent != null)
                liftedHomePosition = t.parent.InverseTransformPoint(liftedHomePosition);
            float e2;
            dragPlane.Raycast(parms.pointer.pickRay, out e2);
            grabOffset = t.position - (parms.pointer.pickRay.origin + parms.pointer.pickRay.direction * e2);
        }
        if (dragListener != null)
            dragListener(parms);
        if (hoverTarget != null)
            hoverTarget.SendMessage(DragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        // The listeners may have destroyed the host.
        var hostObject = host.gameObject as Object;
        if (hostObject != null)
            host.gameObject.SendMessage(DragDropMessage, parms, SendMessageOptions.DontRequireReceiver);
        if (parms.kind == KitDragDropEvent.Released && parms.dragged == host)
        {
            if (dropAccepted)
            {
                isDragging = false;
                hoverTarget = null;
            }
            else
                AbortDrag();
        }
    }
}
