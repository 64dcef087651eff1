using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// Operates a UI that one camera draws (into a texture shown on a mesh of the scene) through that
// mesh: a pick ray that meets the mesh is carried on, from the texture coordinate it hit, into the
// UI camera's view, and the control found there takes the pointer.
public class UISurfaceBridge : UndraggedControl
{
    public Camera surfaceCamera;
    public GameObject surfaceRoot;
    protected List<IUIObject> surfaceControls = new List<IUIObject>();
    public int surfaceLayers = -1;
    public float surfaceRayLength = float.PositiveInfinity;
    public bool collectOnStart = true;
    public bool cameraOnDemand;
    public float releaseDelay;
    protected bool releasePending;

    public Camera SurfaceCamera
    {
        set {
            surfaceCamera = value;
        }
    }

    public GameObject SurfaceRoot
    {
        set {
            surfaceRoot = value;
            if (collectOnStart)
                CollectControls();
        }
    }

    public int SurfaceControlCount
    {
        get {
            return surfaceControls.Count;
        }
    }

    public virtual void Awake()
    {
        var mesh = (MeshCollider)GetComponent(typeof(MeshCollider));
        if (mesh != null)
            mesh.isTrigger = true;
        else
            Debug.LogError("The UI surface " + name + " has no mesh collider to be touched through.");
        if (surfaceCamera == null)
            surfaceCamera = Camera.main;
        if (collectOnStart)
            CollectControls();
    }

    public virtual IEnumerator Start()
    {
        yield return new WaitForEndOfFrame();
        if (cameraOnDemand && surfaceCamera != null)
            surfaceCamera.gameObject.active = false;
    }

    public void CollectControls()
    {
        foreach (IUIObject control in surfaceControls)
            if (UIManager.IsAlive(control))
                Unhook(control);
        surfaceControls.Clear();
        if (surfaceRoot == null)
            return;
        foreach (Component component in surfaceRoot.GetComponentsInChildren(typeof(IUIObject), true))
        {
            var control = (IUIObject)component;
            surfaceControls.Add(control);
            control.AddPointerHandler(RemapPointer);
            var drag = control as IDragDropControl;
            if (drag != null)
                drag.AddDragPointerHandler(RemapPointer);
        }
    }

    void Unhook(IUIObject control)
    {
        control.RemovePointerHandler(RemapPointer);
        var drag = control as IDragDropControl;
        if (drag != null)
            drag.RemoveDragPointerHandler(RemapPointer);
    }

    public void AddSurfaceControl(IUIObject control)
    {
        surfaceControls.Add(control);
        control.AddPointerHandler(RemapPointer);
    }

    public void RemoveSurfaceControl(IUIObject control)
    {
        surfaceControls.Remove(control);
        control.RemovePointerHandler(RemapPointer);
    }

    // The hit's own texture coordinate, from the collider's mesh, whatever draws the surface.
    Vector3 ScreenPoint(RaycastHit hit)
    {
        Vector2 coord = hit.collider != null ? hit.textureCoord : Vector2.zero;
        return new Vector3(coord.x * surfaceCamera.pixelWidth, coord.y * surfaceCamera.pixelHeight, 0);
    }

    // The bridge's answer to the pick: the UI control under the point the mesh was touched at.
    public IUIObject FindSurfaceControl(ref POINTER_INFO ptr)
    {
        if (surfaceCamera == null)
            return null;
        Vector3 screen = ScreenPoint(ptr.lastHit);
        GameObject cameraObject = surfaceCamera.gameObject;
        bool woken = !cameraObject.active;
        if (woken)
            cameraObject.active = true;
        IUIObject found = null;
        RaycastHit hit;
        if (Physics.Raycast(surfaceCamera.ScreenPointToRay(screen), out hit, surfaceRayLength, surfaceLayers))
            found = hit.collider.gameObject.GetComponent(typeof(IUIObject)) as IUIObject;
        if (cameraOnDemand && found != null && found.IsEnabled)
        {
            releasePending = false;
            StopAllCoroutines();
        }
        else if (woken)
            cameraObject.active = false;
        return found;
    }

    public override IUIObject Acknowledge(ref POINTER_INFO ptr) { return FindSurfaceControl(ref ptr); }

    // Every sample a surface control is handed is carried into the UI camera's view first.
    public void RemapPointer(ref POINTER_INFO ptr)
    {
        if (surfaceCamera == null)
            return;
        releasePending = false;
        StopAllCoroutines();
        ptr.pointerPosition = ScreenPoint(ptr.lastHit);
        float scroll = ptr.moveDelta.z;
        RaycastHit previous;
        Vector3 previousScreen = Vector3.zero;
        if (ptr.previousPickRay.direction != Vector3.zero && collider != null &&
            collider.Raycast(ptr.previousPickRay, out previous, ptr.pickDistance))
        {
            previousScreen = ScreenPoint(previous);
            ptr.moveDelta = ptr.pointerPosition - previousScreen;
        }
        else
            ptr.moveDelta = Vector3.zero;
        ptr.moveDelta.z = scroll;
        ptr.pickRay = surfaceCamera.ScreenPointToRay(ptr.pointerPosition);
        ptr.previousPickRay = surfaceCamera.ScreenPointToRay(previousScreen);
        ptr.pointerCamera = surfaceCamera;
        ptr.pickDistance = surfaceRayLength;
        ptr.pickLayers = surfaceLayers;
        RaycastHit hit;
        ptr.lastHit =
            Physics.Raycast(ptr.pickRay, out hit, surfaceRayLength, surfaceLayers) ? hit : default(RaycastHit);
        if (!cameraOnDemand)
            return;
        if (ptr.EventKind == PointerEventKind.HoverOff || ptr.EventKind == PointerEventKind.UpOff)
            StartCoroutine(DelayedCameraOff());
        else if (ptr.EventKind == PointerEventKind.Click)
        {
            var control = ptr.capturedControl as Component;
            RaycastHit onControl;
            if ((object)control != null && control != null &&
                (control.collider == null || !control.collider.Raycast(ptr.pickRay, out onControl, surfaceRayLength)))
                StartCoroutine(DelayedCameraOff());
        }
    }

    IEnumerator DelayedCameraOff()
    {
        releasePending = true;
        if (releaseDelay > 0)
            yield return new WaitForSeconds(releaseDelay);
        else
            yield return null;
        yield return new WaitForEndOfFrame();
        if (releasePending && surfaceCamera != null)
            surfaceCamera.gameObject.active = false;
    }

    public void WakeCamera()
    {
        if (surfaceCamera == null || surfaceCamera.gameObject.active)
            return;
        surfaceCamera.gameObject.active = true;
        StartCoroutine(DelayedCameraOff());
    }

    public void KeepCameraOn()
    {
        if (surfaceCamera == null)
            return;
        gameObject.active = true;
        surfaceCamera.gameObject.active = true;
        releasePending = false;
        StopAllCoroutines();
        cameraOnDemand = false;
    }

    // The container, and the neutral rest of the control interface: the bridge takes no input of its
    // own.

    public override IChildContainer ParentContainer
    {
        get {
            return parentContainer;
        }
        set {
            parentContainer = value;
        }
    }
    public override bool IsEnabled
    {
        get {
            return false;
        }
        set {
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
    public override void HandlePointer(POINTER_INFO ptr) {}
}
