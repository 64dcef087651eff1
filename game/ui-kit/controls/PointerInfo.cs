using VarurIzorov;

// The device behind a pointer; bit values, so a set of kinds fits one mask.
public enum PointerKind
{
    Cursor = 1,
    Finger = 2,
    Beam = 4,
}

// What happened to a pointer this frame, as the control that receives it sees it.
public enum PointerEventKind
{
    Steady = 0,
    Down = 1,
    Up = 2,
    Click = 3,
    HoverMove = 4,
    HoverOff = 5,
    UpOff = 6,
    DragMove = 7,
}

// One pointer sample: a finger, the mouse cursor or the beam, as the UI manager polled it this frame
// through one UI camera.
public struct POINTER_INFO
{
    public int pointerKind;
    public Camera pointerCamera;
    public int pointerIndex;
    public int gestureSerial;
    public int eventKind;
    public RaycastHit lastHit;
    public bool isDown;
    public Vector3 pointerPosition;
    public Vector3 downPosition;
    // For the cursor, z carries the scroll amount.
    public Vector3 moveDelta;
    public bool tapCandidate;
    public Ray pickRay;
    public Ray previousPickRay;
    public float pickDistance;
    public IUIObject capturedControl;
    public int pickLayers;
    // Set by a control that passes the sample on to its container.
    public bool viaChildControl;
    public float downTime;

    public PointerEventKind EventKind
    {
        get {
            return (PointerEventKind)eventKind;
        }
        set {
            eventKind = (int)value;
        }
    }

    public void Copy(POINTER_INFO other)
    {
        bool via = viaChildControl;
        this = other;
        viaChildControl = via;
    }

    // The device state of another camera's record of the same pointer.
    public void CopyInputState(POINTER_INFO other)
    {
        gestureSerial = other.gestureSerial;
        eventKind = other.eventKind;
        isDown = other.isDown;
        pointerPosition = other.pointerPosition;
        downPosition = other.downPosition;
        moveDelta = other.moveDelta;
        tapCandidate = other.tapCandidate;
        downTime = other.downTime;
        lastHit = default(RaycastHit);
    }

    public void BeginGesture(int serial)
    {
        gestureSerial = serial;
        eventKind = (int)PointerEventKind.Steady;
        isDown = false;
        pointerPosition = downPosition = moveDelta = Vector3.zero;
        pickRay = previousPickRay = default(Ray);
        tapCandidate = true;
        lastHit = default(RaycastHit);
        downTime = 0;
    }
}

// One UI camera and what its pick rays test.
[System.Serializable]
public class UICameraSlot
{
    public Camera slotCamera;
    public int slotPickLayers = -1;
    public float slotPickDistance = float.PositiveInfinity;
}
