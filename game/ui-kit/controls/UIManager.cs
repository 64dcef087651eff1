using System.Collections.Generic;
using System.Text;
using VarurIzorov;

// Which devices feed the pointers.
public enum PointerSourceMode
{
    CursorOnly = 0,
    FingersOnly = 1,
    FingersAndCursor = 2,
    BeamOnly = 3,
    CursorAndBeam = 4,
    FingersAndBeam = 5,
}

// The one scene component through which touches, the mouse and the beam reach the UI controls: once
// a frame it polls the devices into pointer samples, casts each through the UI cameras and hands the
// control it belongs to one sample with what happened. It also keeps the keyboard focus, the input
// lock that panels take while they move, and the kit-wide defaults.
public partial class UIManager : MonoBehaviour, IKitUIManager
{
    public delegate void PollRoutine();
    public delegate void PointerListener(POINTER_INFO ptr);
    public delegate void ObjectListenerCallback(Transform touched);

    public struct NonUIHitInfo
    {
        public int pointerIndex;
        public int cameraIndex;

        public NonUIHitInfo(int pointerIndex, int cameraIndex)
        {
            this.pointerIndex = pointerIndex;
            this.cameraIndex = cameraIndex;
        }
    }

    public class ObjectListener
    {
        public Object key;
        public ObjectListenerCallback callback;

        public ObjectListener(Object key, ObjectListenerCallback callback)
        {
            this.key = key;
            this.callback = callback;
        }
    }

    // The device model that tracks eleven fingers; every other tracks five.
    public const string ElevenFingerModel = "iPad";
    const string ScrollAxis = "Mouse ScrollWheel";

    static UIManager instance;
    static int searchedFrame = -1;

    public string beamButtonName = "Fire1";
    public Transform beamTransform;
    public UICameraSlot[] cameraSlots = { new UICameraSlot() };
    public Camera beamCamera;
    public TextAsset fallbackFontDefinition;
    public Material fallbackFontMaterial;

    POINTER_INFO[,] pointerTable;
    NonUIHitInfo[] pendingNonUIHits;
    bool[] pointerHitUI;
    bool[] nonUIHitQueued;
    int[] activePointerSlots;
    POINTER_INFO beamPointer;
    PollRoutine pollRoutine;
    PointerListener nonUIHitListeners;
    PointerListener allPointerListeners;
    PointerListener beamListeners;
    RaycastHit scratchHit;
    IUIObject scratchHitControl;
    POINTER_INFO scratchPointer;
    readonly List<ObjectListener> objectListeners = new List<ObjectListener>();

    public int pointerSource = (int)PointerSourceMode.FingersAndCursor;
    public float tapSlop = 8.0f;
    public float beamTapSlop = 2.0f;
    public float beamLength = float.PositiveInfinity;
    public int beamLayers = -1;
    public bool warnNonUIHits = true;
    bool inputSuspended;
    public float defaultDragLift = 1.0f;
    public int defaultReturnEasing = 22;
    public float defaultReturnDuration = 1.0f;

    bool beamDown;
    int beamPressState;
    bool beamHitNonUI;
    int pointerSlotCount;
    int cursorSlot;
    int activePointerCount;
    int nonUIHitCount;
    int inputSuspendDepth;
    bool startedUp, awakeDone;
    int lastPolledFrame = -1;
    int gestureCounter;
    int pointerCapacity;
    Vector3 scratchVector;
    bool[] camerasOn;
    bool cursorButtonDown;

    public static UIManager Instance
    {
        get {
            if (!Find() && Application.isEditor)
                Debug.LogError("There is no UIManager in the scene.");
            return instance;
        }
    }

    public static bool Exists
    {
        get {
            return Find();
        }
    }

    // The kit below looks for a manager waiting to wake only once one has been made: making the
    // first runs this, before that manager's own set-up.
    static UIManager() { KitUIManagerLink.FindUnwoken = () => Exists ? instance : null; }

    // Every control asks as it starts: without a manager, a search of every loaded object each time
    // makes a screen of controls quadratic in its objects. A manager that comes later installs itself
    // when it wakes, so one search a frame finds all the others would.
    static bool Find()
    {
        if (instance == null && searchedFrame != Time.frameCount)
        {
            searchedFrame = Time.frameCount;
            instance = (UIManager)FindObjectOfType(typeof(UIManager));
            if (instance != null)
                instance.Awake();
        }
        return instance != null;
    }

    // Engine objects compare equal to null once destroyed; a control behind an interface does not.
    public static bool IsAlive(object thing)
    {
        var engineObject = thing as Object;
        return (object)engineObject != null ? engineObject != null : thing != null;
    }

    public IUIObject KeyFocus
    {
        get {
            return keyFocus;
        }
    }
    public int BeamPressState
    {
        get {
            return beamPressState;
        }
        set {
            beamPressState = value;
        }
    }
    public int PointerSlotCount
    {
        get {
            return pointerSlotCount;
        }
    }
    public bool InputSuspended
    {
        get {
            return inputSuspended;
        }
    }
    public int InputSuspendDepth
    {
        get {
            return inputSuspendDepth;
        }
    }

    // What the sprite kit reads of the manager.
    public Camera FirstUICamera
    {
        get {
            return cameraSlots != null && cameraSlots.Length > 0? cameraSlots[0].slotCamera : null;
        }
    }
    public TextAsset DefaultFont
    {
        get {
            return fallbackFontDefinition;
        }
    }
    public Material DefaultFontMaterial
    {
        get {
            return fallbackFontMaterial;
        }
    }

    public virtual void Awake()
    {
        if (awakeDone)
            return;
        awakeDone = true;
        if (instance != null && instance != this)
            Debug.LogError("A second UIManager woke in the scene (" + name + "); the first stays in charge.");
        else
            instance = this;
        KitUIManagerLink.Current = instance;
        // Outside the editor the fingers and the cursor are the desktop's: its pointer hovers and
        // scrolls in the cursor column, its presses arrive as fingers.
        if (pointerSource == (int)PointerSourceMode.FingersOnly ||
            pointerSource == (int)PointerSourceMode.FingersAndBeam ||
            (pointerSource == (int)PointerSourceMode.FingersAndCursor && !Application.isEditor))
            ApplyKeyboardRotation();
        if (pointerSource == (int)PointerSourceMode.FingersOnly ||
            pointerSource == (int)PointerSourceMode.FingersAndBeam)
            pointerCapacity = SystemInfo.deviceModel == ElevenFingerModel ? 11 : 5;
        else if (pointerSource == (int)PointerSourceMode.FingersAndCursor)
            pointerCapacity = 12;
        else
            pointerCapacity = 1;
        bool hasCursor = pointerSource == (int)PointerSourceMode.CursorOnly ||
                         pointerSource == (int)PointerSourceMode.FingersAndCursor ||
                         pointerSource == (int)PointerSourceMode.CursorAndBeam;
        cursorSlot = hasCursor ? pointerCapacity - 1 : pointerCapacity;
        if (cameraSlots == null || cameraSlots.Length == 0)
            cameraSlots = new[] { new UICameraSlot { slotCamera = Camera.main } };
        else
            foreach (UICameraSlot slot in cameraSlots)
                if (slot.slotCamera == null)
                    slot.slotCamera = Camera.main;
        if (beamCamera == null)
            beamCamera = cameraSlots[0].slotCamera;
    }

    public virtual void Start()
    {
        if (startedUp)
            return;
        startedUp = true;
        pointerSlotCount = pointerCapacity;
        activePointerSlots = new int[pointerCapacity];
        pointerHitUI = new bool[pointerSlotCount];
        nonUIHitQueued = new bool[pointerSlotCount];
        pendingNonUIHits = new NonUIHitInfo[pointerCapacity];
        nonUIHitCount = 0;
        SetupPointers();
    }

    public virtual void OnDestroy()
    {
        if (instance == this)
        {
            instance = null;
            KitUIManagerLink.Current = null;
        }
    }

    public virtual void OnLevelWasLoaded(int level)
    {
        foreach (UICameraSlot slot in cameraSlots)
            if (slot.slotCamera == null)
                slot.slotCamera = Camera.main;
        if (beamCamera == null)
            beamCamera = Camera.main;
        if (keyFocus == null)
            SetKeyFocus(null);
        inputSuspended = false;
        inputSuspendDepth = 0;
    }

    void SetupPointers()
    {
        Start();
        pointerTable = new POINTER_INFO[cameraSlots.Length, pointerCapacity];
        Camera beamSource = beamCamera != null ? beamCamera : Camera.main;
        if (beamSource != null)
            beamTransform = beamSource.transform;
        else
            Debug.LogError("The UIManager found no camera to cast its beam from.");
        activePointerCount = 0;
        switch ((PointerSourceMode)pointerSource)
        {
        case PointerSourceMode.CursorOnly:
            pollRoutine = PollCursor;
            SetupCursor();
            break;
        case PointerSourceMode.FingersOnly:
            pollRoutine = PollFingers;
            SetupFingers();
            break;
        case PointerSourceMode.FingersAndCursor:
            pollRoutine = PollFingersWithCursor;
            SetupFingers();
            for (int c = 0; c < cameraSlots.Length; ++c)
                pointerTable[c, pointerSlotCount - 1].pointerKind = (int)PointerKind.Cursor;
            break;
        case PointerSourceMode.BeamOnly:
            pollRoutine = PollBeam;
            SetupBeam();
            break;
        case PointerSourceMode.CursorAndBeam:
            pollRoutine = PollCursorAndBeam;
            SetupCursor();
            SetupBeam();
            break;
        case PointerSourceMode.FingersAndBeam:
            pollRoutine = PollFingersAndBeam;
            SetupFingers();
            SetupBeam();
            break;
        default:
            pollRoutine = null;
            Debug.LogError("The UIManager's pointer source " + pointerSource + " is none it knows.");
            break;
        }
    }

    void SetupRecord(int c, int i, PointerKind kind)
    {
        UICameraSlot slot = cameraSlots[c];
        pointerTable[c, i].pointerIndex = i;
        pointerTable[c, i].pickDistance = slot.slotPickDistance;
        pointerTable[c, i].pickLayers = slot.slotPickLayers;
        pointerTable[c, i].pointerCamera = slot.slotCamera;
        pointerTable[c, i].pointerKind = (int)kind;
    }

    void SetupCursor()
    {
        activePointerSlots[0] = 0;
        activePointerCount = 1;
        for (int c = 0; c < cameraSlots.Length; ++c)
            SetupRecord(c, 0, PointerKind.Cursor);
    }

    void SetupFingers()
    {
        for (int c = 0; c < cameraSlots.Length; ++c)
            for (int i = 0; i < pointerSlotCount; ++i)
                SetupRecord(c, i, PointerKind.Finger);
    }

    void SetupBeam()
    {
        beamPointer = default(POINTER_INFO);
        beamPointer.pointerKind = (int)PointerKind.Beam;
        beamPointer.pointerIndex = -1;
        beamPointer.pickDistance = beamLength;
        beamPointer.pickLayers = beamLayers;
        beamPointer.pointerCamera = beamCamera;
    }

    public virtual void Update()
    {
        // Scenes load additively, each bringing its manager: only the one in charge polls, so a
        // touch reaches a control once; the next one found takes over when it goes.
        if (Instance != this)
            return;
        if (lastPolledFrame == Time.frameCount)
            return;
        lastPolledFrame = Time.frameCount;
        Start();
        DropDeadCameras();
        if (cameraSlots.Length == 0)
            return;
        if (pollRoutine != null)
            pollRoutine();
        if (keyFocus != null)
            PollKeyboard();
        DispatchPointers();
    }

    // A destroyed UI camera would stop every pointer at its ray: its slot goes. Which cameras
    // are on is read once a frame.
    void DropDeadCameras()
    {
        for (int c = cameraSlots.Length - 1; c >= 0; --c)
            if (cameraSlots[c].slotCamera == null)
                RemoveCamera(c);
        if (camerasOn == null || camerasOn.Length != cameraSlots.Length)
            camerasOn = new bool[cameraSlots.Length];
        for (int c = 0; c < cameraSlots.Length; ++c)
            camerasOn[c] = cameraSlots[c].slotCamera.gameObject.active;
    }

    // Listeners.

    public PointerListener NonUIHitListeners
    {
        set {
            nonUIHitListeners = value;
        }
    }
    public void AddNonUIHitListener(PointerListener listener) { nonUIHitListeners += listener; }
    public void RemoveNonUIHitListener(PointerListener listener) { nonUIHitListeners -= listener; }
    public void AddPointerListener(PointerListener listener) { allPointerListeners += listener; }
    public void RemovePointerListener(PointerListener listener) { allPointerListeners -= listener; }
    public void AddBeamListener(PointerListener listener) { beamListeners += listener; }
    public void RemoveBeamListener(PointerListener listener) { beamListeners -= listener; }

    public void AddObjectListener(Object key, ObjectListenerCallback callback)
    {
        foreach (ObjectListener record in objectListeners)
            if (record.key == key)
                return;
        objectListeners.Add(new ObjectListener(key, callback));
    }

    // Only the most recent record goes, and only when it is the key's.
    public void RemoveObjectListener(Object key)
    {
        int last = objectListeners.Count - 1;
        if (last >= 0 && objectListeners[last].key == key)
            objectListeners.RemoveAt(last);
    }

    public int ObjectListenerCount
    {
        get {
            return objectListeners.Count;
        }
    }

    // A tap hands the most recent object listener what the pick found: the transform of the object
    // under the pointer, or null when it was over nothing.
    void TellObjectListener(int pointerIndex)
    {
        if (objectListeners.Count == 0 || pointerTable[0, pointerIndex].eventKind != (int)PointerEventKind.Click)
            return;
        Transform touched = null;
        for (int c = 0; c < cameraSlots.Length && touched == null; ++c)
            if (pointerTable[c, pointerIndex].lastHit.collider != null)
                touched = pointerTable[c, pointerIndex].lastHit.transform;
        TapObject(touched);
    }

    // The most recent object listener hears a tap on that object, as if the pointer had met it.
    public void TapObject(Transform touched)
    {
        // A listener whose object was destroyed without letting go would hold the top for good,
        // and its callback would reach a gone component.
        while (objectListeners.Count > 0 && objectListeners[objectListeners.Count - 1].key == null)
            objectListeners.RemoveAt(objectListeners.Count - 1);
        if (objectListeners.Count == 0)
            return;
        ObjectListener top = objectListeners[objectListeners.Count - 1];
        if (top.callback != null)
            top.callback(touched);
    }

    // Pointer queries and capture.

    public bool PointerHitUI(int pointerIndex)
    {
        if (lastPolledFrame != Time.frameCount)
            Update();
        if (pointerIndex == -1)
            return beamPointer.capturedControl != null;
        if (pointerHitUI == null || pointerHitUI.Length == 0)
            return false;
        return pointerHitUI[Mathf.Clamp(pointerIndex, 0, pointerHitUI.Length - 1)];
    }

    public bool AnyPointerHitUI()
    {
        if (lastPolledFrame != Time.frameCount)
            Update();
        if (beamPointer.capturedControl != null)
            return true;
        if (pointerHitUI != null)
            foreach (bool hit in pointerHitUI)
                if (hit)
                    return true;
        return false;
    }

    bool IsActivePointer(int pointerIndex)
    {
        for (int i = 0; i < activePointerCount; ++i)
            if (activePointerSlots[i] == pointerIndex)
                return true;
        return false;
    }

    bool CameraUsable(int c)
    {
        Camera camera = cameraSlots[c].slotCamera;
        return camera != null && camera.gameObject.active;
    }

    public bool GetPointer(int pointerIndex, int cameraIndex, out POINTER_INFO ptr)
    {
        ptr = default(POINTER_INFO);
        if (pointerTable == null || cameraIndex < 0 || cameraIndex >= cameraSlots.Length || pointerIndex < 0 ||
            pointerIndex >= pointerSlotCount || !IsActivePointer(pointerIndex))
            return false;
        ptr = pointerTable[cameraIndex, pointerIndex];
        return true;
    }

    public bool FindPointerCapturing(IUIObject control, out POINTER_INFO ptr)
    {
        ptr = default(POINTER_INFO);
        if (cameraSlots == null || pointerTable == null)
            return false;
        for (int i = 0; i < activePointerCount; ++i)
            for (int c = 0; c < cameraSlots.Length; ++c)
                if (CameraUsable(c) && pointerTable[c, activePointerSlots[i]].capturedControl == control)
                {
                    ptr = pointerTable[c, activePointerSlots[i]];
                    return true;
                }
        if (beamPointer.capturedControl == control)
        {
            ptr = beamPointer;
            return true;
        }
        return false;
    }

    public void RetargetPointers(IUIObject from, IUIObject to)
    {
        if (pointerTable == null)
            return;
        for (int i = 0; i < activePointerCount; ++i)
            for (int c = 0; c < cameraSlots.Length; ++c)
                if (CameraUsable(c) && pointerTable[c, activePointerSlots[i]].capturedControl == from)
                    pointerTable[c, activePointerSlots[i]].capturedControl = to;
        if (beamPointer.capturedControl == from)
            beamPointer.capturedControl = to;
    }

    public void DropTarget(IUIObject control) { RetargetPointers(control, null); }

    public void ReleasePointer(int pointerIndex)
    {
        if (pointerTable == null || pointerIndex < 0 || pointerIndex >= pointerSlotCount)
            return;
        for (int c = 0; c < cameraSlots.Length; ++c)
        {
            if (!CameraUsable(c))
                continue;
            IUIObject captured = pointerTable[c, pointerIndex].capturedControl;
            if (captured == null)
                continue;
            POINTER_INFO release = pointerTable[c, pointerIndex];
            release.tapCandidate = false;
            release.eventKind = (int)PointerEventKind.UpOff;
            pointerTable[c, pointerIndex].capturedControl = null;
            if (IsAlive(captured))
                captured.HandlePointer(release);
        }
    }

    public void ReleaseOtherPointers(int keepIndex)
    {
        for (int i = 0; i < activePointerCount; ++i)
            if (activePointerSlots[i] != keepIndex)
                ReleasePointer(activePointerSlots[i]);
    }

    // Cameras.

    public void AddCamera(Camera camera, int pickLayers, float pickDistance, int index)
    {
        var slots = new List<UICameraSlot>(cameraSlots);
        slots.Insert(Mathf.Clamp(index, 0, slots.Count),
                     new UICameraSlot { slotCamera = camera, slotPickLayers = pickLayers,
                                        slotPickDistance = pickDistance });
        cameraSlots = slots.ToArray();
        SetupPointers();
    }

    public void RemoveCamera(int index)
    {
        if (cameraSlots.Length == 0)
            return;
        var slots = new List<UICameraSlot>(cameraSlots);
        slots.RemoveAt(Mathf.Clamp(index, 0, slots.Count - 1));
        cameraSlots = slots.ToArray();
        SetupPointers();
    }

    public void ReplaceCamera(int index, Camera camera)
    {
        if (cameraSlots.Length == 0)
            return;
        cameraSlots[Mathf.Clamp(index, 0, cameraSlots.Length - 1)].slotCamera = camera;
        SetupPointers();
    }

    // The input lock: one count per start, one release per end; never below none.

    public void SuspendInput()
    {
        inputSuspended = true;
        ++inputSuspendDepth;
    }

    public void ResumeInput()
    {
        if (--inputSuspendDepth < 1)
        {
            inputSuspendDepth = 0;
            inputSuspended = false;
        }
    }
}
