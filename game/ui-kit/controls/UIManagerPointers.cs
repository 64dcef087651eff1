using VarurIzorov;

// The polls that turn the devices into pointer samples, and the dispatch that hands each sample to
// the control it belongs to.
public partial class UIManager
{
    void TapSlopTest(ref POINTER_INFO p)
    {
        if (!p.tapCandidate)
            return;
        scratchVector = p.downPosition - p.pointerPosition;
        if (Mathf.Abs(scratchVector.x) > tapSlop || Mathf.Abs(scratchVector.y) > tapSlop)
            p.tapCandidate = false;
    }

    void Press(ref POINTER_INFO p)
    {
        p.BeginGesture(gestureCounter++);
        p.eventKind = (int)PointerEventKind.Down;
        p.isDown = true;
        p.tapCandidate = true;
        p.downTime = Time.time;
        p.capturedControl = null;
    }

    void UpdateCursorPointer(ref POINTER_INFO p)
    {
        cursorButtonDown = Input.GetMouseButton(0);
        // The axis holds this frame's notches: a notch scrolls as far at any frame rate.
        float scroll = Input.GetAxis(ScrollAxis);
        Vector3 m = Input.mousePosition;
        if (cursorButtonDown && p.isDown)
        {
            if (m != p.pointerPosition)
            {
                p.eventKind = (int)PointerEventKind.DragMove;
                p.moveDelta = m - p.pointerPosition;
                p.pointerPosition = m;
                TapSlopTest(ref p);
            }
            else
            {
                p.eventKind = (int)PointerEventKind.Steady;
                p.moveDelta = Vector3.zero;
            }
        }
        else if (cursorButtonDown)
        {
            Press(ref p);
            p.moveDelta = m;
            p.downPosition = m;
        }
        else if (p.isDown)
        {
            p.moveDelta = m - p.pointerPosition;
            p.pointerPosition = m;
            TapSlopTest(ref p);
            p.eventKind = (int)(p.tapCandidate ? PointerEventKind.Click : PointerEventKind.Up);
            p.isDown = false;
            p.downTime = 0;
        }
        else if (m != p.pointerPosition)
        {
            p.eventKind = (int)PointerEventKind.HoverMove;
            p.moveDelta = m - p.pointerPosition;
            p.pointerPosition = m;
        }
        else
        {
            p.eventKind = (int)PointerEventKind.Steady;
            p.moveDelta = Vector3.zero;
        }
        if (scroll != 0)
            p.moveDelta.z = scroll;
        p.pointerPosition = m;
        p.previousPickRay = p.pickRay;
        p.pickRay = cameraSlots[0].slotCamera.ScreenPointToRay(p.pointerPosition);
    }

    void PollCursor() { PollCursorAt(0); }

    void PollCursorAt(int idx)
    {
        UpdateCursorPointer(ref pointerTable[0, idx]);
        for (int c = 1; c < cameraSlots.Length; ++c)
        {
            if (cameraSlots[c].slotCamera == null)
            {
                RemoveCamera(c);
                --c;
                continue;
            }
            if (!cameraSlots[c].slotCamera.gameObject.active)
                continue;
            pointerTable[c, idx].CopyInputState(pointerTable[0, idx]);
            pointerTable[c, idx].previousPickRay = pointerTable[c, idx].pickRay;
            pointerTable[c, idx].pickRay =
                cameraSlots[c].slotCamera.ScreenPointToRay(pointerTable[c, idx].pointerPosition);
        }
    }

    void PollFingers()
    {
        activePointerCount = Mathf.Min(cursorSlot, Input.touchCount);
        Camera first = cameraSlots[0].slotCamera;
        for (int i = 0; i < activePointerCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            int idx = touch.fingerId >= cursorSlot ? cursorSlot - 1 : touch.fingerId;
            activePointerSlots[i] = idx;
            Vector3 position = touch.position;
            switch (touch.phase)
            {
            case TouchPhase.Began:
                Press(ref pointerTable[0, idx]);
                pointerTable[0, idx].moveDelta = Vector3.zero;
                pointerTable[0, idx].downPosition = position;
                break;
            case TouchPhase.Moved:
                pointerTable[0, idx].eventKind = (int)PointerEventKind.DragMove;
                pointerTable[0, idx].moveDelta = touch.deltaPosition;
                pointerTable[0, idx].pointerPosition = position;
                TapSlopTest(ref pointerTable[0, idx]);
                break;
            case TouchPhase.Stationary:
                pointerTable[0, idx].eventKind = (int)PointerEventKind.Steady;
                pointerTable[0, idx].moveDelta = Vector3.zero;
                break;
            default:
                pointerTable[0, idx].eventKind =
                    (int)(pointerTable[0, idx].tapCandidate ? PointerEventKind.Click : PointerEventKind.Up);
                pointerTable[0, idx].moveDelta = touch.deltaPosition;
                pointerTable[0, idx].isDown = false;
                pointerTable[0, idx].downTime = 0;
                break;
            }
            pointerTable[0, idx].pointerPosition = position;
            pointerTable[0, idx].previousPickRay = pointerTable[0, idx].pickRay;
            pointerTable[0, idx].pickRay = first.ScreenPointToRay(position);
        }
        for (int c = 1; c < cameraSlots.Length; ++c)
            for (int i = 0; i < activePointerCount; ++i)
            {
                int idx = activePointerSlots[i];
                pointerTable[c, idx].CopyInputState(pointerTable[0, idx]);
                pointerTable[c, idx].previousPickRay = pointerTable[c, idx].pickRay;
                pointerTable[c, idx].pickRay =
                    cameraSlots[c].slotCamera.ScreenPointToRay(pointerTable[c, idx].pointerPosition);
            }
    }

    // The touches carry the presses, the mouse's among them; the desktop pointer, while it is over
    // the window with no button held, hovers and scrolls in the cursor column after the fingers.
    void PollFingersWithCursor()
    {
        PollFingers();
        if (Input.mousePresent && !Input.GetMouseButton(0))
        {
            PollCursorAt(cursorSlot);
            activePointerSlots[activePointerCount++] = cursorSlot;
        }
        else
            EndCursorHover();
    }

    // A pointer that left the window or pressed leaves the control it hovered over.
    void EndCursorHover()
    {
        for (int c = 0; c < cameraSlots.Length; ++c)
        {
            IUIObject hovered = pointerTable[c, cursorSlot].capturedControl;
            if (hovered == null)
                continue;
            POINTER_INFO off = pointerTable[c, cursorSlot];
            off.eventKind = (int)PointerEventKind.HoverOff;
            pointerTable[c, cursorSlot].capturedControl = null;
            if (IsAlive(hovered))
                hovered.HandlePointer(off);
        }
    }

    bool BeamMoved()
    {
        return beamTransform.forward != beamPointer.pickRay.direction ||
               beamTransform.position != beamPointer.pickRay.origin;
    }

    void PollBeam()
    {
        if (beamTransform == null)
            return;
        if (beamButtonName.Length > 0)
            beamDown = Input.GetButton(beamButtonName);
        else
        {
            beamDown = beamPressState != 0;
            if (beamPressState == 1)
                beamPressState = 0;
        }
        UpdateBeamPointer(ref beamPointer, beamTransform.position + beamTransform.forward * beamLength);
    }

    void UpdateBeamPointer(ref POINTER_INFO b, Vector3 far)
    {
        if (beamDown && b.isDown)
        {
            if (BeamMoved())
            {
                b.eventKind = (int)PointerEventKind.DragMove;
                b.moveDelta = far - b.pointerPosition;
                b.pointerPosition = far;
                if (b.tapCandidate && (b.downPosition - b.pointerPosition).sqrMagnitude > beamTapSlop * beamTapSlop)
                    b.tapCandidate = false;
            }
            else
            {
                b.eventKind = (int)PointerEventKind.Steady;
                b.moveDelta = Vector3.zero;
            }
        }
        else if (beamDown)
        {
            Press(ref b);
            b.downPosition = far;
            b.moveDelta = far;
            b.pointerPosition = far;
        }
        else if (b.isDown)
        {
            b.eventKind = (int)(b.tapCandidate ? PointerEventKind.Click : PointerEventKind.Up);
            b.moveDelta = far - b.pointerPosition;
            b.pointerPosition = far;
            b.isDown = false;
            b.downTime = 0;
        }
        else if (BeamMoved())
        {
            b.eventKind = (int)PointerEventKind.HoverMove;
            b.moveDelta = far - b.pointerPosition;
            b.pointerPosition = far;
        }
        else
        {
            b.eventKind = (int)PointerEventKind.Steady;
            b.moveDelta = Vector3.zero;
        }
        b.previousPickRay = b.pickRay;
        b.pickRay = new Ray(beamTransform.position, beamTransform.forward);
    }

    void PollCursorAndBeam()
    {
        PollCursor();
        PollBeam();
    }

    void PollFingersAndBeam()
    {
        PollFingers();
        PollBeam();
    }

    void DispatchPointers()
    {
        nonUIHitCount = 0;
        beamHitNonUI = false;
        for (int i = 0; i < pointerHitUI.Length; ++i)
            pointerHitUI[i] = false;
        // A handler that adds or removes a UI camera rebuilds the pointers: the rest of this
        // frame's samples are gone with the old table.
        POINTER_INFO[,] frameTable = pointerTable;
        int cameraCount = Mathf.Min(camerasOn.Length, frameTable.GetLength(0));
        for (int i = 0; i < activePointerCount && pointerTable == frameTable; ++i)
        {
            int idx = activePointerSlots[i];
            for (int c = 0; c < cameraCount && pointerTable == frameTable; ++c)
            {
                if (!camerasOn[c])
                    continue;
                ProcessPointer(ref frameTable[c, idx], c);
                if (allPointerListeners != null)
                    allPointerListeners(frameTable[c, idx]);
                if (pointerHitUI[idx])
                    break;
            }
            if (pointerTable == frameTable)
                TellObjectListener(idx);
        }
        if (pointerTable != frameTable)
            ForgetNonUIHits();
        if (pointerSource == (int)PointerSourceMode.BeamOnly || pointerSource == (int)PointerSourceMode.CursorAndBeam ||
            pointerSource == (int)PointerSourceMode.FingersAndBeam)
        {
            ProcessPointer(ref beamPointer, -1);
            if (beamListeners != null)
                beamListeners(beamPointer);
        }
        DispatchNonUIHits();
    }

    // Casts the sample's pick ray; on a control, asks it who takes the pointer.
    bool HitTest(ref POINTER_INFO ptr, int c, bool warn)
    {
        scratchHitControl = null;
        if (!Physics.Raycast(ptr.pickRay, out scratchHit, ptr.pickDistance, ptr.pickLayers))
        {
            ptr.lastHit = default(RaycastHit);
            return false;
        }
        GameObject hitObject = scratchHit.collider.gameObject;
        var control = hitObject.GetComponent(typeof(IUIObject)) as IUIObject;
        ptr.lastHit = scratchHit;
        if (control != null)
            scratchHitControl = control.Acknowledge(ref ptr);
        if (scratchHitControl == null)
        {
            QueueNonUIHit(ptr.pointerIndex, c);
            if (warn && warnNonUIHits)
                WarnNonUIHit(hitObject);
        }
        return true;
    }

    // Hands a control the sample (as the given kind) with the pointer captured by it, and gives
    // back who holds the pointer after the handler: a release, a hand-over or the control's
    // destruction during the call stands.
    IUIObject Tell(IUIObject control, ref POINTER_INFO ptr, PointerEventKind kind)
    {
        ptr.capturedControl = control;
        scratchPointer.Copy(ptr);
        scratchPointer.eventKind = (int)kind;
        control.HandlePointer(scratchPointer);
        return Holder(ref ptr);
    }

    IUIObject Tell(IUIObject control, ref POINTER_INFO ptr)
    {
        ptr.capturedControl = control;
        control.HandlePointer(ptr);
        return Holder(ref ptr);
    }

    IUIObject Holder(ref POINTER_INFO ptr)
    {
        return ptr.capturedControl != null && IsAlive(ptr.capturedControl) ? ptr.capturedControl : null;
    }

    void MarkHit(ref POINTER_INFO ptr)
    {
        if (ptr.pointerIndex >= 0)
            pointerHitUI[ptr.pointerIndex] = true;
    }

    void ProcessPointer(ref POINTER_INFO ptr, int c)
    {
        IUIObject k = ptr.capturedControl;
        if (k != null && !IsAlive(k))
            k = ptr.capturedControl = null;
        if (k != null && k is IDragDropControl && ((IDragDropControl)k).DragActive)
        {
            UpdateDrag(ptr);
            if (!IsAlive(ptr.capturedControl))
                ptr.capturedControl = null;
            if (ptr.capturedControl != null)
                MarkHit(ref ptr);
            return;
        }
        switch ((PointerEventKind)ptr.eventKind)
        {
        case PointerEventKind.Up:
        case PointerEventKind.Click: {
            HitTest(ref ptr, c, false);
            IUIObject h = scratchHitControl;
            bool click = ptr.eventKind == (int)PointerEventKind.Click;
            if (h != k)
            {
                if (k != null)
                    k = Tell(k, ref ptr, click ? PointerEventKind.Click : PointerEventKind.UpOff);
                MarkHit(ref ptr);
                // The control under the release never took its press, so it hears nothing of it; a
                // cursor merely hovers it from now on.
                if (!inputSuspended)
                    k = h;
            }
            else if (k != null)
            {
                k = Tell(k, ref ptr);
                MarkHit(ref ptr);
            }
            if (ptr.pointerKind == (int)PointerKind.Finger)
                k = null;
            break;
        }
        case PointerEventKind.Steady:
        case PointerEventKind.HoverMove: {
            if (HitTest(ref ptr, c, true))
            {
                IUIObject h = scratchHitControl;
                if (!ptr.isDown)
                {
                    if (h != k && k != null && !inputSuspended)
                        Tell(k, ref ptr, PointerEventKind.HoverOff);
                    if (!inputSuspended)
                    {
                        k = h;
                        if (h != null)
                        {
                            ptr.eventKind = (int)PointerEventKind.HoverMove;
                            k = Tell(h, ref ptr);
                        }
                    }
                }
                else if (k != null && !inputSuspended)
                    k = Tell(k, ref ptr);
            }
            else if (k != null)
            {
                if (!ptr.isDown)
                    ptr.eventKind = (int)PointerEventKind.HoverOff;
                k = Tell(k, ref ptr);
                if (!ptr.isDown)
                    k = null;
            }
            break;
        }
        case PointerEventKind.Down: {
            bool hit = HitTest(ref ptr, c, true);
            IUIObject h = scratchHitControl;
            if (hit)
            {
                if (h != k && k != null && !inputSuspended)
                    Tell(k, ref ptr, PointerEventKind.HoverOff);
                if (!inputSuspended)
                    k = h;
                else if (k != null)
                {
                    Tell(k, ref ptr, PointerEventKind.UpOff);
                    k = null;
                }
            }
            else
            {
                if (inputSuspended && k != null)
                    Tell(k, ref ptr, PointerEventKind.UpOff);
                k = null;
            }
            if (k != null && !inputSuspended)
                k = Tell(k, ref ptr);
            ptr.capturedControl = k;
            FocusAtPress(k, ptr.pointerKind == (int)PointerKind.Beam);
            break;
        }
        case PointerEventKind.DragMove: {
            if (Physics.Raycast(ptr.pickRay, out scratchHit, ptr.pickDistance, ptr.pickLayers))
            {
                ptr.lastHit = scratchHit;
                if (k == null)
                    QueueNonUIHit(ptr.pointerIndex, c);
            }
            else
                ptr.lastHit = default(RaycastHit);
            if (k == null || inputSuspended)
                break;
            k = Tell(k, ref ptr, PointerEventKind.DragMove);
            if (k == null)
                break;
            var drag = k as IDragDropControl;
            if (drag != null && drag.DragEnabled && !ptr.tapCandidate && k.IsEnabled)
            {
                ptr.capturedControl = k;
                BeginDrag(ref ptr);
                if (!IsAlive(k))
                    k = null;
            }
            break;
        }
        }
        ptr.capturedControl = k;
        if (k != null)
            MarkHit(ref ptr);
    }

    void BeginDrag(ref POINTER_INFO ptr)
    {
        var k = (IDragDropControl)ptr.capturedControl;
        k.DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.Started, ptr.capturedControl, ptr));
        if (IsAlive(k))
            k.FollowPointer(ptr);
    }

    void UpdateDrag(POINTER_INFO ptr)
    {
        IUIObject control = ptr.capturedControl;
        var k = (IDragDropControl)control;
        k.FollowPointer(ptr);
        int dropLayers = k.DropLayers;
        RaycastHit[] hits = Physics.RaycastAll(ptr.pickRay, ptr.pickDistance, ptr.pickLayers & dropLayers);
        Transform own = control.transform;
        if (hits.Length == 0 || (hits.Length == 1 && hits[0].transform == own))
            for (int c = 0; c < cameraSlots.Length; ++c)
            {
                if (cameraSlots[c].slotCamera == ptr.pointerCamera || ptr.pointerIndex < 0)
                    continue;
                POINTER_INFO other = pointerTable[c, ptr.pointerIndex];
                RaycastHit[] found =
                    Physics.RaycastAll(other.pickRay, other.pickDistance, other.pickLayers & dropLayers);
                hits = found;
                if (!(found.Length == 0 || (found.Length == 1 && found[0].transform == own)))
                    break;
            }
        GameObject target = null;
        float nearest = float.PositiveInfinity;
        foreach (RaycastHit hit in hits)
            if (hit.transform != own && hit.distance < nearest)
            {
                nearest = hit.distance;
                target = hit.transform.gameObject;
            }
        k.HoverTarget = target;
        if (!IsAlive(control))
            return;
        if (ptr.eventKind == (int)PointerEventKind.Steady || ptr.eventKind == (int)PointerEventKind.DragMove)
            k.DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.Moved, control, ptr));
        else if (ptr.eventKind == (int)PointerEventKind.Up)
            k.DeliverDragEvent(new KitDragDropParams(KitDragDropEvent.Released, control, ptr));
    }

    void QueueNonUIHit(int pointerIndex, int cameraIndex)
    {
        if (nonUIHitListeners == null)
            return;
        if (cameraIndex == -1)
        {
            beamHitNonUI = true;
            return;
        }
        if (pointerHitUI[pointerIndex] || nonUIHitQueued[pointerIndex])
            return;
        nonUIHitQueued[pointerIndex] = true;
        pendingNonUIHits[nonUIHitCount++] = new NonUIHitInfo(pointerIndex, cameraIndex);
    }

    void ForgetNonUIHits()
    {
        for (int n = 0; n < nonUIHitCount; ++n)
            nonUIHitQueued[pendingNonUIHits[n].pointerIndex] = false;
        nonUIHitCount = 0;
    }

    void DispatchNonUIHits()
    {
        if (nonUIHitListeners == null)
            return;
        for (int n = 0; n < nonUIHitCount; ++n)
        {
            NonUIHitInfo entry = pendingNonUIHits[n];
            nonUIHitQueued[entry.pointerIndex] = false;
            if (!pointerHitUI[entry.pointerIndex] && nonUIHitListeners != null)
                nonUIHitListeners(pointerTable[entry.cameraIndex, entry.pointerIndex]);
        }
        if (beamHitNonUI && nonUIHitListeners != null)
            nonUIHitListeners(beamPointer);
    }

    void WarnNonUIHit(GameObject obj)
    {
        Debug.LogWarning("The UI pick ray hit " + obj.name + ", which carries no UI control.");
    }
}
