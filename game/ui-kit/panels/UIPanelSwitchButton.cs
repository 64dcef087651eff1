using VarurIzorov;

// A button whose fire tells the panel switcher to show, hide or step through its panels.
public class UIPanelSwitchButton : UIButton
{
    public enum SwitchAction
    {
        ShowNamed = 0,
        ShowNamedForward = 1,
        ShowNamedBackward = 2,
        HideIfShown = 3,
        HideCurrent = 4,
        ToggleNamed = 5,
        StepNext = 6,
        StepPrevious = 7,
        ShowNamedAtOnce = 8,
        HideCurrentAtOnce = 9,
    }

    public UIPanelSwitcher switcher;
    public string panelName;
    public SwitchAction action;
    public bool releaseOtherPointers = true;

    public new static UIPanelSwitchButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIPanelSwitchButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIPanelSwitchButton>(name, position, rotation);
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (wasDestroyed)
            return;
        if (isEnabled && !hidden && ptr.eventKind == fireOn)
        {
            if (switcher == null)
                switcher = UIPanelSwitcher.Instance;
            if (switcher != null)
            {
                if (releaseOtherPointers && UIManager.Exists)
                    UIManager.Instance.ReleaseOtherPointers(ptr.pointerIndex);
                Switch();
            }
        }
        if (this != null)
            base.ReactToPointer(ref ptr);
    }

    bool CurrentIsNamed
    {
        get {
            UIPanelBase current = switcher.CurrentPanel;
            return current != null && string.Equals(current.name, panelName, System.StringComparison.OrdinalIgnoreCase);
        }
    }

    void Switch()
    {
        switch (action)
        {
        case SwitchAction.ShowNamed: switcher.ShowPanel(panelName); break;
        case SwitchAction.ShowNamedForward: switcher.ShowPanel(panelName, (int)SwitchDirection.Onward); break;
        case SwitchAction.ShowNamedBackward: switcher.ShowPanel(panelName, (int)SwitchDirection.Backward); break;
        case SwitchAction.HideIfShown:
            if (CurrentIsNamed)
                switcher.HideCurrent((int)SwitchDirection.Onward);
            break;
        case SwitchAction.HideCurrent: switcher.HideCurrent((int)SwitchDirection.Onward); break;
        case SwitchAction.ToggleNamed:
            if (CurrentIsNamed)
                switcher.HideCurrent((int)SwitchDirection.Onward);
            else
                switcher.ShowPanel(panelName);
            break;
        case SwitchAction.StepNext: switcher.Advance(); break;
        case SwitchAction.StepPrevious: switcher.Retreat(); break;
        case SwitchAction.ShowNamedAtOnce: switcher.ShowPanelAtOnce(panelName); break;
        case SwitchAction.HideCurrentAtOnce: switcher.HideCurrentAtOnce((int)SwitchDirection.Onward); break;
        }
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UIPanelSwitchButton;
        if (button == null || (flags & (int)CopyParts.Options) == 0)
            return;
        switcher = button.switcher;
        action = button.action;
        panelName = button.panelName;
    }
}
