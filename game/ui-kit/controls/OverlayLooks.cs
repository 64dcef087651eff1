using VarurIzorov;

// The overlay sprites of a sprite control and the animation each plays for each of the control's
// looks (its states, and for a toggling control hover and press), -1 where it has none: an overlay
// without the look shown is hidden.
public class OverlayLooks
{
    readonly SpriteRoot[] overlays;
    readonly int[,] index;
    readonly int hoverLook, pressLook;
    int shown;

    // An empty slot is told once and skipped.
    public OverlayLooks(SpriteRoot[] overlays, string[] lookNames, string control, int hoverLook = -1,
                        int pressLook = -1)
    {
        this.overlays = overlays;
        this.hoverLook = hoverLook;
        this.pressLook = pressLook;
        index = new int[overlays.Length, lookNames.Length];
        for (int j = 0; j < overlays.Length; ++j)
        {
            if (overlays[j] == null)
            {
                Debug.LogError("The " + control + " has an empty overlay sprite slot, which is skipped.");
                continue;
            }
            for (int look = 0; look < lookNames.Length; ++look)
                index[j, look] = overlays[j].FindAnimIndex(lookNames[look]);
        }
    }

    // The overlays with the look move with the transitions that lead to it.
    public void JoinTransitions(int look, KitTransition[] transitions)
    {
        for (int j = 0; j < overlays.Length; ++j)
            if (overlays[j] != null && index[j, look] != -1)
                foreach (KitTransition t in transitions)
                    t.AddSubSubject(overlays[j].gameObject);
    }

    // The overlays with the look play it, hidden while the control is; the others hide.
    public void Show(int look, bool hidden)
    {
        shown = look;
        Apply(look, true, hidden);
    }

    // The first look, where only the overlays without it change whether they are hidden.
    public void Begin(int look) { Apply(look, false, false); }

    void Apply(int look, bool setHidden, bool hidden)
    {
        for (int j = 0; j < overlays.Length; ++j)
        {
            SpriteRoot overlay = overlays[j];
            if (overlay == null)
                continue;
            if (index[j, look] != -1)
            {
                if (setHidden)
                    overlay.SetHidden(hidden);
                overlay.StartAnimAt(index[j, look]);
            }
            else
                overlay.SetHidden(true);
        }
    }

    // As Show, unless the look is the one shown last.
    public void Change(int look, bool hidden)
    {
        if (look != shown)
            Show(look, hidden);
    }

    // A pointer down on the control, or over it, shows the press or hover look unless the control
    // shows none; otherwise the look of its state shows.
    public void FollowPointer(ref POINTER_INFO ptr, Collider own, int stateLook, bool pointerLooks, bool hidden)
    {
        switch (ptr.EventKind)
        {
        case PointerEventKind.Down:
        case PointerEventKind.DragMove:
            if (pointerLooks)
                Change(pressLook, hidden);
            break;
        case PointerEventKind.Up:
        case PointerEventKind.Click:
            bool over = ptr.pointerKind != (int)PointerKind.Finger && own != null && ptr.lastHit.collider == own;
            Change(over && pointerLooks ? hoverLook : stateLook, hidden);
            break;
        case PointerEventKind.HoverMove:
            if (pointerLooks)
                Change(hoverLook, hidden);
            break;
        case PointerEventKind.HoverOff:
        case PointerEventKind.UpOff: Change(stateLook, hidden); break;
        }
    }

    // The overlays with the look play it; the others stay as they are.
    public void Play(int look)
    {
        for (int j = 0; j < overlays.Length; ++j)
            if (overlays[j] != null && index[j, look] != -1)
                overlays[j].StartAnimAt(index[j, look]);
    }
}
