using System.Collections.Generic;
using VarurIzorov;

// The index of a panel's transition in its set.
public enum PanelTransitionKind
{
    ShowForward = 0,
    ShowBack = 1,
    HideForward = 2,
    HideBack = 3,
}

public delegate void PanelTransitionDoneDelegate(UIPanelBase panel, KitTransition transition);

// A group of controls and sub-panels that shows and hides through its transitions, holds UI input
// while a transition that asks for it runs, and passes pointer input up to its own container.
public abstract class UIPanelBase : UndraggedControl, IChildContainer
{
    public static readonly string[] TransitionNames = { "Show forward", "Show back", "Hide forward", "Hide back" };

    protected KitLinkedList<LinkedItemBox<IUIObject>> childControls = new KitLinkedList<LinkedItemBox<IUIObject>>();
    protected KitLinkedList<LinkedItemBox<UIPanelBase>> subPanels = new KitLinkedList<LinkedItemBox<UIPanelBase>>();
    public bool[] lockInputDuring = { true, true, true, true };
    protected KitTransition currentTransition;
    protected Dictionary<int, GameObject> transitionSubjects = new Dictionary<int, GameObject>();
    protected PanelTransitionDoneDelegate transitionDoneCallbacks;
    protected int lastTransitionKind;
    protected bool startDone;
    public int orderIndex;
    public bool deactivateOnHide;
    public bool releasePointersOnDestroy;
    protected bool inputEnabled = true;
    // Whether the running transition holds an input lock, so a destroyed panel gives it back.
    bool holdsInputLock;

    public abstract KitTransitionList TransitionSet { get; }

    public bool IsRunningTransition
    {
        get {
            return currentTransition != null;
        }
    }
    public KitTransition CurrentTransition
    {
        get {
            return currentTransition;
        }
    }
    public int ChildControlCount
    {
        get {
            return childControls.Count;
        }
    }

    public string ChildNames()
    {
        var names = new List<string>();
        for (LinkedItemBox<IUIObject> node = childControls.Head; node != null; node = node.NextItem)
            names.Add(node.value.name);
        return string.Join(", ", names.ToArray());
    }

    public static int CompareOrder(UIPanelBase a, UIPanelBase b) { return a.orderIndex - b.orderIndex; }

    KitTransition[] Transitions
    {
        get {
            KitTransitionList set = TransitionSet;
            return set != null && set.list != null ? set.list : new KitTransition[0];
        }
    }

    public virtual void Start()
    {
        if (startDone)
            return;
        startDone = true;
        CollectChildren();
        foreach (KitTransition t in Transitions)
            t.MainSubject = gameObject;
        PrepareTransitions();
    }

    void CollectChildren()
    {
        childControls.Clear();
        bool onUILayer = UIManager.Exists && UIManager.Instance.gameObject.layer == gameObject.layer;
        foreach (Component component in GetComponentsInChildren(typeof(IUIObject), true))
        {
            var control = component as IUIObject;
            if (control == null || component.gameObject == gameObject)
                continue;
            if (onUILayer)
                UIPanelSwitcher.ApplyLayerToTree(component.gameObject, gameObject.layer);
            if (!Holds(childControls, control))
                childControls.Add(new LinkedItemBox<IUIObject>(control));
            control.AcceptContainer(this);
        }
        foreach (Component component in GetComponentsInChildren(typeof(UIPanelBase), true))
        {
            var panel = (UIPanelBase)component;
            if (panel == this || component.gameObject == gameObject)
                continue;
            if (onUILayer)
                UIPanelSwitcher.ApplyLayerToTree(component.gameObject, gameObject.layer);
            if (!Holds(subPanels, panel))
                subPanels.Add(new LinkedItemBox<UIPanelBase>(panel));
            panel.AcceptContainer(this);
        }
    }

    public virtual void PrepareTransitions()
    {
        KitTransition[] transitions = Transitions;
        for (int i = 0; i < 4 && i < transitions.Length; ++i)
            transitions[i].AddEndDelegate(OnTransitionEnded);
        for (LinkedItemBox<IUIObject> node = childControls.Head; node != null; node = node.NextItem)
        {
            GameObject obj = node.value.gameObject;
            foreach (KitTransition t in transitions)
                t.AddSubSubject(obj);
            if (!transitionSubjects.ContainsKey(obj.GetHashCode()))
                transitionSubjects.Add(obj.GetHashCode(), obj);
        }
        AddSubjects(typeof(SpriteRoot), transitions);
        AddSubjects(typeof(SpriteText), transitions);
        AddSubjects(typeof(Renderer), transitions);
    }

    void AddSubjects(System.Type type, KitTransition[] transitions)
    {
        foreach (Component component in GetComponentsInChildren(type, true))
        {
            GameObject obj = component.gameObject;
            if (obj == gameObject || transitionSubjects.ContainsKey(obj.GetHashCode()))
                continue;
            foreach (KitTransition t in transitions)
                t.AddSubSubject(obj);
            transitionSubjects.Add(obj.GetHashCode(), obj);
        }
    }

    public virtual void Show() { RunTransition((int)PanelTransitionKind.ShowForward); }
    public virtual void Hide() { RunTransition((int)PanelTransitionKind.HideForward); }

    public virtual void RunTransition(int kind)
    {
        if (!startDone)
            Start();
        KitTransition[] transitions = Transitions;
        if (kind < 0 || kind >= transitions.Length)
            return;
        Begin(kind, transitions[kind], kind == 0 || kind == 1);
    }

    public virtual void RunTransition(string transitionName)
    {
        if (!startDone)
            Start();
        KitTransition[] transitions = Transitions;
        for (int i = 0; i < transitions.Length; ++i)
            if (string.Equals(transitions[i].name, transitionName, System.StringComparison.OrdinalIgnoreCase))
                Begin(i, transitions[i], i == 0 || i == 1);
    }

    void Begin(int kind, KitTransition transition, bool shows)
    {
        // A running show or hide ends through its end handler; a pointer-state transition of a
        // panel class has none and is just let go.
        if (currentTransition != null)
        {
            KitTransition running = currentTransition;
            running.FinishAll();
            if (currentTransition == running)
                currentTransition = null;
        }
        lastTransitionKind = kind;
        if (LocksInput(kind) && UIManager.Exists)
        {
            UIManager.Instance.SuspendInput();
            holdsInputLock = true;
        }
        currentTransition = transition;
        if (deactivateOnHide && shows)
        {
            gameObject.SetActiveRecursively(true);
            Start();
        }
        currentTransition.Start();
    }

    bool LocksInput(int kind) { return kind >= 0 && kind < lockInputDuring.Length && lockInputDuring[kind]; }

    void OnTransitionEnded(KitTransition t)
    {
        currentTransition = null;
        KitTransition[] transitions = Transitions;
        if (deactivateOnHide &&
            ((transitions.Length > 2 && t == transitions[2]) || (transitions.Length > 3 && t == transitions[3])))
            gameObject.SetActiveRecursively(false);
        if (transitionDoneCallbacks != null)
        {
            PanelTransitionDoneDelegate callbacks = transitionDoneCallbacks;
            transitionDoneCallbacks = null;
            callbacks(this, t);
        }
        if (changeHandlers != null)
            changeHandlers(this);
        if (holdsInputLock && LocksInput(lastTransitionKind) && UIManager.Exists)
        {
            holdsInputLock = false;
            UIManager.Instance.ResumeInput();
        }
    }

    public KitTransition FindTransition(int index)
    {
        KitTransitionList set = TransitionSet;
        if (set == null || set.list == null || index < 0 || index >= set.list.Length)
            return null;
        return set.list[index];
    }

    public KitTransition FindTransition(PanelTransitionKind kind) { return FindTransition((int)kind); }

    public KitTransition FindTransition(string transitionName)
    {
        foreach (KitTransition t in Transitions)
            if (string.Equals(t.name, transitionName, System.StringComparison.OrdinalIgnoreCase))
                return t;
        return null;
    }

    public string[] ListTransitionNames()
    {
        KitTransitionList set = TransitionSet;
        return set != null ? set.GetNames() : null;
    }

    public void AddTransitionDoneCallback(PanelTransitionDoneDelegate callback) { transitionDoneCallbacks += callback; }

    // The container.

    public virtual void AttachChild(GameObject go)
    {
        var control = go.GetComponent(typeof(IUIObject)) as IUIObject;
        // A control the panel already holds (found by the collecting walk) is held once.
        if (control != null)
        {
            if (control.ParentContainer != (IChildContainer)this)
                control.ParentContainer = this;
            if (!Holds(childControls, control))
                childControls.Add(new LinkedItemBox<IUIObject>(control));
        }
        var panel = (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        if (panel != null)
        {
            if (panel.ParentContainer != (IChildContainer)this)
                panel.ParentContainer = this;
            if (!Holds(subPanels, panel))
                subPanels.Add(new LinkedItemBox<UIPanelBase>(panel));
        }
        if (!gameObject.active)
            go.SetActiveRecursively(false);
        RegisterSubject(go);
    }

    public virtual void DetachChild(GameObject go)
    {
        var control = go.GetComponent(typeof(IUIObject)) as IUIObject;
        if (control != null)
        {
            RemoveAll(childControls, control);
            if (control.ParentContainer == (IChildContainer)this)
                control.ParentContainer = null;
        }
        var panel = (UIPanelBase)go.GetComponent(typeof(UIPanelBase));
        if (panel != null)
        {
            RemoveAll(subPanels, panel);
            if (panel.ParentContainer == (IChildContainer)this)
                panel.ParentContainer = null;
        }
        UnregisterSubject(go);
    }

    static bool Holds<T>(KitLinkedList<LinkedItemBox<T>> list, T item)
        where T : class
    {
        for (LinkedItemBox<T> node = list.Head; node != null; node = node.NextItem)
            if (node.value == item)
                return true;
        return false;
    }

    static void RemoveAll<T>(KitLinkedList<LinkedItemBox<T>> list, T item)
        where T : class
    {
        LinkedItemBox<T> node = list.Head;
        while (node != null)
        {
            LinkedItemBox<T> next = node.NextItem;
            if (node.value == item)
                list.Remove(node);
            node = next;
        }
    }

    public void AdoptChild(GameObject go)
    {
        AttachChild(go);
        go.transform.parent = transform;
    }

    public virtual void RegisterSubject(GameObject go)
    {
        if (transitionSubjects.ContainsKey(go.GetHashCode()))
            return;
        transitionSubjects.Add(go.GetHashCode(), go);
        foreach (KitTransition t in Transitions)
            t.AddSubSubject(go);
        if (parentContainer != null && UIManager.IsAlive(parentContainer))
            parentContainer.RegisterSubject(go);
    }

    public virtual void UnregisterSubject(GameObject go)
    {
        if (!transitionSubjects.Remove(go.GetHashCode()))
            return;
        foreach (KitTransition t in Transitions)
            t.RemoveSubSubject(go);
        if (parentContainer != null && UIManager.IsAlive(parentContainer))
            parentContainer.UnregisterSubject(go);
    }

    public bool IsSubject(GameObject go) { return transitionSubjects.ContainsKey(go.GetHashCode()); }

    // The control interface.

    public override IChildContainer ParentContainer
    {
        get {
            return parentContainer;
        }
        set {
            IChildContainer old = parentContainer;
            parentContainer = value;
            if (value != null)
                foreach (GameObject subject in transitionSubjects.Values)
                    value.RegisterSubject(subject);
            if (old != null && old != value && UIManager.IsAlive(old))
                foreach (GameObject subject in transitionSubjects.Values)
                    old.UnregisterSubject(subject);
        }
    }

    public override bool ReleasePointers
    {
        get {
            return releasePointersOnDestroy;
        }
        set {
            releasePointersOnDestroy = value;
        }
    }
    public override bool IsEnabled
    {
        get {
            return inputEnabled;
        }
        set {
            inputEnabled = value;
        }
    }

    public override void HandlePointer(POINTER_INFO ptr)
    {
        if (parentContainer != null && UIManager.IsAlive(parentContainer))
            parentContainer.HandlePointer(ptr);
    }

    // A panel destroyed mid-transition gives back the input lock that transition took.
    public virtual void Teardown()
    {
        if (!Application.isPlaying)
            return;
        KitTransition[] transitions = Transitions;
        for (int i = 0; i < 4 && i < transitions.Length; ++i)
            transitions[i].RemoveEndDelegate(OnTransitionEnded);
        if (holdsInputLock && UIManager.Exists)
            UIManager.Instance.ResumeInput();
        holdsInputLock = false;
        currentTransition = null;
        if (KitAnimationPump.Exists)
            KitAnimationPump.Instance.StopAnimations(gameObject);
        if (releasePointersOnDestroy && UIManager.Exists)
            UIManager.Instance.DropTarget(this);
    }

    public virtual void OnDestroy() { Teardown(); }
}
