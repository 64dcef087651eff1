using VarurIzorov;

// Flies off with a jittered velocity and acceleration, damped over time, while gravity pulls it down
// in world space.
public class RandomBallisticMover : MonoBehaviour
{
    public Vector3 velocity = new Vector3(0, 1, 0);
    public Vector3 velocitySpread;
    public Vector3 acceleration;
    public Vector3 accelerationSpread;
    public float gravity = -10;
    public float damping = 1.0f;
    public float elapsed;
    public float stopThreshold = 0.001f;
    public float fallSpeed;

    static Vector3 Jittered(Vector3 value, Vector3 spread)
    {
        return value + new Vector3(Random.value * spread.x - spread.x / 2, Random.value * spread.y - spread.y / 2,
                                   Random.value * spread.z - spread.z / 2);
    }

    void Start()
    {
        acceleration = Jittered(acceleration, accelerationSpread);
        velocity = Jittered(velocity, velocitySpread);
    }

    float Damped(float v)
    {
        if (Mathf.Abs(v) < stopThreshold)
            v = 0;
        return v;
    }

    void Update()
    {
        float dt = Time.deltaTime;
        velocity = new Vector3(Damped(velocity.x), Damped(velocity.y), Damped(velocity.z));
        velocity += acceleration * dt;
        elapsed += dt;
        velocity = new Vector3(Mathf.Lerp(velocity.x, velocity.x * damping, elapsed),
                               Mathf.Lerp(velocity.y, velocity.y * damping, elapsed),
                               Mathf.Lerp(velocity.z, velocity.z * damping, elapsed));
        transform.Translate(velocity * dt);
        fallSpeed += gravity * dt;
        transform.Translate(new Vector3(0, fallSpeed, 0) * dt, Space.World);
    }
}
