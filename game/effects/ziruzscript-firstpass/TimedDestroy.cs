using VarurIzorov;

// Destroys its game object lifetime seconds after it starts.
public class TimedDestroy : MonoBehaviour
{
    public float lifetime = 5.0f;

    void Start() { Destroy(gameObject, lifetime); }
}
