using System.Collections.Generic;
using VarurIzorov;

// A scroll-list entry made of the sprites, controls and texts below it: it measures, hides, clips
// and destroys them together, and is the container of its controls, so that a click on one of them
// reaches the list as that control's activation.
public class UIListEntryGroup : PlainControlBase, IUIListObject, IChildContainer
{
    protected List<SpriteRoot> childSprites = new List<SpriteRoot>();
    protected List<SpriteText> childTexts = new List<SpriteText>();
    protected Camera viewCamera;
    protected UIScrollingList ownerList;
    protected bool started;
    protected Vector2 entryTopLeft;
    protected Vector2 entryBottomRight;
    protected Rect3D clipArea;
    protected bool clipOn;
    protected int listIndex;
    protected bool isSelected;

    public static UIListEntryGroup Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIListEntryGroup Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIListEntryGroup>(name, position, rotation);
    }

    public override string[] StateNames
    {
        get {
            return null;
        }
    }
    public override string[] ListStateNames() { return null; }
    public override KitTransitionList[] TransitionSets
    {
        get {
            return null;
        }
        set {
        }
    }
    public int ChildSpriteCount
    {
        get {
            return childSprites.Count;
        }
    }
    public int ChildTextCount
    {
        get {
            return childTexts.Count;
        }
    }

    public override void Start()
    {
        if (started)
            return;
        started = true;
        CollectChildren();
    }

    bool OnUILayer
    {
        get {
            return UIManager.Exists && UIManager.Instance.gameObject.layer == gameObject.layer;
        }
    }

    void Register(GameObject obj)
    {
        if (container != null && UIManager.IsAlive(container))
            container.RegisterSubject(obj);
    }

    public void CollectChildren()
    {
        bool layered = OnUILayer;
        childSprites.Clear();
        foreach (Component component in GetComponentsInChildren(typeof(SpriteRoot), true))
        {
            var sprite = (SpriteRoot)component;
            if (layered)
                UIPanelSwitcher.ApplyLayerToTree(sprite.gameObject, gameObject.layer);
            var control = sprite as SpriteControlBase;
            if (control == null || control.AcceptContainer(this))
                childSprites.Add(sprite);
            Register(sprite.gameObject);
            if (viewCamera != null)
                sprite.viewCamera = viewCamera;
        }
        foreach (Component component in GetComponentsInChildren(typeof(PlainControlBase), true))
        {
            if (component == this)
                continue;
            if (layered)
                UIPanelSwitcher.ApplyLayerToTree(component.gameObject, gameObject.layer);
            ((PlainControlBase)component).AcceptContainer(this);
            Register(component.gameObject);
        }
        childTexts.Clear();
        foreach (Component component in GetComponentsInChildren(typeof(SpriteText), true))
        {
            var text = (SpriteText)component;
            if (text == label || text.ParentControl is IUIObject)
                continue;
            if (layered)
                UIPanelSwitcher.ApplyLayerToTree(text.gameObject, gameObject.layer);
            childTexts.Add(text);
            Register(text.gameObject);
            if (viewCamera != null)
                text.renderCamera = viewCamera;
        }
    }

    public void AdoptChild(GameObject go)
    {
        go.transform.parent = transform;
        AttachChild(go);
    }

    public SpriteRoot GetChildSprite(string childName)
    {
        Start();
        return childSprites.Find(s => s.gameObject.name == childName);
    }

    public SpriteText GetChildText(string childName)
    {
        Start();
        return childTexts.Find(t => t.gameObject.name == childName);
    }

    // The container of the controls below it.

    public virtual void AttachChild(GameObject go)
    {
        var sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            var control = sprite as SpriteControlBase;
            if (control != null && control.ParentContainer != (IChildContainer)this)
                control.ParentContainer = this;
            Register(go);
            if (!childSprites.Contains(sprite))
                childSprites.Add(sprite);
            return;
        }
        var text = (SpriteText)go.GetComponent(typeof(SpriteText));
        if (text != null)
        {
            if (!childTexts.Contains(text))
                childTexts.Add(text);
            Register(go);
        }
    }

    public virtual void DetachChild(GameObject go)
    {
        var sprite = (SpriteRoot)go.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            childSprites.Remove(sprite);
            var control = sprite as SpriteControlBase;
            if (control != null && control.ParentContainer == (IChildContainer)this)
                control.ParentContainer = null;
        }
        else
        {
            var text = (SpriteText)go.GetComponent(typeof(SpriteText));
            if (text != null)
                childTexts.Remove(text);
        }
        if (container != null && UIManager.IsAlive(container))
            container.UnregisterSubject(go);
    }

    public virtual void RegisterSubject(GameObject obj) {}
    public virtual void UnregisterSubject(GameObject obj) {}

    public override IChildContainer ParentContainer
    {
        get {
            return container;
        }
        set {
            if (container != null && UIManager.IsAlive(container))
                ForEachChildObject(container.UnregisterSubject);
            if (value != null)
                ForEachChildObject(value.RegisterSubject);
            base.ParentContainer = value;
        }
    }

    void ForEachChildObject(System.Action<GameObject> act)
    {
        foreach (SpriteRoot sprite in childSprites)
            if (sprite != null)
                act(sprite.gameObject);
        foreach (SpriteText text in childTexts)
            if (text != null)
                act(text.gameObject);
    }

    // The list item.

    public bool HoldsControls
    {
        get {
            return true;
        }
    }
    public Vector2 OuterTopLeft
    {
        get {
            return entryTopLeft;
        }
    }
    public Vector2 OuterBottomRight
    {
        get {
            return entryBottomRight;
        }
    }
    public bool Batched
    {
        get {
            return false;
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
    public SpriteText Label
    {
        get {
            return label;
        }
    }
    public bool IsSelected
    {
        get {
            return isSelected;
        }
        set {
            isSelected = value;
        }
    }

    // The origin is always inside the entry.
    public void MeasureOuterEdges()
    {
        Start();
        entryTopLeft = entryBottomRight = Vector2.zero;
        if (label != null)
        {
            label.UpdateMesh();
            FoldText(label);
        }
        foreach (SpriteText text in childTexts)
            FoldText(text);
        foreach (SpriteRoot sprite in childSprites)
        {
            var control = sprite as SpriteControlBase;
            if (control != null)
            {
                control.MeasureOuterEdges();
                Fold(sprite.transform, control.OuterTopLeft, control.OuterBottomRight);
            }
            else
                Fold(sprite.transform, sprite.RawTopLeft, sprite.RawBottomRight);
        }
    }

    void FoldText(SpriteText text) { Fold(text.transform, text.TopLeft, text.BottomRight); }

    void Fold(Transform from, Vector3 topLeft, Vector3 bottomRight)
    {
        Vector3 a = transform.InverseTransformPoint(from.TransformPoint(topLeft));
        Vector3 b = transform.InverseTransformPoint(from.TransformPoint(bottomRight));
        entryTopLeft =
            new Vector2(Mathf.Min(entryTopLeft.x, Mathf.Min(a.x, b.x)), Mathf.Max(entryTopLeft.y, Mathf.Max(a.y, b.y)));
        entryBottomRight = new Vector2(Mathf.Max(entryBottomRight.x, Mathf.Max(a.x, b.x)),
                                       Mathf.Min(entryBottomRight.y, Mathf.Min(a.y, b.y)));
    }

    public void SetHidden(bool hide)
    {
        foreach (SpriteRoot sprite in childSprites)
            sprite.SetHidden(hide);
        foreach (SpriteText text in childTexts)
            text.Hide(hide);
        if (label != null)
            label.Hide(hide);
    }

    public Rect3D ClipArea
    {
        get {
            return clipArea;
        }
        set {
            clipOn = true;
            clipArea = value;
            foreach (SpriteRoot sprite in childSprites)
                sprite.ClipArea = value;
            foreach (SpriteText text in childTexts)
                text.ClippingRect = value;
            if (label != null)
                label.ClippingRect = value;
        }
    }

    public bool ClipOn
    {
        get {
            return clipOn;
        }
        set {
            if (value)
                ClipArea = clipArea;
            else if (clipOn)
                ClearClip();
            clipOn = value;
        }
    }

    public void ClearClip()
    {
        clipOn = false;
        foreach (SpriteRoot sprite in childSprites)
            sprite.ClearClip();
        foreach (SpriteText text in childTexts)
            text.Unclip();
        if (label != null)
            label.Unclip();
    }

    // The controls below it fit their own colliders; the entry's own is left as it is.
    public override void FitCollider()
    {
        foreach (SpriteRoot sprite in childSprites)
        {
            var control = sprite as SpriteControlBase;
            if (control != null)
                control.FitCollider();
        }
    }

    public override string Text
    {
        get {
            return labelText;
        }
        set {
            SetLabelText(value);
            MeasureOuterEdges();
            if (label != null && label.maxWidth > 0 && ownerList != null)
                ownerList.Relayout();
        }
    }

    public override void OnDestroy()
    {
        base.OnDestroy();
        foreach (SpriteRoot sprite in childSprites)
            if (sprite != null)
                sprite.OnDestroy();
        foreach (SpriteText text in childTexts)
            if (text != null)
                text.OnDestroy();
    }

    public Camera ViewCamera
    {
        get {
            return viewCamera;
        }
        set {
            viewCamera = value;
            foreach (SpriteRoot sprite in childSprites)
                sprite.ViewCamera = value;
            foreach (SpriteText text in childTexts)
                text.RenderCamera = value;
            if (label != null)
                label.RenderCamera = value;
        }
    }

    public void UseCamera()
    {
        foreach (SpriteRoot sprite in childSprites)
            sprite.ReapplyCamera();
        foreach (SpriteText text in childTexts)
            text.ReapplyCamera();
        if (label != null)
            label.ReapplyCamera();
    }

    // A click that came up from a control inside reports that control to the list.
    public override void HandlePointer(POINTER_INFO ptr)
    {
        if (shuttingDown)
            return;
        if (!isEnabled)
        {
            MoveList(ref ptr, false);
            Wheel(ref ptr);
            if (container != null && UIManager.IsAlive(container))
            {
                ptr.viaChildControl = true;
                container.HandlePointer(ptr);
            }
            return;
        }
        // Only a drag is marked here; the list decides a tap.
        if (ownerList != null)
            ownerList.KeepsTap(ref ptr);
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        MoveList(ref ptr, true);
        Wheel(ref ptr);
        base.HandlePointer(ptr);
    }

    void MoveList(ref POINTER_INFO ptr, bool reportClicks)
    {
        if (ownerList == null)
            return;
        if (ptr.EventKind == PointerEventKind.Click && reportClicks && ptr.viaChildControl &&
            ptr.capturedControl != null)
            ownerList.ReportActivation(ptr.capturedControl);
        ownerList.ScrollByPointer(ptr);
    }

    void Wheel(ref POINTER_INFO ptr)
    {
        if (ownerList != null)
            ownerList.WheelByPointer(ref ptr);
    }
}
