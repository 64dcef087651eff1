using System.Collections.Generic;
using VarurIzorov;

public enum ListAxis
{
    Horizontal = 0,
    Vertical = 1,
}

public enum ListOrder
{
    Forward = 0,
    Reverse = 1,
}

public enum CrossAlignment
{
    NearEdge = 0,
    Center = 1,
    FarEdge = 2,
}

public delegate void ListItemHook(IUIListObject item);
public delegate float ItemOffsetFunc(IUIListObject item);

// One item a list makes from a prefab at start-up.
[System.Serializable]
public class StartItemSpec
{
    public GameObject prefab;
    public string label;
}

// A list of item controls in a row or a column inside a fixed window: the finger scrolls it with
// inertia and a rubber band past its ends, the wheel, a scroll bar or an eased glide; items that
// leave the window are hidden and those crossing its edges clipped.
public partial class UIScrollingList : UndraggedControl
{
    const string ContentRootName = "Content";

    public UIValueSlider scrollBar;
    public Camera viewCamera;
    public GameObject[] startItems = new GameObject[0];
    public StartItemSpec[] startPrefabs = new StartItemSpec[0];
    public MonoBehaviour notifyTarget;
    public string notifyMethod;
    public SpriteBatcher spriteBatcher;
    protected List<KitAnimation> runningMoves = new List<KitAnimation>();
    protected KitAnimation reboundMove;
    protected IUIListObject selectedItem;
    // The item, or the control inside an item, last activated.
    protected IUIObject lastActivatedItem;
    protected GameObject contentRoot;
    protected List<IUIListObject> items = new List<IUIListObject>();
    protected List<IUIListObject> shownItems = new List<IUIListObject>();
    protected List<IUIListObject> shownScratch = new List<IUIListObject>();
    protected ListItemHook itemReachedDelegate;
    protected List<IUIListObject> pendingItems = new List<IUIListObject>();
    protected KitAnimation.Interpolator glideEasing;
    protected IUIListObject glideTarget;
    public bool dragScrolling = true;
    public float wheelFactor = 100.0f;
    public float friction = 0.04f;
    public bool snapToItems;
    public float minGlideTime = 1.0f;
    public int glideEasingKind = 22;
    public int axis = (int)ListAxis.Horizontal;
    public int order = (int)ListOrder.Forward;
    public int crossAlign = (int)CrossAlignment.Center;
    public Vector2 viewSize;
    protected Vector2 viewSizeWorld;
    public bool sizesInPixels;
    protected Rect3D clipRect;
    public float gap;
    protected float gapWorld;
    public bool gapAtEnds = true;
    public float endMargin;
    protected float endMarginWorld;
    public bool activateOnAdd = true;
    public bool clipItems = true;
    public bool reclipOnMove;
    public bool layoutOnAdd = true;
    public float tapSlop = float.NaN;
    public bool releasePointersOnDisable;
    public int moveEasingKind = 22;
    public float moveDuration = 0.5f;
    public float moveDelay;
    public bool lockInputWhileMoving = true;
    public bool aspectCorrection;
    public float aspectExtraWidth;
    protected bool animateRelayout;
    protected bool animateRebound;
    public bool relayoutOnReactivate = true;
    protected float contentLength;
    protected float scrollPosition;
    protected bool inputEnabled = true;
    protected Vector3 lastPosition;
    protected Quaternion lastRotation;
    protected Vector3 lastLossyScale;
    protected bool started;
    protected bool prepared;
    protected bool insertedInMiddle;
    protected bool coasting;
    protected bool pointerUp = true;
    protected float velocityBlend;
    protected float sampledVelocity;
    protected float overscrollSpan;
    protected float frameDelta;
    protected float stopVelocityLog = -4.0f;
    protected float lastRealTime;
    protected float realDelta;
    protected float sampleInterval = 0.06f;
    protected float sampleTimer;
    protected float scrollSpan;
    protected float glideDuration;
    protected float glideFrom;
    protected float glideTo;
    protected float glideChange;
    protected float glideElapsed;
    protected bool gliding;
    protected bool draggedSinceRelease;
    protected float worldPerPixel;

    public static UIScrollingList Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIScrollingList Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIScrollingList>(name, position, rotation);
    }

    bool Row
    {
        get {
            return axis == (int)ListAxis.Horizontal;
        }
    }
    bool Reversed
    {
        get {
            return order == (int)ListOrder.Reverse;
        }
    }
    float WindowLength
    {
        get {
            return Row ? viewSizeWorld.x : viewSizeWorld.y;
        }
    }
    float EndGap
    {
        get {
            return gapAtEnds ? gapWorld : 0;
        }
    }

    public int Count
    {
        get {
            return items.Count;
        }
    }
    public float ScrollPosition
    {
        get {
            return scrollPosition;
        }
        set {
            JumpTo(value);
        }
    }
    public float ContentLength
    {
        get {
            return contentLength;
        }
    }
    public float ScrollSpan
    {
        get {
            return scrollSpan;
        }
    }
    public IUIListObject GlideTarget
    {
        get {
            return glideTarget;
        }
    }
    public IUIObject LastActivatedItem
    {
        get {
            return lastActivatedItem;
        }
    }
    public GameObject ContentRoot
    {
        get {
            return contentRoot;
        }
    }
    public Rect3D ClipRect
    {
        get {
            return clipRect;
        }
    }
    public int ShownCount
    {
        get {
            return shownItems.Count;
        }
    }
    public bool Gliding
    {
        get {
            return gliding;
        }
    }
    public bool Coasting
    {
        get {
            return coasting;
        }
    }
    public ListItemHook ItemReachedDelegate
    {
        set {
            itemReachedDelegate = value;
        }
    }

    public IUIListObject GetItem(int index) { return index >= 0 && index < items.Count ? items[index] : null; }

    // Start-up.

    public void Prepare()
    {
        if (prepared)
            return;
        prepared = true;
        if (Reversed)
            scrollPosition = 1.0f;
        glideEasing = KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)glideEasingKind);
        velocityBlend = sampleInterval / 0.045f;
        Camera first = KitUIManagerLink.FirstUICamera;
        float aspect = first != null ? first.aspect : 1.3333f;
        if (aspectCorrection)
            viewSize.x *= aspect / 1.3333f;
        viewSize.x += aspectExtraWidth * (aspect - 1.3333f);
    }

    public virtual void Start()
    {
        if (started)
            return;
        started = true;
        Prepare();
        if (contentRoot == null)
        {
            contentRoot = new GameObject(ContentRootName);
            contentRoot.transform.parent = transform;
            contentRoot.transform.localPosition = Vector3.zero;
            contentRoot.transform.localRotation = Quaternion.identity;
            contentRoot.transform.localScale = Vector3.one;
            contentRoot.layer = gameObject.layer;
        }
        MeasureView();
        lastRealTime = Time.realtimeSinceStartup;
        lastPosition = transform.position;
        lastRotation = transform.rotation;
        lastLossyScale = transform.lossyScale;
        RebuildClipRect();
        if (scrollBar != null)
        {
            scrollBar.AddChangeHandler(OnScrollBarChanged);
            scrollBar.AddPointerHandler(OnScrollBarInput);
        }
        if (collider == null && dragScrolling)
            FitOwnCollider((BoxCollider)gameObject.AddComponent(typeof(BoxCollider)));
        foreach (GameObject obj in startItems)
            if (obj != null)
                Append(obj);
        for (int i = 0; i < startPrefabs.Length; ++i)
        {
            StartItemSpec spec = startPrefabs[i];
            if (spec == null)
                continue;
            string text = string.IsNullOrEmpty(spec.label) ? null : spec.label;
            if (spec.prefab != null)
                Spawn(spec.prefab, text);
            else if (startPrefabs[0] != null && startPrefabs[0].prefab != null)
                Spawn(startPrefabs[0].prefab, text);
        }
        if (float.IsNaN(tapSlop))
            tapSlop = UIManager.Exists ? UIManager.Instance.tapSlop : 8.0f;
    }

    void FitOwnCollider(BoxCollider box)
    {
        box.size = new Vector3(viewSizeWorld.x, viewSizeWorld.y, 0.001f);
        box.center = new Vector3(0, 0, 0.01f);
        box.isTrigger = true;
    }

    public void MeasureView()
    {
        if (viewCamera == null)
            viewCamera = KitUIManagerLink.FirstUICamera != null ? KitUIManagerLink.FirstUICamera : Camera.main;
        if (sizesInPixels)
        {
            MeasureWorldPerPixel();
            viewSizeWorld = viewSize * worldPerPixel;
            gapWorld = gap * worldPerPixel;
            endMarginWorld = endMargin * worldPerPixel;
        }
        else
        {
            viewSizeWorld = viewSize;
            gapWorld = gap;
            endMarginWorld = endMargin;
        }
        if (dragScrolling)
        {
            var box = collider as BoxCollider;
            if (collider == null)
                box = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            if (box != null)
                FitOwnCollider(box);
        }
        foreach (IUIListObject item in items)
            item.UseCamera();
    }

    static float WorldPerPixel(Camera camera, Vector3 at)
    {
        var plane = new Plane(camera.transform.forward, camera.transform.position);
        float d = plane.GetDistanceToPoint(at);
        return Vector3.Distance(camera.ScreenToWorldPoint(new Vector3(0, 1, d)),
                                camera.ScreenToWorldPoint(new Vector3(0, 0, d)));
    }

    void MeasureWorldPerPixel()
    {
        if (viewCamera != null)
            worldPerPixel = WorldPerPixel(viewCamera, transform.position);
    }

    public void SetViewSizeInPixels(Camera camera, int w, int h)
    {
        float size = WorldPerPixel(camera, transform.position);
        viewSizeWorld = new Vector2(w * size, h * size);
        RebuildClipRect();
        RemeasureAndRelayout();
    }

    public void RefitToCamera()
    {
        MeasureView();
        RebuildClipRect();
        RemeasureAndRelayout();
    }

    public void RebuildClipRect()
    {
        float w = viewSizeWorld.x * 0.5f, h = viewSizeWorld.y * 0.5f;
        clipRect = new Rect3D(new Vector3(-w, h, 0), new Vector3(w, h, 0), new Vector3(-w, -h, 0));
        clipRect.MultiplyByMatrix(transform.localToWorldMatrix);
        foreach (IUIListObject item in items)
            if (item.Label != null)
                item.Label.ClippingRect = clipRect;
    }

    // Items.

    public void Put(IUIListObject item, int position) { Put(item, position, null, false); }
    public void Put(IUIListObject item, int position, bool easeIn) { Put(item, position, null, easeIn); }
    public void Put(IUIListObject item, int position, string label) { Put(item, position, label, false); }

    public void Put(IUIListObject item, int position, string label, bool easeIn)
    {
        animateRelayout = position < items.Count && easeIn;
        animateRebound = easeIn;
        Prepare();
        Start();
        GameObject obj = item.gameObject;
        if (activateOnAdd && !obj.active)
            obj.SetActiveRecursively(true);
        if (!gameObject.active)
            obj.SetActiveRecursively(false);
        obj.layer = gameObject.layer;
        if (parentContainer != null)
            parentContainer.AttachChild(obj);
        item.transform.parent = contentRoot.transform;
        item.transform.localRotation = Quaternion.identity;
        item.transform.localScale = Vector3.one;
        item.transform.localPosition = Vector3.zero;
        item.AttachToList(this);
        if (label != null)
            item.Text = label;
        position = Mathf.Clamp(position, 0, items.Count);
        if (clipItems)
        {
            item.SetHidden(true);
            if (!item.Batched)
                obj.SetActiveRecursively(false);
        }
        item.ListIndex = position;
        pendingItems.Add(item);
        if (position != items.Count)
        {
            insertedInMiddle = true;
            items.Insert(position, item);
            InsertShown(item, position);
        }
        else
        {
            items.Add(item);
            shownItems.Add(item);
        }
        if (layoutOnAdd)
        {
            if (insertedInMiddle || animateRelayout)
            {
                RemeasureAndRelayout();
                insertedInMiddle = false;
                pendingItems.Clear();
            }
            else
                PlaceNewItems();
        }
    }

    void InsertShown(IUIListObject item, int position)
    {
        if (shownItems.Count == 0)
        {
            shownItems.Add(item);
            return;
        }
        if (position == 0)
            return;
        int previous = shownItems.IndexOf(items[position - 1]);
        if (previous >= 0)
            shownItems.Insert(previous + 1, item);
        else if (shownItems[0].ListIndex >= position)
            shownItems.Insert(0, item);
        else
            shownItems.Add(item);
    }

    public void Append(IUIListObject item) { Append(item, null); }

    public void Append(IUIListObject item, string label)
    {
        Prepare();
        Start();
        Put(item, items.Count, label, false);
    }

    public void Append(GameObject obj)
    {
        var item = obj.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (item == null)
        {
            Debug.LogWarning("The object " + obj.name + " has no list item to append to the list " + name + ".");
            return;
        }
        Append(item);
    }

    public IUIListObject Spawn(GameObject prefab)
    {
        Prepare();
        Start();
        return Spawn(prefab, items.Count, null, false);
    }

    public IUIListObject Spawn(GameObject prefab, string label)
    {
        Prepare();
        Start();
        return Spawn(prefab, items.Count, label, false);
    }

    public IUIListObject Spawn(GameObject prefab, int position) { return Spawn(prefab, position, null, false); }
    public IUIListObject Spawn(GameObject prefab, int position, bool easeIn)
    {
        return Spawn(prefab, position, null, easeIn);
    }
    public IUIListObject Spawn(GameObject prefab, int position, string label)
    {
        return Spawn(prefab, position, label, false);
    }

    public IUIListObject Spawn(GameObject prefab, int position, string label, bool easeIn)
    {
        var template = prefab.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (template == null)
            return null;
        template.ViewCamera = viewCamera;
        GameObject copy;
        if (spriteBatcher != null && !template.HoldsControls)
        {
            SpriteRoot sprite = spriteBatcher.SpawnSprite(prefab);
            if (sprite == null)
                return null;
            copy = sprite.gameObject;
        }
        else
        {
            // A group's sprites are its children's: each of them is drawn by the list's batcher.
            copy = (GameObject)Instantiate(prefab);
            if (spriteBatcher != null)
                foreach (Component sprite in copy.GetComponentsInChildren(typeof(SpriteRoot), true))
                    spriteBatcher.EnrolSprite((SpriteRoot)sprite);
        }
        var item = copy.GetComponent(typeof(IUIListObject)) as IUIListObject;
        if (item == null)
            return null;
        Put(item, position, label, easeIn);
        return item;
    }

    public void Remove(int index, bool destroy) { Remove(index, destroy, false); }

    public void Remove(IUIListObject item, bool destroy) { Remove(item, destroy, false); }

    public void Remove(IUIListObject item, bool destroy, bool easeOut)
    {
        int index = items.IndexOf(item);
        if (index >= 0)
            Remove(index, destroy, easeOut);
    }

    public void Remove(int index, bool destroy, bool easeOut)
    {
        if (index < 0 || index >= items.Count)
            return;
        IUIListObject item = items[index];
        animateRelayout = index != items.Count - 1 && easeOut;
        animateRebound = easeOut;
        bool alive = UIManager.IsAlive(item);
        if (parentContainer != null && alive)
            parentContainer.DetachChild(item.gameObject);
        if (item == selectedItem)
        {
            selectedItem = null;
            if (alive)
                item.IsSelected = false;
        }
        if (lastActivatedItem != null &&
            (lastActivatedItem == item ||
             (lastActivatedItem.ParentContainer != null && lastActivatedItem.ParentContainer == (IUIObject)item)))
            lastActivatedItem = null;
        shownItems.Remove(item);
        pendingItems.Remove(item);
        if (alive)
        {
            if (destroy)
            {
                item.OnDestroy();
                Destroy(item.gameObject);
            }
            else
            {
                item.transform.parent = null;
                item.gameObject.SetActiveRecursively(false);
            }
        }
        items.RemoveAt(index);
        Relayout();
    }

    public void RemoveAll(bool destroy)
    {
        foreach (IUIListObject item in items)
            if (parentContainer != null && UIManager.IsAlive(item))
                parentContainer.DetachChild(item.gameObject);
        selectedItem = null;
        lastActivatedItem = null;
        foreach (IUIListObject item in items)
        {
            if (!UIManager.IsAlive(item))
                continue;
            item.transform.parent = null;
            if (destroy)
                Destroy(item.gameObject);
            else
                item.gameObject.SetActiveRecursively(false);
        }
        shownItems.Clear();
        items.Clear();
        pendingItems.Clear();
        Relayout();
    }

    // Items whose objects were destroyed behind the list's back leave it.
    bool DropDeadItems()
    {
        bool dropped = false;
        for (int i = items.Count - 1; i >= 0; --i)
            if (!UIManager.IsAlive(items[i]))
            {
                shownItems.Remove(items[i]);
                pendingItems.Remove(items[i]);
                if (selectedItem == items[i])
                    selectedItem = null;
                if (lastActivatedItem == (IUIObject)items[i])
                    lastActivatedItem = null;
                items.RemoveAt(i);
                dropped = true;
            }
        return dropped;
    }

    // Layout.

    public void RemeasureAndRelayout() { Relayout(true); }
    public void Relayout() { Relayout(false); }

    void Relayout(bool remeasure)
    {
        if (runningMoves.Count > 0)
        {
            foreach (KitAnimation move in runningMoves)
            {
                move.CompletedDelegate = null;
                move.Cancel();
            }
            runningMoves.Clear();
            reboundMove = null;
            if (lockInputWhileMoving && UIManager.Exists)
                UIManager.Instance.ResumeInput();
        }
        LayOut(remeasure);
        GrowContent(0);
        RefreshShownItems();
        if (runningMoves.Count > 0 && lockInputWhileMoving && UIManager.Exists)
            UIManager.Instance.SuspendInput();
        animateRelayout = false;
    }

    float CrossOffset(IUIListObject item)
    {
        float w = viewSizeWorld.x * 0.5f, h = viewSizeWorld.y * 0.5f;
        switch ((CrossAlignment)crossAlign)
        {
        case CrossAlignment.NearEdge: return Row ? h - item.OuterTopLeft.y : -w - item.OuterTopLeft.x;
        case CrossAlignment.FarEdge: return Row ? -h - item.OuterBottomRight.y : w - item.OuterBottomRight.x;
        default: return 0;
        }
    }

    float Length(IUIListObject item)
    {
        return Row ? item.OuterBottomRight.x - item.OuterTopLeft.x : item.OuterTopLeft.y - item.OuterBottomRight.y;
    }

    Vector3 Place(float along, float across)
    {
        return Row ? new Vector3(along, across, 0) : new Vector3(across, along, 0);
    }

    // The full layout: a row along x, a column along y, from the window's near end.
    void LayOut(bool remeasure)
    {
        contentLength = 0;
        float half = WindowLength * 0.5f, g = EndGap;
        // The direction of higher indices along the axis.
        float toward = Row ? (Reversed ? -1 : 1) : (Reversed ? 1 : -1);
        float cursor = -toward * (half - g - endMarginWorld);
        for (int i = 0; i < items.Count; ++i)
        {
            IUIListObject item = items[i];
            if (remeasure)
            {
                item.MeasureOuterEdges();
                item.FitCollider();
            }
            float near = toward > 0 ? (Row ? item.OuterTopLeft.x : item.OuterBottomRight.y)
                                    : (Row ? item.OuterBottomRight.x : item.OuterTopLeft.y);
            Vector3 target = Place(cursor - near, CrossOffset(item));
            if (animateRelayout && !pendingItems.Contains(item))
            {
                KitAnimation move =
                    KitTranslation.Launch(item.gameObject, KitAnimation.ANIM_MODE.To, target,
                                          KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)moveEasingKind),
                                          moveDuration, moveDelay, null, OnMoveFinished);
                runningMoves.Add(move);
            }
            else
                item.transform.localPosition = target;
            float step = Length(item) + gapWorld;
            contentLength += step;
            cursor += toward * step;
            item.ListIndex = i;
        }
        if (items.Count > 0)
            contentLength -= gapWorld;
    }

    void PlaceNewItems()
    {
        float change = 0, half = WindowLength * 0.5f, g = EndGap;
        float toward = Row ? (Reversed ? -1 : 1) : (Reversed ? 1 : -1);
        foreach (IUIListObject pending in pendingItems)
        {
            int i = pending.ListIndex;
            IUIListObject item = items[i];
            item.MeasureOuterEdges();
            item.FitCollider();
            float near = toward > 0 ? (Row ? item.OuterTopLeft.x : item.OuterBottomRight.y)
                                    : (Row ? item.OuterBottomRight.x : item.OuterTopLeft.y);
            float along;
            if (i > 0)
            {
                IUIListObject prev = items[i - 1];
                float prevAt = Row ? prev.transform.localPosition.x : prev.transform.localPosition.y;
                float prevFar = toward > 0 ? (Row ? prev.OuterBottomRight.x : prev.OuterTopLeft.y)
                                           : (Row ? prev.OuterTopLeft.x : prev.OuterBottomRight.y);
                along = prevAt + prevFar + toward * gapWorld - near;
            }
            else
                along = -toward * (half - g - endMarginWorld) - near;
            item.transform.localPosition = Place(along, CrossOffset(item));
            change += Length(item) + (i > 0 ? gapWorld : 0);
        }
        GrowContent(change);
        RefreshShownItems();
        pendingItems.Clear();
    }

    // A span of none or less (content shorter than the window) scrolls nothing and divides by
    // nothing.
    void GrowContent(float change)
    {
        float oldSpan = scrollSpan;
        float ends = (gapAtEnds ? 2 * gapWorld : 0) + 2 * endMarginWorld;
        contentLength += change;
        float window = WindowLength;
        scrollSpan = contentLength + ends - window;
        float p;
        if (scrollSpan > 0)
        {
            overscrollSpan = window / scrollSpan * 0.5f;
            p = Mathf.Max(oldSpan, 0) * scrollPosition / scrollSpan;
            if (oldSpan <= 0)
                p = Reversed ? 1 : 0;
        }
        else
        {
            overscrollSpan = 0;
            p = Reversed ? 1 : 0;
        }
        if (!animateRebound || p <= 1.0f)
            ApplyScroll(Mathf.Clamp01(p));
        else
        {
            reboundMove = KitTranslation.Launch(gameObject, KitAnimation.ANIM_MODE.By, Vector3.zero, ReboundStep,
                                                moveDuration, moveDelay, null, OnMoveFinished);
            reboundMove.Data = new Vector2(p, 1 - p);
            runningMoves.Add(reboundMove);
        }
        animateRebound = false;
    }

    float ReboundStep(float time, float start, float change, float duration)
    {
        if (reboundMove != null && reboundMove.Data is Vector2)
        {
            var range = (Vector2)reboundMove.Data;
            ApplyScroll(KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)moveEasingKind)(time, range.x, range.y,
                                                                                               duration));
            if (time >= duration)
                reboundMove = null;
        }
        return start;
    }

    void OnMoveFinished(KitAnimation animation)
    {
        runningMoves.Remove(animation);
        if (runningMoves.Count == 0 && lockInputWhileMoving && UIManager.Exists)
            UIManager.Instance.ResumeInput();
    }

    // Far edge: the item's edge on the side of higher indices, in content-root coordinates.
    float FarEdge(IUIListObject item)
    {
        Vector3 at = item.transform.localPosition;
        if (Row)
            return Reversed ? at.x + item.OuterTopLeft.x : at.x + item.OuterBottomRight.x;
        return Reversed ? at.y + item.OuterTopLeft.y : at.y + item.OuterBottomRight.y;
    }

    public void RefreshShownItems()
    {
        if (contentRoot == null || items.Count == 0 || !clipItems || !gameObject.active)
            return;
        Vector3 r = contentRoot.transform.localPosition;
        float half = WindowLength * 0.5f, offset = Row ? r.x : r.y;
        float toward = Row ? (Reversed ? -1 : 1) : (Reversed ? 1 : -1);
        // Along the direction of higher indices: the window runs from startBound to endBound.
        float startBound = toward * (-toward * half - offset);
        float endBound = toward * (toward * half - offset);
        int k = (int)((items.Count - 1) * Mathf.Clamp01(scrollPosition));
        int first = -1;
        if (toward * FarEdge(items[k]) >= startBound)
        {
            first = k;
            for (int i = k - 1; i >= 0 && toward * FarEdge(items[i]) >= startBound; --i)
                first = i;
        }
        else
            for (int i = k; i < items.Count; ++i)
                if (toward * FarEdge(items[i]) >= startBound)
                {
                    first = i;
                    break;
                }
        if (first < 0)
            return;
        Show(items[first]);
        items[first].ClipArea = clipRect;
        shownScratch.Add(items[first]);
        if (toward * FarEdge(items[first]) < endBound)
            for (int i = first + 1; i < items.Count; ++i)
            {
                Show(items[i]);
                shownScratch.Add(items[i]);
                if (toward * FarEdge(items[i]) < endBound)
                    items[i].ClipOn = false;
                else
                {
                    items[i].ClipArea = clipRect;
                    break;
                }
            }
        int low = shownScratch[0].ListIndex, high = shownScratch[shownScratch.Count - 1].ListIndex;
        foreach (IUIListObject item in shownItems)
            if ((item.ListIndex < low || item.ListIndex > high) && UIManager.IsAlive(item))
            {
                item.SetHidden(true);
                if (!item.Batched)
                    item.gameObject.SetActiveRecursively(false);
            }
        List<IUIListObject> swap = shownItems;
        shownItems = shownScratch;
        shownScratch = swap;
        shownScratch.Clear();
    }

    static void Show(IUIListObject item)
    {
        if (!item.gameObject.active)
            item.gameObject.SetActiveRecursively(true);
        item.SetHidden(false);
    }
}
