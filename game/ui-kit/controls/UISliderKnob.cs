using VarurIzorov;

// The slider's knob: a button that slides along its parent's x axis while it is dragged and
// reports its value to the slider after every step.
public class UISliderKnob : UIButton
{
    protected UIValueSlider slider;
    protected Vector3 startPosition;
    protected float travel;
    protected Plane dragPlane;
    protected Vector2 colliderScale;
    protected float edgeMargin;
    protected float dragDelta;
    protected Vector3 dragPoint;
    protected Vector3 workPosition;
    protected Vector3 lastDragPoint;

    public new static UISliderKnob Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UISliderKnob Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UISliderKnob>(name, position, rotation);
    }

    public UIValueSlider Slider
    {
        get {
            return slider;
        }
        set {
            slider = value;
        }
    }
    public void SetStartPosition(Vector3 position) { startPosition = position; }
    public void SetTravel(float length) { travel = length; }
    public void SetColliderScale(Vector2 scale) { colliderScale = scale; }
    public float EdgeMargin
    {
        get {
            return edgeMargin;
        }
    }

    public override void Awake()
    {
        base.Awake();
        startPosition = transform.localPosition;
    }

    public float GetValue() { return (transform.localPosition.x - startPosition.x) / travel; }

    public void SetValue(float v) { transform.localPosition = startPosition + Vector3.right * travel * v; }

    public Vector3 GetDragPoint(Ray r)
    {
        dragPlane = new Plane(transform.forward * -1, transform.position);
        dragPlane.Raycast(r, out dragDelta);
        return transform.parent.InverseTransformPoint(r.origin + r.direction * dragDelta);
    }

    public void Prepare()
    {
        Start();
        ShowWholeFrame();
        RefreshUVs();
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        base.ReactToPointer(ref ptr);
        if (!isEnabled || wasDestroyed || this == null)
            return;
        if (ptr.eventKind == (int)PointerEventKind.Down)
        {
            lastDragPoint = GetDragPoint(ptr.pickRay);
            return;
        }
        if (ptr.eventKind != (int)PointerEventKind.DragMove)
            return;
        dragPoint = GetDragPoint(ptr.pickRay);
        dragDelta = dragPoint.x - lastDragPoint.x;
        lastDragPoint = dragPoint;
        workPosition = transform.localPosition;
        workPosition.x = Mathf.Clamp(workPosition.x + dragDelta, startPosition.x, startPosition.x + travel);
        transform.localPosition = workPosition;
        lastDragPoint.x =
            Mathf.Clamp(lastDragPoint.x, startPosition.x - edgeMargin, startPosition.x + edgeMargin + travel);
        if (slider != null)
            slider.OnKnobDragged(this, GetValue());
    }

    public override void FitCollider()
    {
        base.FitCollider();
        var box = collider as BoxCollider;
        if (box == null || hidden)
            return;
        Vector3 size = box.size;
        box.size = new Vector3(size.x * colliderScale.x, size.y * colliderScale.y, 0.001f);
        edgeMargin = box.size.x * 0.5f;
    }

    public override void Copy(SpriteRoot source, int flags)
    {
        base.Copy(source, flags);
        var knob = source as UISliderKnob;
        if (knob == null)
            return;
        if ((flags & (int)CopyParts.Status) != 0)
        {
            startPosition = knob.startPosition;
            dragPlane = knob.dragPlane;
            slider = knob.slider;
        }
        if ((flags & (int)CopyParts.Options) != 0)
        {
            travel = knob.travel;
            colliderScale = knob.colliderScale;
        }
    }
}
