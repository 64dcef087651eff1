using VarurIzorov;

// The button that sits in a scroll list: drags and the wheel scroll its list, a click picks it,
// and while it is selected it keeps its pressed look.
public class UIListEntry : UIButton, IUIListObject
{
    protected UIScrollingList ownerList;
    public bool suppressPressedState = true;
    protected int listIndex;
    protected bool isSelected;
    protected Vector2 entryTopLeft;
    protected Vector2 entryBottomRight;
    protected Vector3 colliderCenterAtAwake;

    public new static UIListEntry Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIListEntry Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIListEntry>(name, position, rotation);
    }

    public bool HoldsControls
    {
        get {
            return false;
        }
    }
    public override Vector2 OuterTopLeft
    {
        get {
            return entryTopLeft;
        }
    }
    public override Vector2 OuterBottomRight
    {
        get {
            return entryBottomRight;
        }
    }
    public void AttachToList(UIScrollingList list) { ownerList = list; }
    public UIScrollingList OwnerList
    {
        get {
            return ownerList;
        }
    }
    public int ListIndex
    {
        get {
            return listIndex;
        }
        set {
            listIndex = value;
        }
    }

    public bool IsSelected
    {
        get {
            return isSelected;
        }
        set {
            isSelected = value;
            SetButtonState((int)(value? ButtonState.Pressed: ButtonState.Idle));
        }
    }

    public override void Awake()
    {
        base.Awake();
        var box = collider as BoxCollider;
        if (keepOwnCollider && box != null)
        {
            Vector3 c = box.center, s = box.size;
            entryTopLeft = new Vector2(c.x - s.x / 2, c.y + s.y / 2);
            entryBottomRight = new Vector2(c.x + s.x / 2, c.y - s.y / 2);
            colliderCenterAtAwake = c;
        }
    }

    public override void OnEnable()
    {
        base.OnEnable();
        if (!Application.isPlaying || !HasStarted)
            return;
        Machine.Forget();
        if (isEnabled && isSelected)
            SetButtonState((int)ButtonState.Pressed);
        else
            SetButtonState((int)(isEnabled ? ButtonState.Idle : ButtonState.Inactive), true);
    }

    public override void MeasureOuterEdges()
    {
        base.MeasureOuterEdges();
        if (!keepOwnCollider)
        {
            entryTopLeft = outerTopLeft;
            entryBottomRight = outerBottomRight;
        }
    }

    public override string Text
    {
        get {
            return labelText;
        }
        set {
            base.Text = value;
            MeasureOuterEdges();
            if (label != null && label.maxWidth > 0 && ownerList != null)
                ownerList.Relayout();
        }
    }

    public override void SetHidden(bool hide)
    {
        base.SetHidden(hide);
        foreach (SpriteRoot overlay in overlaySprites)
            if (overlay != null)
                overlay.SetHidden(hide);
        if (label != null)
            label.gameObject.active = !hide;
    }

    float EntryWidth
    {
        get {
            return entryBottomRight.x - entryTopLeft.x;
        }
    }
    float EntryHeight
    {
        get {
            return entryTopLeft.y - entryBottomRight.y;
        }
    }

    // A cut moves the entry's own collider with what it still shows.
    void CutCollider(float? centerX, float? centerY, float? sizeX, float? sizeY)
    {
        var box = collider as BoxCollider;
        if (box == null)
            return;
        if (!keepOwnCollider)
        {
            FitCollider();
            return;
        }
        Vector3 c = box.center, s = box.size;
        box.center = new Vector3(centerX ?? c.x, centerY ?? c.y, c.z);
        box.size = new Vector3(sizeX ?? s.x, sizeY ?? s.y, s.z);
    }

    public override void CutRight(float p)
    {
        base.CutRight(p);
        CutCollider(-0.5f * (1 - p) * EntryWidth, null, p * EntryWidth, null);
    }

    public override void CutLeft(float p)
    {
        base.CutLeft(p);
        CutCollider(0.5f * (1 - p) * EntryWidth, null, p * EntryWidth, null);
    }

    public override void CutTop(float p)
    {
        base.CutTop(p);
        CutCollider(null, -0.5f * (1 - p) * EntryHeight, null, p * EntryHeight);
    }

    public override void CutBottom(float p)
    {
        base.CutBottom(p);
        CutCollider(null, 0.5f * (1 - p) * EntryHeight, null, p * EntryHeight);
    }

    public override void Uncut()
    {
        base.Uncut();
        var box = collider as BoxCollider;
        if (box == null)
            return;
        if (!keepOwnCollider)
            FitCollider();
        else
        {
            box.center = colliderCenterAtAwake;
            box.size = new Vector3(EntryWidth, EntryHeight, 0.001f);
        }
    }

    public void AdoptChildLabel()
    {
        if (label != null)
            return;
        label = (SpriteText)GetComponentInChildren(typeof(SpriteText));
        if (label == null)
            return;
        label.gameObject.layer = gameObject.layer;
        label.ParentControl = this;
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (wasDestroyed)
            return;
        if (!isEnabled)
        {
            PassToList(ref ptr);
            return;
        }
        if (ownerList != null)
            ptr.tapCandidate = ownerList.KeepsTap(ref ptr);
        if (pointerHandlers != null)
        {
            pointerHandlers(ref ptr);
            if (wasDestroyed || this == null)
                return;
        }
        if (!isEnabled)
        {
            PassToList(ref ptr);
            return;
        }
        ReactToEvent(ref ptr);
        if (wasDestroyed || this == null)
            return;
        Wheel(ref ptr);
        PassUp(ref ptr);
        if (wasDestroyed || this == null)
            return;
        if (Machine.Fires(ref ptr, fireWhileHeld, fireOn))
            Fire(ptr.eventKind == fireOn);
    }

    protected virtual void ReactToEvent(ref POINTER_INFO ptr)
    {
        switch (ptr.EventKind)
        {
        case PointerEventKind.Steady:
            if (ownerList != null && ptr.isDown)
                ownerList.DragBy(ptr);
            break;
        case PointerEventKind.Down:
            if (!suppressPressedState)
                SetButtonState((int)ButtonState.Pressed);
            break;
        case PointerEventKind.Up:
        case PointerEventKind.UpOff:
            if (!isSelected)
                SetButtonState((int)ButtonState.Idle);
            if (ownerList != null)
                ownerList.OnPointerUp();
            break;
        case PointerEventKind.Click:
            if (ownerList != null)
            {
                ownerList.PickItem(this);
                ownerList.OnPointerUp();
            }
            break;
        case PointerEventKind.HoverMove:
            if (!isSelected)
            {
                if (CurrentState != (int)ButtonState.Hover && hoverSound != null)
                    hoverSound.PlayOneShot(hoverSound.clip);
                SetButtonState((int)ButtonState.Hover);
            }
            break;
        case PointerEventKind.HoverOff:
            if (!isSelected)
                SetButtonState((int)ButtonState.Idle);
            break;
        case PointerEventKind.DragMove:
            if (ptr.tapCandidate)
            {
                if (!suppressPressedState)
                    SetButtonState((int)ButtonState.Pressed);
            }
            else
            {
                if (!isSelected)
                    SetButtonState((int)ButtonState.Idle);
                if (ownerList != null)
                    ownerList.DragBy(ptr);
            }
            break;
        }
    }

    void Wheel(ref POINTER_INFO ptr)
    {
        if (ownerList != null)
            ownerList.WheelByPointer(ref ptr);
    }

    void PassUp(ref POINTER_INFO ptr)
    {
        if (container == null || !UIManager.IsAlive(container))
            return;
        ptr.viaChildControl = true;
        container.HandlePointer(ptr);
    }

    // A disabled entry still lets its list be dragged and wheeled.
    void PassToList(ref POINTER_INFO ptr)
    {
        if (ownerList != null)
            ownerList.ScrollByPointer(ptr);
        Wheel(ref ptr);
        PassUp(ref ptr);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var entry = s as UIListEntry;
        if (entry == null)
            return;
        if ((flags & (int)CopyParts.Options) != 0)
            ownerList = entry.ownerList;
        if ((flags & (int)CopyParts.Look) != 0)
        {
            outerTopLeft = entry.outerTopLeft;
            outerBottomRight = entry.outerBottomRight;
            entryTopLeft = entry.entryTopLeft;
            entryBottomRight = entry.entryBottomRight;
            colliderCenterAtAwake = entry.colliderCenterAtAwake;
            keepOwnCollider = entry.keepOwnCollider;
        }
    }
}
