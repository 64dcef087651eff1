using VarurIzorov;

// Moves at a constant speed along a heading drawn at start, scaled per axis and offset, falling too
// when asked.
public class RandomHeadingMover : MonoBehaviour
{
    public float speed = 30.0f;
    public Vector3 offset = Vector3.zero;
    public Vector3 axisScale = new Vector3(0, 0, 1);
    public bool useGravity;
    public Vector3 velocity;

    void Start()
    {
        Vector3 heading =
            new Vector3(Random.Range(0f, 360f), Random.Range(0f, 360f), Random.Range(0f, 360f)).normalized;
        velocity = Vector3.Scale(heading, axisScale) + offset;
    }

    void Update()
    {
        transform.Translate(velocity * speed * Time.deltaTime);
        if (useGravity)
            transform.Translate(Physics.gravity * Time.deltaTime);
    }
}
