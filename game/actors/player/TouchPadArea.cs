using VarurIzorov;

// The on-screen movement pad: a base sprite with a knob sprite as its child. It tells the
// player's character which touches belong to the pad (a fraction of the screen from its lower-left
// corner), gives the half sizes of base and knob, and shows or hides both.
public class TouchPadArea : MonoBehaviour
{
    public Transform knob;
    public float areaWidth = 1.0f;
    public float areaHeight = 1.0f;
    public Vector2 baseHalfSize = Vector2.zero;
    public Vector2 knobHalfSize = Vector2.zero;

    void Awake()
    {
        baseHalfSize = HalfSizeOf(GetComponent<SpriteRoot>());
        if (knob != null)
            knobHalfSize = HalfSizeOf(knob.GetComponent<SpriteRoot>());
    }

    void Start()
    {
        if (renderer != null)
            renderer.enabled = false;
        if (knob != null && knob.renderer != null)
            knob.renderer.enabled = false;
    }

    static Vector2 HalfSizeOf(SpriteRoot sprite)
    {
        return sprite != null ? new Vector2(sprite.width / 2f, sprite.height / 2f) : Vector2.zero;
    }

    public bool Contains(float x, float y)
    {
        return x / Screen.width < areaWidth && y / Screen.height < areaHeight;
    }

    public Vector2 BaseHalfSize
    {
        get { return baseHalfSize; }
    }

    public Vector2 KnobHalfSize
    {
        get { return knobHalfSize; }
    }

    public void SetVisible(bool visible)
    {
        if (renderer != null && renderer.enabled == visible)
            return;
        if (renderer != null)
            renderer.enabled = visible;
        if (knob == null)
            return;
        if (knob.renderer != null)
            knob.renderer.enabled = visible;
        knob.localPosition = new Vector3(0f, 0f, 1f);
    }
}
