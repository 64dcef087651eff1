using VarurIzorov;

// A list entry that acts as a plain button: its click reports an activation to the list without
// selecting it.
public class UIListActionEntry : UIListEntry
{
    public new static UIListActionEntry Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIListActionEntry Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIListActionEntry>(name, position, rotation);
    }

    protected override void ReactToEvent(ref POINTER_INFO ptr)
    {
        switch (ptr.EventKind)
        {
        case PointerEventKind.Steady:
            if (ownerList != null && ptr.isDown)
                ownerList.DragBy(ptr);
            break;
        case PointerEventKind.Down: SetButtonState((int)ButtonState.Pressed); break;
        case PointerEventKind.Up:
        case PointerEventKind.Click:
        case PointerEventKind.UpOff:
            if (ownerList != null)
            {
                if (ptr.EventKind == PointerEventKind.Click)
                    ownerList.ReportActivation(this);
                ownerList.OnPointerUp();
            }
            if (ptr.pointerKind != (int)PointerKind.Finger && collider != null && ptr.lastHit.collider == collider)
                SetButtonState((int)ButtonState.Hover);
            else
                SetButtonState((int)ButtonState.Idle);
            break;
        case PointerEventKind.HoverMove:
            if (CurrentState != (int)ButtonState.Hover && hoverSound != null)
                hoverSound.PlayOneShot(hoverSound.clip);
            SetButtonState((int)ButtonState.Hover);
            break;
        case PointerEventKind.HoverOff: SetButtonState((int)ButtonState.Idle); break;
        case PointerEventKind.DragMove:
            if (ptr.tapCandidate)
                SetButtonState((int)ButtonState.Pressed);
            else
            {
                SetButtonState((int)ButtonState.Idle);
                if (ownerList != null)
                    ownerList.DragBy(ptr);
            }
            break;
        }
    }
}
