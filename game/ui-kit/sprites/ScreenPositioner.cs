using System.Collections.Generic;
using VarurIzorov;

// Keeps its object at a point given on one camera's screen: pixels from the left, right or middle
// horizontally, from the top, bottom or middle vertically, or from another object's screen point;
// the offset's z is the distance in front of the camera. The object moves only when asked: a camera
// change, an offset change, or the repositioning of a positioner that follows it.
public class ScreenPositioner : MonoBehaviour, ICameraDependent
{
    public enum HorizontalAnchor
    {
        Free = 0,
        Left = 1,
        Right = 2,
        Middle = 3,
        Target = 4,
    }

    public enum VerticalAnchor
    {
        Free = 0,
        Top = 1,
        Bottom = 2,
        Middle = 3,
        Target = 4,
    }

    // The two anchor references; each positioner owns its own, so a copied component gets a copy.
    [System.Serializable]
    public class AnchorSettings
    {
        public ScreenPositioner owner;
        public HorizontalAnchor horizontal = HorizontalAnchor.Left;
        public VerticalAnchor vertical = VerticalAnchor.Top;

        public AnchorSettings(ScreenPositioner owner) { this.owner = owner; }

        public AnchorSettings(ScreenPositioner owner, AnchorSettings source) : this(owner) { CopyFrom(source); }

        public bool SameAnchors(AnchorSettings other)
        {
            return other != null && horizontal == other.horizontal && vertical == other.vertical;
        }

        public void CopyFrom(AnchorSettings source)
        {
            if (source == null)
                return;
            horizontal = source.horizontal;
            vertical = source.vertical;
        }
    }

    // What the last watch for edits saw, outside play mode.
    [System.Serializable]
    public class EditorSnapshot
    {
        public AnchorSettings anchors = new AnchorSettings(null);
        public Transform target;
        public Camera camera;
        public Vector3 position;
        public Vector3 offset;
        public Vector2 screenSize;

        public virtual bool HasChanged(ScreenPositioner q)
        {
            if (q.transform.position != position)
            {
                if (q.editorDragUpdatesOffset)
                    q.SetOffsetFromWorldPosition(q.transform.position);
                else
                    q.PositionNow();
                return true;
            }
            if (offset != q.screenOffset)
                return true;
            if (camera != null && q.viewCamera != null &&
                (screenSize.x != q.viewCamera.pixelWidth || screenSize.y != q.viewCamera.pixelHeight))
                return true;
            if (!anchors.SameAnchors(q.anchors))
                return true;
            if (camera != q.viewCamera)
                return true;
            return target != q.target;
        }

        public virtual bool Validate(ScreenPositioner q)
        {
            if (q.anchors.horizontal != HorizontalAnchor.Target && q.anchors.vertical != VerticalAnchor.Target)
                q.target = null;
            if (q.target != null && !q.TargetChainIsAcyclic())
            {
                Debug.LogError("The screen positioner of \"" + q.name + "\" cannot follow \"" + q.target.name +
                               "\": the chain of targets would loop. The target is removed.");
                q.target = null;
            }
            return true;
        }

        public virtual void Capture(ScreenPositioner q)
        {
            position = q.transform.position;
            offset = q.screenOffset;
            anchors.CopyFrom(q.anchors);
            target = q.target;
            camera = q.viewCamera;
            screenSize = camera != null ? new Vector2(camera.pixelWidth, camera.pixelHeight) : Vector2.zero;
        }
    }

    // The name of the message sent to the object's scripts after each move.
    public const string kPositionedNotice = "OnScreenPositioned";

    public Camera viewCamera;
    public AnchorSettings anchors = new AnchorSettings(null);
    public Transform target;
    public EditorSnapshot snapshot = new EditorSnapshot();
    public Vector3 screenOffset = new Vector3(0, 0, 1);
    public bool keepWorldDepth;
    public bool positionTargetFirst = true;
    public bool editorDragUpdatesOffset;
    public bool aspectCorrection = true;
    public Vector2 screenSize;
    public Vector2 unitScale;
    bool awakeDone;
    bool startDone;
    // Guards a chain walk at run time: a positioner met again on its own chain stops the walk.
    bool walking;
    bool loopReported;

    public Camera ViewCamera
    {
        get {
            return viewCamera;
        }
        set {
            UseCamera(value);
        }
    }

    public void UseCamera() { UseCamera(viewCamera); }

    // Adopts the camera and repositions. The unit scale follows a camera of another size or zoom, so a
    // camera handed over after start places the object against the screen it is seen on.
    public void UseCamera(Camera camera)
    {
        if (camera == null || !enabled)
            return;
        viewCamera = camera;
        screenSize = new Vector2(camera.pixelWidth, camera.pixelHeight);
        if (startDone)
            MeasureUnitScale();
        if (positionTargetFirst || (Application.isEditor && !Application.isPlaying))
            PositionWithTarget();
        else
            PositionNow();
    }

    public void Awake()
    {
        if (awakeDone)
            return;
        awakeDone = true;
        MeetSiblings(true);
        Camera uiCamera = KitUIManagerLink.FirstUICamera;
        if (uiCamera != null)
            viewCamera = uiCamera;
        if (anchors == null)
            anchors = new AnchorSettings(this);
        else if (anchors.owner == null)
            anchors.owner = this;
        else if (anchors.owner != this)
            anchors = new AnchorSettings(this, anchors);
    }

    // The camera of the first other camera-dependent component on the object (a sprite or a text),
    // when asked; the object's texts are told of this positioner, to pass their camera changes on.
    void MeetSiblings(bool takeCamera)
    {
        bool first = true;
        foreach (Component component in GetComponents(typeof(MonoBehaviour)))
        {
            var dependent = component as ICameraDependent;
            if (dependent == null || ReferenceEquals(component, this))
                continue;
            if (first && takeCamera && dependent.ViewCamera != null)
                viewCamera = dependent.ViewCamera;
            first = false;
            var text = component as SpriteText;
            if (text != null)
                text.UsePositioner(this);
        }
    }

    public void Start()
    {
        if (!awakeDone)
            Awake();
        if (startDone)
            return;
        startDone = true;
        // A sprite or text added after this component woke has had its camera set since.
        MeetSiblings(viewCamera == null);
        if (viewCamera != null)
        {
            screenSize = new Vector2(viewCamera.pixelWidth, viewCamera.pixelHeight);
            MeasureUnitScale();
        }
        PositionWithTarget();
    }

    // Pixels per world unit; a camera without an orthographic size keeps the scale it had.
    void MeasureUnitScale()
    {
        float size = viewCamera.orthographicSize;
        if (!(size > 0))
            return;
        float sy = 0.5f * viewCamera.pixelHeight / size;
        unitScale = new Vector2(aspectCorrection ? sy * (viewCamera.aspect / 1.33f) : sy, sy);
    }

    // Positions the chain of targets first, then this object. A chain that loops back is walked once.
    public void PositionWithTarget()
    {
        if (!startDone)
        {
            Start();
            return;
        }
        if (walking)
        {
            if (loopReported)
                return;
            loopReported = true;
            Debug.LogError("The screen positioner of \"" + name +
                           "\" follows a chain of targets that loops; it is placed without it.");
            return;
        }
        walking = true;
        try
        {
            ScreenPositioner next =
                target != null ? (ScreenPositioner)target.GetComponent(typeof(ScreenPositioner)) : null;
            if (next != null)
                next.PositionWithTarget();
        }
        finally
        {
            walking = false;
        }
        PositionNow();
    }

    public Vector3 ComputeWorldPosition(Vector3 offset)
    {
        if (!startDone)
            Start();
        if (viewCamera == null)
        {
            Debug.LogError("The screen positioner of \"" + name +
                           "\" has no camera to place against; it stays where it is.");
            return transform.position;
        }
        // An orthographic camera without a size maps no screen point into the world (it would be NaN).
        if (viewCamera.orthographic && !(viewCamera.orthographicSize > 0))
            return transform.position;
        Vector3 current = viewCamera.WorldToScreenPoint(transform.position);
        Vector3 targetPoint = target != null ? viewCamera.WorldToScreenPoint(target.position) : current;
        Vector3 r = offset;
        switch (anchors.horizontal)
        {
        case HorizontalAnchor.Left: r.x = offset.x; break;
        case HorizontalAnchor.Right: r.x = screenSize.x + unitScale.x * offset.x; break;
        case HorizontalAnchor.Middle: r.x = 0.5f * screenSize.x + unitScale.x * offset.x; break;
        case HorizontalAnchor.Target: r.x = target != null ? targetPoint.x + offset.x : current.x; break;
        default: r.x = current.x; break;
        }
        switch (anchors.vertical)
        {
        case VerticalAnchor.Top: r.y = screenSize.y + unitScale.y * offset.y; break;
        case VerticalAnchor.Bottom: r.y = offset.y; break;
        case VerticalAnchor.Middle: r.y = 0.5f * screenSize.y + unitScale.y * offset.y; break;
        case VerticalAnchor.Target: r.y = target != null ? targetPoint.y + unitScale.y * offset.y : current.y; break;
        default: r.y = current.y; break;
        }
        r.z = offset.z;
        return viewCamera.ScreenToWorldPoint(r);
    }

    public void PositionNow()
    {
        if (!awakeDone)
            return;
        Vector3 position;
        if (keepWorldDepth && viewCamera != null)
        {
            var cameraPlane = new Plane(viewCamera.transform.forward, viewCamera.transform.position);
            screenOffset.z = cameraPlane.GetDistanceToPoint(transform.position);
            position = ComputeWorldPosition(screenOffset);
            position.z = transform.position.z;
        }
        else
            position = ComputeWorldPosition(screenOffset);
        transform.position = position;
        gameObject.SendMessage(kPositionedNotice, null, SendMessageOptions.DontRequireReceiver);
    }

    public void SetScreenOffset(float x, float y, float z) { SetScreenOffset(new Vector3(x, y, z)); }

    public void SetScreenOffset(Vector3 offset)
    {
        screenOffset = offset;
        if (positionTargetFirst)
            PositionWithTarget();
        else
            PositionNow();
    }

    // The offset (plain pixels, no unit scale) that would put the object at a world point.
    public void SetOffsetFromWorldPosition(Vector3 point)
    {
        if (viewCamera == null)
            return;
        Vector3 s = viewCamera.WorldToScreenPoint(point);
        float w = viewCamera.pixelWidth;
        float h = viewCamera.pixelHeight;
        Vector3 t = target != null ? viewCamera.WorldToScreenPoint(target.position) : Vector3.zero;
        switch (anchors.horizontal)
        {
        case HorizontalAnchor.Left: screenOffset.x = s.x; break;
        case HorizontalAnchor.Right: screenOffset.x = s.x - w; break;
        case HorizontalAnchor.Middle: screenOffset.x = s.x - w / 2; break;
        case HorizontalAnchor.Target:
            if (target != null)
                screenOffset.x = s.x - t.x;
            break;
        }
        switch (anchors.vertical)
        {
        case VerticalAnchor.Top: screenOffset.y = s.y - h; break;
        case VerticalAnchor.Bottom: screenOffset.y = s.y; break;
        case VerticalAnchor.Middle: screenOffset.y = s.y - h / 2; break;
        case VerticalAnchor.Target:
            if (target != null)
                screenOffset.y = s.y - t.y;
            break;
        }
        screenOffset.z = s.z;
        if (positionTargetFirst)
            PositionWithTarget();
        else
            PositionNow();
    }

    public Vector3 GetScreenPosition() { return viewCamera.WorldToScreenPoint(transform.position); }

    public bool TargetChainIsAcyclic()
    {
        if (target == null)
            return true;
        var visited = new List<ScreenPositioner> { this };
        var q = (ScreenPositioner)target.GetComponent(typeof(ScreenPositioner));
        while (q != null)
        {
            if (visited.Contains(q))
                return false;
            visited.Add(q);
            if (q.target == null)
                return true;
            q = (ScreenPositioner)q.target.GetComponent(typeof(ScreenPositioner));
        }
        return true;
    }

    // The two entry operations, for an editor's tick: each only runs the watch for edits, which does
    // nothing in play mode (the player calls neither; a positioner costs nothing per frame).
    public virtual void EditorUpdate() { EditorRefresh(); }

    public virtual void EditorRefresh() { CheckForEdits(); }

    public virtual void CheckForEdits()
    {
        if (Application.isPlaying)
            return;
        if (snapshot == null)
        {
            snapshot = new EditorSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.HasChanged(this))
        {
            UseCamera(viewCamera);
            snapshot.Capture(this);
        }
    }
}
