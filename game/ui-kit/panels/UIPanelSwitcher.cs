using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Which way a switch goes; ByOrder goes back when the new panel comes before the current one.
public enum SwitchDirection
{
    Onward = 0,
    Backward = 1,
    ByOrder = 2,
}

// Shows one of its sibling panels at a time: it switches through their transitions onward or back,
// keeps the panels shown in a history to retrace, and steps through them in order.
public class UIPanelSwitcher : UndraggedControl, IChildContainer
{
    static UIPanelSwitcher instance;

    protected List<UIPanelBase> panels = new List<UIPanelBase>();
    public UIPanelBase initialPanel;
    protected UIPanelBase currentPanel;
    protected List<UIPanelBase> panelHistory = new List<UIPanelBase>();
    public bool deactivateIdlePanels;
    public bool retreatByOrder;
    public bool wrapAround;
    public bool allowNoPanel;
    protected int runningTransitionCount;
    protected bool switcherStarted;
    protected bool switcherEnabled = true;

    public static UIPanelSwitcher Instance
    {
        get {
            return instance;
        }
    }

    public static UIPanelSwitcher Create(string name, Vector3 position)
    {
        return ControlKit.Create<UIPanelSwitcher>(name, position, Quaternion.identity);
    }

    public UIPanelBase CurrentPanel
    {
        get {
            return currentPanel;
        }
    }
    public int PanelCount
    {
        get {
            return panels.Count;
        }
    }
    public int RunningTransitionCount
    {
        get {
            return runningTransitionCount;
        }
    }
    public int HistoryCount
    {
        get {
            return panelHistory.Count;
        }
    }

    public virtual void Awake()
    {
        if (instance == null)
            instance = this;
    }

    public virtual void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    public IEnumerator Start()
    {
        if (switcherStarted)
            yield break;
        switcherStarted = true;
        ScanPanels();
        if (initialPanel != null)
        {
            currentPanel = initialPanel;
            panelHistory.Add(initialPanel);
        }
        if (wrapAround)
            retreatByOrder = true;
        if (!deactivateIdlePanels)
            yield break;
        yield return null;
        foreach (UIPanelBase panel in panels)
            if (panel != null && panel != initialPanel && panel != currentPanel)
                panel.gameObject.SetActiveRecursively(false);
    }

    // Every switch makes sure the switcher is set up first, whatever the order of calls.
    void EnsureStarted()
    {
        if (!switcherStarted)
            StartCoroutine(Start());
    }

    void ScanPanels()
    {
        panels.Clear();
        foreach (Component component in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            var panel = (UIPanelBase)component;
            ApplyLayerToTree(panel.gameObject, gameObject.layer);
            if (panel.AcceptContainer(this))
                panels.Add(panel);
        }
        panels.Sort(UIPanelBase.CompareOrder);
    }

    public virtual void DeactivateIdlePanels()
    {
        if (!switcherStarted || !deactivateIdlePanels)
            return;
        foreach (UIPanelBase panel in panels)
            if (panel != currentPanel)
                panel.gameObject.SetActiveRecursively(false);
    }

    public static void ApplyLayerToTree(GameObject obj, int layer)
    {
        obj.layer = layer;
        foreach (Transform child in obj.transform)
            ApplyLayerToTree(child.gameObject, layer);
    }

    void RunPanelTransition(UIPanelBase panel, PanelTransitionKind kind)
    {
        panel.RunTransition((int)kind);
        if (panel.IsRunningTransition)
        {
            panel.AddTransitionDoneCallback(OnPanelTransitionDone);
            ++runningTransitionCount;
        }
    }

    void OnPanelTransitionDone(UIPanelBase panel, KitTransition transition) { --runningTransitionCount; }

    void MakeReady(UIPanelBase panel)
    {
        if (deactivateIdlePanels && !panel.gameObject.active)
        {
            panel.Start();
            panel.gameObject.SetActiveRecursively(true);
        }
    }

    void RecordNoPanel()
    {
        if (panelHistory.Count == 0 || panelHistory[panelHistory.Count - 1] != null)
            panelHistory.Add(null);
    }

    public bool Advance()
    {
        EnsureStarted();
        int i = panels.IndexOf(currentPanel);
        if (currentPanel == null)
            i = -1;
        if (i >= panels.Count - 1)
        {
            if (wrapAround)
                i = -1;
            else
            {
                if (allowNoPanel)
                {
                    if (currentPanel != null)
                        RunPanelTransition(currentPanel, PanelTransitionKind.HideForward);
                    currentPanel = null;
                    RecordNoPanel();
                }
                return false;
            }
        }
        if (panels.Count == 0)
            return false;
        if (currentPanel != null)
            RunPanelTransition(currentPanel, PanelTransitionKind.HideForward);
        ++i;
        currentPanel = panels[i];
        panelHistory.Add(currentPanel);
        MakeReady(currentPanel);
        RunPanelTransition(currentPanel, PanelTransitionKind.ShowForward);
        return i < panels.Count - 1 || wrapAround;
    }

    public bool Retreat()
    {
        if (retreatByOrder)
        {
            int i = currentPanel != null ? panels.IndexOf(currentPanel) : -1;
            if (i < 1)
            {
                if (wrapAround)
                    i = panels.Count;
                else
                {
                    if (allowNoPanel)
                    {
                        if (currentPanel != null)
                            RunPanelTransition(currentPanel, PanelTransitionKind.HideBack);
                        currentPanel = null;
                    }
                    return false;
                }
            }
            if (i < 1 || panels.Count == 0)
                return false;
            if (currentPanel != null)
                RunPanelTransition(currentPanel, PanelTransitionKind.HideBack);
            --i;
            currentPanel = panels[i];
            MakeReady(currentPanel);
            RunPanelTransition(currentPanel, PanelTransitionKind.ShowBack);
            return i > 0 || wrapAround;
        }
        if (panelHistory.Count > 1)
        {
            panelHistory.RemoveAt(panelHistory.Count - 1);
            if (currentPanel != null)
                RunPanelTransition(currentPanel, PanelTransitionKind.HideBack);
            currentPanel = panelHistory[panelHistory.Count - 1];
            if (currentPanel != null)
            {
                MakeReady(currentPanel);
                RunPanelTransition(currentPanel, PanelTransitionKind.ShowBack);
            }
            return panelHistory.Count > 1;
        }
        if (allowNoPanel)
        {
            if (currentPanel != null)
                RunPanelTransition(currentPanel, PanelTransitionKind.HideBack);
            currentPanel = null;
            RecordNoPanel();
        }
        return false;
    }

    int Resolve(UIPanelBase panel, int direction)
    {
        if (direction != (int)SwitchDirection.ByOrder)
            return direction;
        return currentPanel != null && panel != null && currentPanel.orderIndex > panel.orderIndex
                   ? (int)SwitchDirection.Backward
                   : (int)SwitchDirection.Onward;
    }

    static PanelTransitionKind HideKind(int direction)
    {
        return direction == (int)SwitchDirection.Backward ? PanelTransitionKind.HideBack
                                                          : PanelTransitionKind.HideForward;
    }

    static PanelTransitionKind ShowKind(int direction)
    {
        return direction == (int)SwitchDirection.Backward ? PanelTransitionKind.ShowBack
                                                          : PanelTransitionKind.ShowForward;
    }

    public void ShowPanel(UIPanelBase panel) { ShowPanel(panel, (int)SwitchDirection.ByOrder); }

    public void ShowPanel(UIPanelBase panel, int direction)
    {
        EnsureStarted();
        if (panel == null || panel == currentPanel)
            return;
        int resolved = Resolve(panel, direction);
        if (currentPanel != null)
            RunPanelTransition(currentPanel, HideKind(resolved));
        currentPanel = panel;
        panelHistory.Add(panel);
        MakeReady(panel);
        RunPanelTransition(panel, ShowKind(resolved));
    }

    public void ShowPanel(string panelName) { ShowPanel(panelName, (int)SwitchDirection.ByOrder); }
    public void ShowPanel(string panelName, int direction) { ShowPanel(PanelNamed(panelName), direction); }
    public void ShowPanel(int order) { ShowPanel(order, (int)SwitchDirection.ByOrder); }
    public void ShowPanel(int order, int direction) { ShowPanel(PanelOfOrder(order), direction); }

    public void ShowPanelAtOnce(UIPanelBase panel) { ShowPanelAtOnce(panel, (int)SwitchDirection.ByOrder); }

    public void ShowPanelAtOnce(UIPanelBase panel, int direction)
    {
        EnsureStarted();
        if (panel == null)
            return;
        UIPanelBase previous = currentPanel;
        int resolved = Resolve(panel, direction);
        ShowPanel(panel, resolved);
        if (previous != null)
            FinishNow(previous, HideKind(resolved));
        if (currentPanel != null)
            FinishNow(currentPanel, ShowKind(resolved));
    }

    public void ShowPanelAtOnce(string panelName) { ShowPanelAtOnce(PanelNamed(panelName)); }
    public void ShowPanelAtOnce(string panelName, int direction) { ShowPanelAtOnce(PanelNamed(panelName), direction); }
    public void ShowPanelAtOnce(int order) { ShowPanelAtOnce(PanelOfOrder(order)); }
    public void ShowPanelAtOnce(int order, int direction) { ShowPanelAtOnce(PanelOfOrder(order), direction); }

    static void FinishNow(UIPanelBase panel, PanelTransitionKind kind)
    {
        KitTransition t = panel.FindTransition(kind);
        if (t != null)
            t.FinishAll();
    }

    public void HideCurrent() { HideCurrent((int)SwitchDirection.ByOrder); }

    public void HideCurrent(int direction)
    {
        EnsureStarted();
        if (direction == (int)SwitchDirection.ByOrder)
            direction = (int)SwitchDirection.Backward;
        if (currentPanel != null)
            RunPanelTransition(currentPanel, HideKind(direction));
        currentPanel = null;
        if (panelHistory.Count > 0 && panelHistory[panelHistory.Count - 1] != null)
            panelHistory.Add(null);
    }

    public void HideCurrentAtOnce() { HideCurrentAtOnce((int)SwitchDirection.ByOrder); }

    public void HideCurrentAtOnce(int direction)
    {
        EnsureStarted();
        if (direction == (int)SwitchDirection.ByOrder)
            direction = (int)SwitchDirection.Backward;
        UIPanelBase previous = currentPanel;
        HideCurrent(direction);
        if (previous != null)
            FinishNow(previous, HideKind(direction));
    }

    UIPanelBase PanelNamed(string panelName)
    {
        EnsureStarted();
        foreach (UIPanelBase panel in panels)
            if (string.Equals(panel.name, panelName, System.StringComparison.OrdinalIgnoreCase))
                return panel;
        return null;
    }

    UIPanelBase PanelOfOrder(int order)
    {
        EnsureStarted();
        foreach (UIPanelBase panel in panels)
            if (panel.orderIndex == order)
                return panel;
        Debug.LogWarning("The panel switcher " + name + " has no panel of order " + order + ".");
        return null;
    }

    // The container.

    public void AttachChild(GameObject obj)
    {
        var panel = (UIPanelBase)obj.GetComponent(typeof(UIPanelBase));
        if (panel == null || panels.Contains(panel))
            return;
        panels.Add(panel);
        panels.Sort(UIPanelBase.CompareOrder);
        panel.ParentContainer = this;
    }

    public void DetachChild(GameObject obj)
    {
        var panel = (UIPanelBase)obj.GetComponent(typeof(UIPanelBase));
        if (panel == null)
            return;
        panels.Remove(panel);
        panel.ParentContainer = null;
    }

    public void RegisterSubject(GameObject obj) {}
    public void UnregisterSubject(GameObject obj) {}

    public void AdoptChild(GameObject obj)
    {
        AttachChild(obj);
        obj.transform.parent = transform;
    }

    // The control interface.

    public override bool IsEnabled
    {
        get {
            return switcherEnabled;
        }
        set {
            switcherEnabled = value;
        }
    }
    public override bool ReleasePointers
    {
        get {
            return false;
        }
        set {
        }
    }
    public override IChildContainer ParentContainer
    {
        get {
            return parentContainer;
        }
        set {
            parentContainer = value;
        }
    }
    public override void HandlePointer(POINTER_INFO ptr) {}
}
