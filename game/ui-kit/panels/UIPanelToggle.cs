using VarurIzorov;

// The tab of a tabbed screen: a group toggle that shows its panel when it is activated or switched
// on, through the panel's switcher when it has one.
public class UIPanelToggle : UIGroupToggle
{
    public UIPanelSwitcher switcher;
    public UIPanelBase panel;
    public bool toggleOnActivate;
    public bool initialValue = true;
    protected bool lastApplied = true;
    protected bool inInput;

    public new static UIPanelToggle Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIPanelToggle Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIPanelToggle>(name, position, rotation);
    }

    public override void Start()
    {
        if (HasStarted)
            return;
        base.Start();
        if (Application.isPlaying)
        {
            if (switcher == null && panel != null)
                switcher = panel.ParentContainer as UIPanelSwitcher;
            lastApplied = initialValue;
            Value = initialValue;
        }
        if (batched && hidden)
            SetHidden(true);
    }

    public override bool Value
    {
        get {
            return value;
        }
        set {
            base.Value = value;
            if (panel == null)
                return;
            if (toggleOnActivate ? inInput : value == lastApplied)
                return;
            if (value)
                ShowPanel();
            else
                HidePanel();
            lastApplied = value;
        }
    }

    void ShowPanel()
    {
        if (switcher != null)
            switcher.ShowPanel(panel, (int)SwitchDirection.Onward);
        else
            panel.Show();
    }

    void HidePanel()
    {
        if (switcher != null)
        {
            if (switcher.CurrentPanel == panel)
                switcher.HideCurrent();
        }
        else
            panel.Hide();
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        if (wasDestroyed)
            return;
        inInput = true;
        base.ReactToPointer(ref ptr);
        if (this != null && !wasDestroyed && isEnabled && !hidden && panel != null && ptr.eventKind == fireOn)
            Activate();
        inInput = false;
    }

    public void Activate()
    {
        if (!toggleOnActivate)
        {
            ShowPanel();
            return;
        }
        if (switcher != null)
        {
            if (switcher.CurrentPanel == panel)
            {
                switcher.HideCurrent((int)SwitchDirection.Onward);
                lastApplied = false;
            }
            else
            {
                switcher.ShowPanel(panel);
                lastApplied = true;
            }
        }
        else
        {
            if (lastApplied)
                panel.Hide();
            else
                panel.Show();
            lastApplied = !lastApplied;
        }
        base.Value = lastApplied;
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var toggle = s as UIPanelToggle;
        if (toggle == null)
            return;
        if ((flags & (int)CopyParts.Options) != 0)
        {
            toggleOnActivate = toggle.toggleOnActivate;
            switcher = toggle.switcher;
            panel = toggle.panel;
            initialValue = toggle.initialValue;
        }
        if ((flags & (int)CopyParts.Status) != 0)
            Value = toggle.Value;
    }
}
