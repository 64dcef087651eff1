using VarurIzorov;

// Destroys its object delay seconds after it starts, first setting its children free when asked.
public class TimedSelfDestructor : MonoBehaviour
{
    const string DestroyMethod = "DestroyNow";

    public float delay = 1.0f;
    public bool detachChildren;

    void Start() { Invoke(DestroyMethod, delay); }

    void DestroyNow()
    {
        if (detachChildren)
            transform.DetachChildren();
        DestroyObject(gameObject);
    }
}
