using VarurIzorov;

// The on-screen movement pad: a base sprite and its knob. It tells the player's actor which
// touches are the pad's (a fraction of the screen from its lower-left corner) and how big its parts
// are, and shows or hides them.
public class TouchPadArea : MonoBehaviour
{
    public Transform knob;
    public float areaWidth = 1.0f;
    public float areaHeight = 1.0f;
    public Vector2 baseHalfSize;
    public Vector2 knobHalfSize;

    public Vector2 BaseHalfSize
    {
        get {
            return baseHalfSize;
        }
    }
    public Vector2 KnobHalfSize
    {
        get {
            return knobHalfSize;
        }
    }

    // Measuring first, then the pad hides until the actor shows it.
    public virtual void Awake()
    {
        baseHalfSize = HalfSize(this);
        if (knob != null)
            knobHalfSize = HalfSize(knob);
    }

    public virtual void Start()
    {
        if (renderer != null)
            renderer.enabled = false;
        if (knob != null && knob.renderer != null)
            knob.renderer.enabled = false;
    }

    static Vector2 HalfSize(Component owner)
    {
        var sprite = (SpriteRoot)owner.GetComponent(typeof(SpriteRoot));
        return sprite != null ? new Vector2(sprite.width * 0.5f, sprite.height * 0.5f) : Vector2.zero;
    }

    // Measured against the surface the cameras draw on; a surface of no size holds no touch.
    public bool Contains(float x, float y)
    {
        float width = Camera.GetScreenWidth(), height = Camera.GetScreenHeight();
        return width > 0 && height > 0 && x / width < areaWidth && y / height < areaHeight;
    }

    public void SetVisible(bool visible)
    {
        if (renderer == null || renderer.enabled == visible)
            return;
        renderer.enabled = visible;
        if (knob == null)
            return;
        if (knob.renderer != null)
            knob.renderer.enabled = visible;
        knob.localPosition = new Vector3(0, 0, 1);
    }
}
