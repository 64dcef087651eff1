using VarurIzorov;

// Bounces about its parent within a box of half-sizes bounds, starting from the centre.
public class BoundedBouncer : MonoBehaviour
{
    public Vector3 velocity = new Vector3(1, 1.5f, 2);
    public float jitter;
    public Vector3 bounds = new Vector3(0.3f, 0.3f, 0.3f);

    void Start()
    {
        transform.localPosition = Vector3.zero;
        // The integer draw gives -1 or 0: a component loses the jitter or keeps its speed.
        velocity.x += Random.Range(-1, 1) * jitter;
        velocity.y += Random.Range(-1, 1) * jitter;
        velocity.z += Random.Range(-1, 1) * jitter;
    }

    static float Bounced(float v, float position, float bound)
    {
        if (position > bound)
            return -Mathf.Abs(v);
        if (position < -bound)
            return Mathf.Abs(v);
        return v;
    }

    void Update()
    {
        transform.Translate(velocity * Time.deltaTime);
        Vector3 p = transform.localPosition;
        velocity = new Vector3(Bounced(velocity.x, p.x, bounds.x), Bounced(velocity.y, p.y, bounds.y),
                               Bounced(velocity.z, p.z, bounds.z));
    }
}
