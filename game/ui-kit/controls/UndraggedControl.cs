using VarurIzorov;

// The control interface of what holds or reaches controls and is never dragged itself (a panel, the
// panel switcher, a scrolling list, the surface bridge): its container, its handler chains, and drop
// events handed to its listeners only.
public abstract class UndraggedControl : MonoBehaviour, IUIObject, IDragDropControl
{
    protected IChildContainer parentContainer;
    protected PointerHandler pointerHandlers;
    protected ChangeHandler changeHandlers;
    protected DragListener dragListeners;

    public abstract bool IsEnabled { get; set; }
    public abstract bool ReleasePointers { get; set; }
    public abstract IChildContainer ParentContainer { get; set; }
    public abstract void HandlePointer(POINTER_INFO ptr);

    public virtual IUIObject Acknowledge(ref POINTER_INFO ptr) { return this; }
    public bool WantsKeyboardFocus() { return false; }

    public virtual bool AcceptContainer(IChildContainer c)
    {
        if (!ControlKit.FindsContainer(transform, c))
            return false;
        parentContainer = c;
        return true;
    }

    public virtual void RemoveChangeHandler(ChangeHandler handler) { changeHandlers -= handler; }
    public virtual void AddChangeHandler(ChangeHandler handler) { changeHandlers += handler; }
    public virtual void SetChangeHandler(ChangeHandler handler) { changeHandlers = handler; }
    public virtual void RemovePointerHandler(PointerHandler handler) { pointerHandlers -= handler; }
    public virtual void AddPointerHandler(PointerHandler handler) { pointerHandlers += handler; }
    public virtual void SetPointerHandler(PointerHandler handler) { pointerHandlers = handler; }

    public object Payload
    {
        get {
            return null;
        }
        set {
        }
    }
    public bool DragEnabled
    {
        get {
            return false;
        }
        set {
        }
    }
    public LayerMask DropLayers
    {
        get {
            return -1;
        }
        set {
        }
    }
    public bool DragActive
    {
        get {
            return false;
        }
        set {
        }
    }
    public GameObject HoverTarget
    {
        get {
            return null;
        }
        set {
        }
    }
    public bool DropAccepted
    {
        get {
            return false;
        }
        set {
        }
    }
    public float DragLift
    {
        get {
            return 0;
        }
        set {
        }
    }
    public int ReturnEasing
    {
        get {
            return -1;
        }
        set {
        }
    }
    public float ReturnDuration
    {
        get {
            return 0;
        }
        set {
        }
    }
    public void FollowPointer(POINTER_INFO ptr) {}
    public void AbortDrag() {}
    public void DeliverDragEvent(KitDragDropParams parms)
    {
        if (dragListeners != null)
            dragListeners(parms);
    }
    public void AddDragListener(DragListener listener) { dragListeners += listener; }
    public void RemoveDragListener(DragListener listener) { dragListeners -= listener; }
    public void SetDragListener(DragListener listener) { dragListeners = listener; }
    public void SetDragPointerHandler(PointerHandler handler) {}
    public void AddDragPointerHandler(PointerHandler handler) {}
    public void RemoveDragPointerHandler(PointerHandler handler) {}
    public PointerHandler GetDragPointerHandler() { return null; }
}
