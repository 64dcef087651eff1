using VarurIzorov;

// The list's motion on real time (drag, coast, rebound, glide, wheel and scroll bar), its pointer
// input, selection and its control interfaces.
public partial class UIScrollingList
{
    // A scroll delta for a distance along the axis; none while the content fits the window.
    float PerSpan(float distance) { return scrollSpan > 0 ? distance / scrollSpan : 0; }

    public void ApplyScroll(float p)
    {
        if (float.IsNaN(p) || float.IsInfinity(p))
            return;
        if (contentRoot != null)
        {
            float span = Mathf.Max(scrollSpan, 0);
            contentRoot.transform.localPosition = Row ? new Vector3((Reversed ? 1 : -1) * span * p, 0, 0)
                                                      : new Vector3(0, (Reversed ? -1 : 1) * span * p, 0);
        }
        scrollPosition = p;
        RefreshShownItems();
        if (scrollBar != null && scrollSpan > 0)
            scrollBar.Value = scrollPosition;
    }

    public void JumpTo(float p)
    {
        sampledVelocity = 0;
        frameDelta = 0;
        coasting = false;
        gliding = false;
        ApplyScroll(p);
    }

    public void GlideTo(IUIListObject item, float seconds) { GlideTo(item, seconds, glideEasingKind); }
    public void GlideTo(int index, float seconds) { GlideTo(index, seconds, glideEasingKind); }

    public void GlideTo(int index, float seconds, int easingKind)
    {
        if (index >= 0 && index < items.Count)
            GlideTo(items[index], seconds, easingKind);
    }

    public void GlideTo(IUIListObject item, float seconds, int easingKind)
    {
        glideTarget = item;
        if (pendingItems.Count > 0)
            LayOutPending();
        Vector3 at = item.transform.localPosition;
        float t = PerSpan(Row ? at.x : at.y);
        if ((Row && Reversed) || (!Row && !Reversed))
            t = -t;
        glideTo = Mathf.Clamp01(t);
        glideEasing = KitAnimation.GetInterpolator((KitAnimation.EASING_TYPE)easingKind);
        glideFrom = scrollPosition;
        glideChange = glideTo - scrollPosition;
        glideDuration = seconds;
        glideElapsed = 0;
        gliding = true;
        frameDelta = 0;
        coasting = false;
        if (itemReachedDelegate != null)
            itemReachedDelegate(glideTarget);
    }

    void LayOutPending()
    {
        if (!insertedInMiddle && !animateRelayout)
            PlaceNewItems();
        else
            RemeasureAndRelayout();
        insertedInMiddle = false;
        pendingItems.Clear();
    }

    public virtual void Update()
    {
        if (DropDeadItems())
            Relayout();
        if (pendingItems.Count > 0)
            LayOutPending();
        float now = Time.realtimeSinceStartup;
        realDelta = now - lastRealTime;
        lastRealTime = now;
        sampleTimer += realDelta;
        if (transform.position != lastPosition || transform.rotation != lastRotation ||
            transform.lossyScale != lastLossyScale)
        {
            lastPosition = transform.position;
            lastRotation = transform.rotation;
            lastLossyScale = transform.lossyScale;
            RebuildClipRect();
            if (reclipOnMove)
                RefreshShownItems();
        }
        if (runningMoves.Count > 0)
            RefreshShownItems();
        if (!pointerUp && sampleTimer >= sampleInterval)
        {
            sampledVelocity = Mathf.Lerp(sampledVelocity, frameDelta, Mathf.Clamp01(velocityBlend));
            frameDelta = 0;
            sampleTimer %= sampleInterval;
        }
        if (coasting && pointerUp && !gliding)
            Coast();
        else if (gliding)
        {
            glideElapsed += realDelta;
            if (glideElapsed < glideDuration)
                scrollPosition = glideEasing(glideElapsed, glideFrom, glideChange, glideDuration);
            else
            {
                gliding = false;
                scrollPosition = glideTo;
            }
            ApplyScroll(scrollPosition);
        }
    }

    void Coast()
    {
        frameDelta -= frameDelta * friction;
        if (scrollPosition < 0)
        {
            scrollPosition -= scrollPosition * (realDelta / 0.166f);
            frameDelta *= overscrollSpan > 0 ? Mathf.Clamp01(scrollPosition / overscrollSpan + 1) : 0;
        }
        else if (scrollPosition > 1)
        {
            scrollPosition -= (scrollPosition - 1) * (realDelta / 0.166f);
            frameDelta *= overscrollSpan > 0 ? Mathf.Clamp01(1 - (scrollPosition - 1) / overscrollSpan) : 0;
        }
        if (Mathf.Abs(frameDelta) < 0.0001f)
        {
            frameDelta = 0;
            if (scrollPosition > -0.0001f && scrollPosition < 0.0001f)
                scrollPosition = Mathf.Clamp01(scrollPosition);
        }
        ApplyScroll(scrollPosition + frameDelta);
        if (scrollPosition >= 0 && scrollPosition <= 1.001f && frameDelta == 0)
            coasting = false;
    }

    public void DragBy(POINTER_INFO ptr)
    {
        if (!dragScrolling || !inputEnabled)
            return;
        gliding = false;
        if (ptr.moveDelta.sqrMagnitude < 0.0001f)
        {
            frameDelta = 0;
            return;
        }
        draggedSinceRelease = true;
        Transform root = contentRoot != null ? contentRoot.transform : transform;
        var plane = new Plane(-root.forward, root.position);
        float now, before;
        plane.Raycast(ptr.pickRay, out now);
        plane.Raycast(ptr.previousPickRay, out before);
        Vector3 delta =
            transform.InverseTransformPoint(ptr.pickRay.origin + ptr.pickRay.direction * now) -
            transform.InverseTransformPoint(ptr.previousPickRay.origin + ptr.previousPickRay.direction * before);
        frameDelta = Row ? -PerSpan(delta.x) : PerSpan(delta.y);
        float n = scrollPosition + frameDelta;
        if (n > 1)
            frameDelta *= overscrollSpan > 0 ? Mathf.Clamp01(1 - (n - 1) / overscrollSpan) : 0;
        else if (n < 0)
            frameDelta *= overscrollSpan > 0 ? Mathf.Clamp01(n / overscrollSpan + 1) : 0;
        if (Reversed)
            frameDelta = -frameDelta;
        ApplyScroll(scrollPosition + frameDelta);
        pointerUp = false;
        coasting = true;
    }

    // What a pointer on the list or one of its entries does to the scroll: held or dragged past a
    // tap it drags, released it lets go.
    public void ScrollByPointer(POINTER_INFO ptr)
    {
        switch (ptr.EventKind)
        {
        case PointerEventKind.Steady:
            if (ptr.isDown)
                DragBy(ptr);
            break;
        case PointerEventKind.DragMove:
            if (!ptr.tapCandidate)
                DragBy(ptr);
            break;
        case PointerEventKind.Up:
        case PointerEventKind.Click:
        case PointerEventKind.UpOff: OnPointerUp(); break;
        }
    }

    public void OnPointerUp()
    {
        pointerUp = true;
        if (sampledVelocity != 0)
            frameDelta = sampledVelocity;
        sampledVelocity = 0;
        if (snapToItems && draggedSinceRelease)
            SnapToNearest();
        draggedSinceRelease = false;
    }

    // The wheel of the pointer over the list or one of its rows. A row the pointer has just left
    // is told so with the same sample: its wheel is the row's under the pointer.
    public void WheelByPointer(ref POINTER_INFO ptr)
    {
        if (wheelFactor != 0 && ptr.moveDelta.z != 0 && ptr.pointerKind != (int)PointerKind.Beam &&
            ptr.EventKind != PointerEventKind.HoverOff && ptr.EventKind != PointerEventKind.UpOff)
            WheelBy(ptr.moveDelta.z);
    }

    public void WheelBy(float amount)
    {
        if (Reversed)
            amount = -amount;
        JumpTo(Mathf.Clamp01(scrollPosition - PerSpan(amount * wheelFactor)));
    }

    public void SnapToNearest()
    {
        if (items.Count == 0)
            return;
        float target, time;
        if (Mathf.Abs(frameDelta) < 0.00001f)
        {
            target = scrollPosition;
            time = minGlideTime;
        }
        else
        {
            target = scrollPosition + frameDelta / friction;
            float v = Mathf.Abs(frameDelta);
            time = Time.fixedDeltaTime * (stopVelocityLog - Mathf.Log10(v)) / Mathf.Log10((v - v * friction) / v);
            time = Mathf.Max(time, minGlideTime);
        }
        if (target >= 1)
        {
            GlideTo(items.Count - 1, time);
            return;
        }
        if (target <= 0)
        {
            GlideTo(0, time);
            return;
        }
        float s = Row ? (Reversed ? 1 : -1) : (Reversed ? -1 : 1);
        System.Func<int, float> distance = i =>
        {
            Vector3 at = items[i].transform.localPosition;
            return Mathf.Abs(target + s * PerSpan(Row ? at.x : at.y));
        };
        int k = (int)Mathf.Clamp((items.Count - 1) * target, 0, items.Count - 1);
        int best = k, step = -1;
        if (k + 1 < items.Count && distance(k + 1) < distance(k))
        {
            best = k + 1;
            step = 1;
        }
        for (int i = best + step; i >= 0 && i < items.Count && distance(i) < distance(best); i += step)
            best = i;
        GlideTo(items[best], time, glideEasingKind);
    }

    void OnScrollBarChanged(IUIObject control)
    {
        if (scrollSpan <= 0 && scrollBar.Value > 0)
            scrollBar.Value = 0;
        ApplyScroll(scrollBar.Value);
    }

    void OnScrollBarInput(ref POINTER_INFO ptr)
    {
        if (snapToItems && (ptr.EventKind == PointerEventKind.Click || ptr.EventKind == PointerEventKind.Up ||
                            ptr.EventKind == PointerEventKind.UpOff))
            SnapToNearest();
    }

    public void Reactivate()
    {
        gameObject.SetActiveRecursively(true);
        if (relayoutOnReactivate)
        {
            Start();
            RemeasureAndRelayout();
        }
        RefreshShownItems();
    }

    public virtual void OnDisable()
    {
        if (!Application.isPlaying)
            return;
        if (KitAnimationPump.Exists)
        {
            KitAnimationPump.Instance.StopAnimations(gameObject);
            KitAnimationPump.Instance.StopAnimations(this);
        }
        if (releasePointersOnDisable && UIManager.Exists)
            UIManager.Instance.DropTarget(this);
    }

    // Selection.

    public IUIListObject SelectedItem
    {
        get {
            return selectedItem;
        }
        set {
            IUIListObject previous = selectedItem;
            if (previous != null && UIManager.IsAlive(previous))
                previous.IsSelected = false;
            if (value == null)
            {
                selectedItem = null;
                return;
            }
            selectedItem = value;
            value.IsSelected = true;
            if (value != previous && changeHandlers != null)
                changeHandlers(this);
        }
    }

    public void SelectIndex(int index)
    {
        if (index >= 0 && index < items.Count)
        {
            SelectedItem = items[index];
            return;
        }
        IUIListObject previous = selectedItem;
        if (previous != null && UIManager.IsAlive(previous))
            previous.IsSelected = false;
        selectedItem = null;
        if (previous != null && changeHandlers != null)
            changeHandlers(this);
    }

    public void PickItem(IUIListObject item)
    {
        if (selectedItem != null && UIManager.IsAlive(selectedItem))
            selectedItem.IsSelected = false;
        selectedItem = item;
        item.IsSelected = true;
        ReportActivation(item);
    }

    public void ReportActivation(IUIObject item)
    {
        lastActivatedItem = item;
        if (notifyTarget != null && !string.IsNullOrEmpty(notifyMethod))
            notifyTarget.Invoke(notifyMethod, 0);
        if (changeHandlers != null)
            changeHandlers(this);
    }

    public void RemapNotifyTarget(object owner, INotifyRemapper remapper)
    {
        notifyTarget = remapper.Remap(notifyTarget, ref notifyMethod);
    }

    // A touch that travelled beyond the tap slop is a drag, not a tap: its click is a plain up, and
    // false comes back.
    public bool KeepsTap(ref POINTER_INFO ptr)
    {
        if ((ptr.downPosition - ptr.pointerPosition).sqrMagnitude <= tapSlop * tapSlop)
            return true;
        ptr.tapCandidate = false;
        if (ptr.EventKind == PointerEventKind.Click)
            ptr.EventKind = PointerEventKind.Up;
        return false;
    }

    public override void HandlePointer(POINTER_INFO ptr)
    {
        if (!inputEnabled)
        {
            PassToContainer(ptr);
            return;
        }
        ptr.tapCandidate = KeepsTap(ref ptr);
        if (pointerHandlers != null)
            pointerHandlers(ref ptr);
        ScrollByPointer(ptr);
        WheelByPointer(ref ptr);
        PassToContainer(ptr);
    }

    void PassToContainer(POINTER_INFO ptr)
    {
        if (parentContainer == null || !UIManager.IsAlive(parentContainer))
            return;
        ptr.viaChildControl = true;
        parentContainer.HandlePointer(ptr);
    }

    // The control interface.

    public override bool IsEnabled
    {
        get {
            return inputEnabled;
        }
        set {
            inputEnabled = value;
            foreach (IUIListObject item in items)
                if (UIManager.IsAlive(item))
                    item.IsEnabled = value;
        }
    }

    public override bool ReleasePointers
    {
        get {
            return releasePointersOnDisable;
        }
        set {
            releasePointersOnDisable = value;
        }
    }

    public override IChildContainer ParentContainer
    {
        get {
            return parentContainer;
        }
        set {
            if (value != parentContainer)
            {
                if (parentContainer != null && UIManager.IsAlive(parentContainer))
                    foreach (IUIListObject item in items)
                        parentContainer.DetachChild(item.gameObject);
                parentContainer = value;
                if (value != null)
                    foreach (IUIListObject item in items)
                        value.AttachChild(item.gameObject);
            }
            parentContainer = value;
        }
    }
}
